// The navigation pane on a recording frame: item paths joined to the
// project's folder by a table; selecting an item (by the keyboard too)
// posts the open command with the path; an item without a file says so;
// a changed project in edit mode asks to be saved, an opened one never;
// Save then reopen gives the same tree; the state text.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "runtime/navpane.h"
#include "store/navfile.h"
#include "store/navlibtree.h"
#include "store/navnode.h"
#include "store/navtree.h"
#include "tests/support/msgrecorder.h"

namespace {
// A bare or nested name is appended to the project's folder, a name with a drive is kept as it is,
// and an empty name stays empty instead of turning into the folder.
TEST(NavPanePath, RelativeNamesJoinTheProjectFolder)
{
    const struct {
        const char* project;
        const char* file;
        const char* want;
    } cases[] = {
        {"C:\\p\\demo.ppj", "a.qz", "C:\\p\\a.qz"},
        {"C:\\p\\demo.ppj", "sub\\a.qz", "C:\\p\\sub\\a.qz"},
        {"C:\\p\\demo.ppj", "D:\\x\\a.qz", "D:\\x\\a.qz"},
        {"C:\\p\\demo.ppj", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, navPaneItemPath(c.project, c.file)) << c.file;
    // A relative project path is made whole against the current folder.
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    std::string base = cwd;
    // GetCurrentDirectoryA ends its result with a backslash only at a drive's root, so one is
    // added just when it is missing.
    if (base.back() != '\\') base += '\\';
    EXPECT_EQ(base + "proj\\a.qz", navPaneItemPath("proj\\demo.ppj", "a.qz"));
}

// The window procedure has no access to the fixture, so the paths it receives are gathered here.
// SetUp clears them, since the vector outlives each test.
std::vector<std::string>& opened()
{
    static std::vector<std::string> v;
    return v;
}

// Command 111 carries the path as a global handle in lParam, and the receiver owns it: the text is
// copied while locked, then the handle is unlocked and freed. A 111 without a handle goes to the
// default procedure.
LRESULT CALLBACK navFrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == 111 && lp) {
        GmHandle h = reinterpret_cast<GmHandle>(lp);
        opened().push_back(static_cast<const char*>(gmLock(h)));
        gmUnlock(h);
        gmFree(h);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// The class can be registered only once per process, hence the static flag. The tree view class is
// initialised along with it, before a pane is created on the frame.
HWND newFrame()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA c = {};
        c.lpfnWndProc = navFrameProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "navpane_frame";
        RegisterClassA(&c);
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        registered = true;
    }
    return CreateWindowExA(0, "navpane_frame", "frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Runs until the queue is empty. The open command is posted, not sent, so opened() is up to date
// only after this call.
void pumpPane()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Each test works in a temporary folder named after itself, with a fresh project of two items,
// "Sample" with a file and "Empty" without one.
struct NavPane : testing::Test {
    HWND frame = nullptr;
    std::string dir, project;
    void SetUp() override
    {
        opened().clear();
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        dir = std::string(tmp) + "navpane_" + testing::UnitTest::GetInstance()->current_test_info()->name();
        CreateDirectoryA(dir.c_str(), nullptr);
        project = dir + "\\demo.ppj";
        ASSERT_TRUE(writeProject());
        frame = newFrame();
        ASSERT_NE(nullptr, frame);
    }
    void TearDown() override
    {
        // The window goes first and the queue is drained before the files are removed.
        // RemoveDirectoryA takes only an empty folder, so it has to come last.
        if (IsWindow(frame)) DestroyWindow(frame);
        pumpPane();
        DeleteFileA(project.c_str());
        DeleteFileA((dir + "\\saved.ppj").c_str());
        RemoveDirectoryA(dir.c_str());
    }
    // The links are set in both directions: the root knows only its first child, b is reached
    // through its sibling a, and both children point back to the root. The nodes are freed whether
    // or not the write succeeded.
    bool writeProject()
    {
        GmHandle root = navNewNode(kNavProject);
        GmHandle a = navNewNode(kNavItem);
        GmHandle b = navNewNode(kNavItem);
        navSetText(root, kNavKeyName, "Demo");
        navSetText(a, kNavKeyName, "Sample");
        navSetText(a, kNavKeyFile, "sample.qz");
        navSetText(b, kNavKeyName, "Empty");
        navSetFirstChild(root, a);
        navSetParent(a, root);
        navSetParent(b, root);
        navLinkSiblings(a, b);
        const int ok = navWriteTreeFile(project.c_str(), root, false);
        navFreeTree(root);
        return ok != 0;
    }
    // Looked up afresh at each call, because the tests close the pane and create it again.
    HWND tree() const { return GetDlgItem(navPaneWindow(), 100); }
    // Counts from 0 among the root's children and returns null when n is past the last one.
    HTREEITEM item(int n) const
    {
        HTREEITEM it = TreeView_GetChild(tree(), TreeView_GetRoot(tree()));
        for (int i = 0; i < n && it; ++i) it = TreeView_GetNextSibling(tree(), it);
        return it;
    }
    // The buffer starts out empty, so an item that cannot be read gives an empty label.
    std::string label(HTREEITEM it) const
    {
        char text[64] = "";
        TVITEMA t = {};
        t.mask = TVIF_TEXT;
        t.hItem = it;
        t.pszText = text;
        t.cchTextMax = sizeof text;
        TreeView_GetItem(tree(), &t);
        return text;
    }
};

TEST_F(NavPane, SelectingAnItemOpensItsFile)
{
    MsgRecorder rec;
    ASSERT_NE(nullptr, navPaneCreate(frame, project.c_str()));
    pumpPane();
    EXPECT_TRUE(opened().empty());   // loading the tree opens nothing
    char path[kFlPathMax];
    ASSERT_TRUE(navPaneGetPath(path));
    EXPECT_EQ(project, path);
    EXPECT_EQ("Sample", label(item(0)));
    TreeView_SelectItem(tree(), item(0));
    pumpPane();
    ASSERT_EQ(1u, opened().size());
    EXPECT_EQ(dir + "\\sample.qz", opened()[0]);
    // 4020 opens it the same way.
    SendMessageA(navPaneWindow(), WM_COMMAND, kNavCmdOpenFile, 0);
    pumpPane();
    ASSERT_EQ(2u, opened().size());
    EXPECT_EQ(dir + "\\sample.qz", opened()[1]);
    // The keyboard: Down from the first item selects the one without a file.
    SendMessageA(tree(), WM_KEYDOWN, VK_DOWN, 0);
    pumpPane();
    ASSERT_EQ(1u, rec.count());
    // The item without a file brings up this box and posts nothing, so the number of opened paths
    // stays at 2.
    EXPECT_EQ("No link nor commands to process.", rec.last().text);
    EXPECT_EQ(2u, opened().size());
    char state[300];
    navPaneStateText(state, sizeof state);
    EXPECT_EQ(std::to_string(navPaneWidth()) + " " + project, state);
}

TEST_F(NavPane, OpenedProjectNeverAsksChangedOneDoes)
{
    MsgRecorder rec;
    ASSERT_NE(nullptr, navPaneCreate(frame, project.c_str()));
    // Sending the edit mode command alone does not count as a change: the close that follows
    // brings up no box.
    SendMessageA(navPaneWindow(), WM_COMMAND, kNavCmdEditMode, 0);
    navCloseTreeWin();
    pumpPane();
    EXPECT_EQ(nullptr, navPaneWindow());
    EXPECT_EQ(0u, rec.count());

    // Opened with true as the last argument, the pane carries out the move below without the edit
    // mode command being sent first.
    ASSERT_NE(nullptr, navPaneCreate(frame, project.c_str(), kNavPaneFrameIds, 4, true));
    TreeView_SelectItem(tree(), item(1));
    SendMessageA(navPaneWindow(), WM_COMMAND, kNavCmdMoveUp, 0);
    EXPECT_EQ("Empty", label(item(0)));
    const size_t before = rec.count();   // the test's own selection of Empty said it has no file
    // The answer must be set before the close, because the question is asked while navCloseTreeWin
    // runs.
    rec.answer(IDNO);
    navCloseTreeWin();
    pumpPane();
    ASSERT_EQ(before + 1, rec.count());
    EXPECT_EQ("The project has been changed. Save it?", rec.last().text);
    // No: the file keeps the old order.
    ASSERT_NE(nullptr, navPaneCreate(frame, project.c_str()));
    EXPECT_EQ("Sample", label(item(0)));
    navCloseTreeWin();
}

TEST_F(NavPane, SaveThenReopenGivesTheSameTreeAndCutGreysMoves)
{
    ASSERT_NE(nullptr, navPaneCreate(frame, project.c_str(), kNavPaneFrameIds, 4, true));
    TreeView_SelectItem(tree(), item(0));
    // Sample goes from place 0 to place 1, so Empty comes first. This is the order that the
    // reopened project must show.
    SendMessageA(navPaneWindow(), WM_COMMAND, kNavCmdMoveDown, 0);
    EXPECT_EQ("Empty", label(item(0)));
    EXPECT_EQ("Sample", label(item(1)));
    SendMessageA(navPaneWindow(), WM_COMMAND, kNavCmdSave, 0);
    // A pending cut greys Move Up and Move Down.
    TreeView_SelectItem(tree(), item(0));
    SendMessageA(navPaneWindow(), WM_COMMAND, kNavCmdCut, 0);
    TreeView_SelectItem(tree(), item(0));
    for (const NavMenuEntry& e : navLibTreeMenu(tree(), true, true))
        if (e.id == kNavCmdMoveUp || e.id == kNavCmdMoveDown) EXPECT_FALSE(e.enabled) << e.text;
    SendMessageA(navPaneWindow(), WM_COMMAND, kNavCmdInsertAfter, 0);
    MsgRecorder rec;
    // Whatever the cut and the insert did after the save is turned down here, so the tree read
    // back below is the saved one.
    rec.answer(IDNO);
    navCloseTreeWin();
    pumpPane();
    ASSERT_NE(nullptr, navPaneCreate(frame, project.c_str()));
    EXPECT_EQ("Empty", label(item(0)));
    EXPECT_EQ("Sample", label(item(1)));
    navCloseTreeWin();
}

// A file that is no project still gets a pane, but its tree has no root and navPaneGetPath returns
// false.
TEST_F(NavPane, UnreadableProjectLeavesAnEmptyPaneWithoutPath)
{
    const std::string bad = dir + "\\bad.ppj";
    HANDLE h = CreateFileA(bad.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(h, "garbage garbage garbage", 23, &n, nullptr);
    // Opened with share mode 0, the file cannot be read by the pane until this handle is closed.
    CloseHandle(h);
    MsgRecorder rec;
    ASSERT_NE(nullptr, navPaneCreate(frame, bad.c_str()));
    EXPECT_EQ(nullptr, TreeView_GetRoot(tree()));
    char path[kFlPathMax];
    EXPECT_FALSE(navPaneGetPath(path));
    navCloseTreeWin();
    pumpPane();
    // The file must be gone before TearDown, which can remove the folder only when it is empty.
    DeleteFileA(bad.c_str());
}
}  // namespace
