// A command reaching a document goes to the program's page-view dispatcher;
// without one it is a command nobody knows.
#include "tests/workspace/wstest_util.h"
#include "workspace/rulpair.h"
#include "workspace/wshooks.h"
#include "tests/workspace/wstesthelp.h"

namespace {

struct Seen {
    HWND view;
    WPARAM id;
};
// The hook is a plain function pointer that cannot carry test data, so the calls are collected in
// a global list that SetUp empties.
std::vector<Seen> g_seen;

LRESULT dispatcher(HWND view, WPARAM wp, LPARAM)
{
    g_seen.push_back({view, wp});
    return 0;
}

struct DocHooks : testing::Test {
    WsShellHooks saved = {};
    HWND frame = nullptr, client = nullptr, doc = nullptr;
    void SetUp() override
    {
        // The hooks are shared by the whole program. They are saved here and put back in TearDown,
        // so a dispatcher set by one test does not reach another.
        saved = wsGetShellHooks();
        g_seen.clear();
        ensureClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        static bool registered = false;
        // A window class can be registered only once under its name in a process, so the flag is
        // static and outlives the fixture.
        if (!registered) registered = wsRegisterClass(GetModuleHandleA(nullptr), "wshooks_view", bareView) != 0;
        frame = newHost();
        ASSERT_NE(frame, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400,
                                 frame, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        doc = docCreateWindow(frame, client, "wshooks_view", "doc", nullptr);
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(docGetView(doc), nullptr);
    }
    void TearDown() override
    {
        wsSetShellHooks(&saved);
        // Destroying the frame also destroys its children, the MDI client and the document.
        DestroyWindow(frame);
    }
};
}  // namespace

TEST_F(DocHooks, ACommandGoesToTheProgramsDispatcher)
{
    WsShellHooks hooks = {};
    hooks.command = dispatcher;
    wsSetShellHooks(&hooks);
    // The document returns the dispatcher's own result, 0, and passes its view rather than its own
    // window.
    EXPECT_EQ(0, docOnCommand(doc, 400, 0));
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].view, docGetView(doc));
    EXPECT_EQ(g_seen[0].id, 400u);
}

TEST_F(DocHooks, WithoutADispatcherNobodyKnowsTheCommand)
{
    wsSetShellHooks(nullptr);
    EXPECT_EQ(nullptr, wsGetShellHooks().command);
    // A result of 1 means that nobody took the command.
    EXPECT_EQ(1, docOnCommand(doc, 400, 0));
    EXPECT_TRUE(g_seen.empty());
}
