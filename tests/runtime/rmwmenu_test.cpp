// The runtime frame's Edit menu over the order form: what it offers with
// no box current, while a text edit is open in Customer, and with Customer
// still current once the edit has ended.
#include "tests/runtime/rwstest_util.h"
#include <string>
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "foundation/app.h"
#include "foundation/mwrec.h"
#include "runtime/rmwcmd.h"
#include "runtime/rmwframe.h"
#include "runtime/rwsforms.h"
#include "shell/envfile.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/docframe.h"
#include "workspace/rulpair.h"

namespace {
LRESULT CALLBACK menuFrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }

void registerMenuFrame()
{
    static bool done = false;
    if (done) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = menuFrameProc;
    wc.cbWndExtra = 20;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RmwMenuTestFrame";
    RegisterClassA(&wc);
    done = true;
}

// Edit positions of the frame's menu.
enum {
    kUndo = 0, kReload = 1, kCut = 3, kCopy = 4, kPaste = 5, kClearField = 6, kSelectAll = 7,
    kFindObject = 9, kUpdateDates = 12, kRecalc = 13, kResetPage = 14, kSelectItem = 17
};

bool grayedAtPos(HMENU m, int pos) { return (GetMenuState(m, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED) != 0; }

struct RmwEditMenu : testing::Test {
    HWND frame = nullptr;
    HWND before = nullptr;   // the program's frame the test found
    std::string path;
    void SetUp() override
    {
        pump();
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        registerMenuFrame();
        frame = CreateWindowA("RmwMenuTestFrame", "Zolt", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                              LoadMenuA(GetModuleHandleA(nullptr), "Zolt"), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, frame);
        ASSERT_EQ(1, rmwOnCreate(frame));
        // The active page window is looked up through the program's frame
        // and its MDI client, as the frame's own creation records them.
        ASSERT_TRUE(mwCreateFrameInfo(frame));
        mwSetMDIClient(frame, FindWindowExA(frame, nullptr, "MDICLIENT", nullptr));
        before = mwGetFrame();
        mwSetFrame(frame);
        std::string from = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/order.qz";
        for (char& c : from)
            if (c == '/') c = '\\';
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        path = std::string(dir) + "rmwmenu_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".qz";
        ASSERT_TRUE(CopyFileA(from.c_str(), path.c_str(), FALSE));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    void TearDown() override
    {
        if (frame) {
            rmwShutdown(frame);
            mwFreeFrameInfo(frame);
            DestroyWindow(frame);
        }
        mwSetFrame(before);
        pump();
        DeleteFileA(path.c_str());
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
    // The Edit popup (its first item Undo, 200), filled as it opens; a
    // maximised document puts its own popup first on the bar.
    HMENU edit()
    {
        HMENU bar = GetMenu(frame);
        for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i) {
            HMENU m = GetSubMenu(bar, i);
            if (m && GetMenuItemID(m, 0) == 200) {
                rmwInitMenu(frame, m);
                return m;
            }
        }
        return nullptr;
    }
};
}  // namespace

TEST_F(RmwEditMenu, SelectAllOnlyWhileATextEditIsOpen)
{
    MsgRecorder boxes;
    HWND doc = rwsOpenNew(frame, path.c_str(), 0, true);
    pump();
    HWND page = doc ? docGetView(doc) : nullptr;
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(page, mwGetActiveWs());

    // The form fresh: no box current, no edit.
    ASSERT_EQ(-1, fisCurBox(page));
    HMENU m = edit();
    ASSERT_NE(nullptr, m);
    ASSERT_EQ(215u, GetMenuItemID(m, kSelectAll));
    EXPECT_FALSE(grayedAtPos(m, kReload));
    EXPECT_FALSE(grayedAtPos(m, kFindObject));
    EXPECT_FALSE(grayedAtPos(m, kUpdateDates));
    EXPECT_FALSE(grayedAtPos(m, kRecalc));
    EXPECT_TRUE(grayedAtPos(m, kSelectAll));
    EXPECT_TRUE(grayedAtPos(m, kCut));
    EXPECT_TRUE(grayedAtPos(m, kCopy));
    EXPECT_TRUE(grayedAtPos(m, kClearField));
    EXPECT_TRUE(grayedAtPos(m, kResetPage));
    EXPECT_TRUE(grayedAtPos(m, kSelectItem));

    // Customer current and edited.
    ASSERT_TRUE(ibActivate(page, 0, PagePoint{0, 0}));
    pump();
    if (!fisIsTextEditing(page)) ibStartEdit(page, 0, PagePoint{0, 0});
    pump();
    ASSERT_TRUE(fisIsTextEditing(page));
    m = edit();
    EXPECT_FALSE(grayedAtPos(m, kSelectAll));
    EXPECT_FALSE(grayedAtPos(m, kClearField));
    EXPECT_FALSE(grayedAtPos(m, kResetPage));
    EXPECT_TRUE(grayedAtPos(m, kSelectItem));

    // The edit ended, Customer still current: Select All goes grey again.
    ASSERT_TRUE(ibEndTextEdit(page, 1));
    pump();
    ASSERT_FALSE(fisIsTextEditing(page));
    ASSERT_EQ(0, fisCurBox(page));
    m = edit();
    EXPECT_TRUE(grayedAtPos(m, kSelectAll));
    EXPECT_FALSE(grayedAtPos(m, kClearField));
    EXPECT_FALSE(grayedAtPos(m, kResetPage));
    EXPECT_EQ(0u, boxes.realBoxes()) << boxes.last().text;
}
