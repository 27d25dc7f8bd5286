// The runtime's rulers: a page window shows them by the flag of its fill-in
// state, not by the form's design, and switching them leaves the form as it
// was designed.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include "fillin/fisstate.h"
#include "model/frm.h"
#include "runtime/rmwruler.h"
#include "runtime/rwsforms.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wshooks.h"

namespace {
// Opens real page windows in a host frame with an MDI client and checks where the rulers' shown
// state is kept. The first test switches the rulers back and forth and compares the two getters,
// the corner window and the view's position, while the form's view options and modified mark must
// not change. The last one takes the two ruler hooks away, and the same workspace calls then act
// on bit 0x4 of the form's view options. Each test works on its own copy of the sample, named
// after the test.
struct RtRulers : testing::Test {
    HWND host = nullptr;
    HWND client = nullptr;
    std::string path;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        ShowWindow(host, SW_SHOW);
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        path = std::string(dir) + "rtrulers_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".qz";
        CopyFileA(rtSamplePath().c_str(), path.c_str(), FALSE);
        // CopyFileA carries the attributes over, so a read-only sample would give a copy that
        // DeleteFileA could not remove.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    void TearDown() override
    {
        // The window goes before the files, because closing it writes the log deleted below.
        // IsWindow covers a SetUp that stopped before the host existed.
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        // The form log its window wrote on closing.
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        appSetRuntime(0);
    }
};

uint16_t viewOptionsOf(HWND view)
{
    GmLock<FormRec> f(wsGetForm(view));
    return f ? f->viewOptions : 0xFFFF;
}

POINT viewOrigin(HWND doc, HWND view)
{
    RECT r;
    wndGetRectInParent(doc, view, &r);
    return POINT{r.left, r.top};
}
}  // namespace

TEST_F(RtRulers, FormDesignedWithRulersOpensWithoutThemAndSwitchingLeavesTheForm)
{
    HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
    ASSERT_NE(doc, nullptr);
    pump();
    HWND view = docGetView(doc);
    ASSERT_NE(view, nullptr);
    const uint16_t designed = viewOptionsOf(view);
    ASSERT_EQ(0x4, designed & 0x4) << "the sample is designed with rulers";
    HWND corner = wsGetRulerWnd(view);
    ASSERT_NE(corner, nullptr);

    // Row 0 is the state on opening, before any switch; each later row is one switch further. One
    // origin serves for x and y: shown rulers move the view 16 pixels right and 16 down.
    const struct {
        bool shown;
        LONG origin;
    } steps[] = {{false, 0}, {true, 16}, {false, 0}, {true, 16}};
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) EXPECT_EQ(1, rmwToggleRuler(host, view));
        EXPECT_EQ(steps[i].shown, wsGetRulersShown(view));
        EXPECT_EQ(steps[i].shown, fisGetRulers(view));
        EXPECT_EQ(steps[i].shown, IsWindowVisible(corner) != 0);
        POINT at = viewOrigin(doc, view);
        EXPECT_EQ(steps[i].origin, at.x);
        EXPECT_EQ(steps[i].origin, at.y);
        // Bit 0x4 stays set even in the rows where the rulers are hidden.
        EXPECT_EQ(designed, viewOptionsOf(view));
        EXPECT_FALSE(wsIsModified(view));
    }
}

TEST_F(RtRulers, WithoutAPageWindowTheUserIsAskedToOpenAForm)
{
    MsgRecorder rec;
    EXPECT_EQ(0, rmwToggleRuler(host, nullptr));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("To set ruler preference, open a form file first.", rec.boxes()[0].text);
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONINFORMATION), rec.boxes()[0].type);
}

// Without the runtime's pair the setting is the form's rulers bit, as in the
// design program.
TEST_F(RtRulers, WithoutTheProgramsPairTheFormHoldsTheSetting)
{
    HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
    ASSERT_NE(doc, nullptr);
    HWND view = docGetView(doc);
    const WsShellHooks saved = wsGetShellHooks();
    // A full copy with just the ruler pair nulled, so the other hooks keep working.
    WsShellHooks plain = saved;
    plain.rulersShown = nullptr;
    plain.setRulersShown = nullptr;
    wsSetShellHooks(&plain);
    // The fill-in state still says hidden from the opening, so true can only come from the form's
    // bit.
    EXPECT_TRUE(wsGetRulersShown(view));
    wsSetRulersShown(view, false);
    EXPECT_EQ(0, viewOptionsOf(view) & 0x4);
    EXPECT_FALSE(fisGetRulers(view));
    // The hooks must be back before the next write. It then reaches the fill-in state, and the
    // form's bit stays cleared from above.
    wsSetShellHooks(&saved);
    wsSetRulersShown(view, true);
    EXPECT_EQ(0, viewOptionsOf(view) & 0x4);
    EXPECT_TRUE(fisGetRulers(view));
}
