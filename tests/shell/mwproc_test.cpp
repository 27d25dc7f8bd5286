// The shared frame procedure hands each message of the program's own to the
// program's table; with an empty table it takes the path of a frame with
// nothing there.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "shell/mwproc.h"

namespace {
// Checks how mwWndProc hands window messages to a replaceable table of program callbacks. Each
// stub adds its name to g_calls, with an ID where the message has one, and those with a result
// return a fixed value, so a test sees both which entry ran and what came back. The tests install
// a table, call mwWndProc directly and compare the log. The table is shared by the whole process,
// so the fixture saves it before each test and puts it back afterwards.
std::vector<std::string> g_calls;

void called(const std::string& what) { g_calls.push_back(what); }

// Returning false means that the program refuses to close, which WM_QUERYENDSESSION has to turn
// into 0.
bool closeAll(HWND)
{
    called("closeAll");
    return false;
}

LRESULT command(HWND, HWND, HWND, WPARAM wp, LPARAM)
{
    called("command " + std::to_string(LOWORD(wp)));
    return 0;
}

// Returns 7, neither 0 nor TRUE, so the test can tell that the callback's own result is passed
// back.
LRESULT copyData(HWND, const COPYDATASTRUCT* cds)
{
    called("copyData " + std::to_string(cds ? cds->dwData : 0));
    return 7;
}

void layout(HWND) { called("layout"); }
void notify(HWND, NMHDR* hdr) { called("notify " + std::to_string(hdr ? hdr->idFrom : 0)); }
void initMenu(HWND, HMENU) { called("initMenu"); }

bool drawItem(HWND, const DRAWITEMSTRUCT* item)
{
    called("drawItem " + std::to_string(item->itemID));
    return true;
}

bool measureItem(HWND, MEASUREITEMSTRUCT* item)
{
    called("measureItem " + std::to_string(item->itemID));
    return true;
}

struct ProgramHooks : testing::Test {
    MwProgramHooks saved = {};
    HWND w = nullptr;
    void SetUp() override
    {
        saved = mwGetProgramHooks();
        g_calls.clear();
        // Serves only as a valid handle: the tests call mwWndProc themselves, so the STATIC
        // class's own procedure does not come into it.
        w = CreateWindowA("STATIC", "frame", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        mwSetProgramHooks(&saved);
        DestroyWindow(w);
    }
};
}  // namespace

TEST_F(ProgramHooks, EachMessageReachesItsEntry)
{
    // Zeroed first, so an entry not set below stays null.
    MwProgramHooks h = {};
    h.closeAll = closeAll;
    h.command = command;
    h.copyData = copyData;
    h.layout = layout;
    h.notify = notify;
    h.initMenu = initMenu;
    h.drawItem = drawItem;
    h.measureItem = measureItem;
    mwSetProgramHooks(&h);

    // For WM_COMMAND the low word of wParam is the command ID, here 100, which the stub logs.
    EXPECT_EQ(0, mwWndProc(w, WM_COMMAND, 100, 0));
    mwWndProc(w, WM_SIZE, 0, 0);
    NMHDR note = {};
    note.idFrom = 12;
    EXPECT_EQ(0, mwWndProc(w, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note)));
    HMENU popup = CreatePopupMenu();
    EXPECT_EQ(0, mwWndProc(w, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0));
    // The system menu's popup is not the program's.
    mwWndProc(w, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, 1));
    DestroyMenu(popup);
    DRAWITEMSTRUCT draw = {};
    draw.itemID = 537;
    EXPECT_EQ(TRUE, mwWndProc(w, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
    MEASUREITEMSTRUCT measure = {};
    measure.itemID = 540;
    EXPECT_EQ(TRUE, mwWndProc(w, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
    COPYDATASTRUCT cds = {790, 0, nullptr};
    EXPECT_EQ(7, mwWndProc(w, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
    // The program refuses to close: the session may not end.
    EXPECT_EQ(0, mwWndProc(w, WM_QUERYENDSESSION, 0, 0));

    // The whole log is compared, so an extra call or another order fails. Two popup messages give
    // one "initMenu", since the one with a nonzero high word in lParam must not reach the table.
    const std::vector<std::string> expected = {"command 100", "layout",          "notify 12",   "initMenu",
                                               "drawItem 537", "measureItem 540", "copyData 790", "closeAll"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(ProgramHooks, AnEmptyTableIsAFrameWithNothingThere)
{
    // A null pointer installs an empty table, which the next line sees as a null command entry.
    mwSetProgramHooks(nullptr);
    EXPECT_EQ(nullptr, mwGetProgramHooks().command);
    mwWndProc(w, WM_SIZE, 0, 0);
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.itemID = 537;
    EXPECT_EQ(0, mwWndProc(w, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
    COPYDATASTRUCT cds = {790, 0, nullptr};
    // 0 tells the sender of WM_COPYDATA that nobody handled it.
    EXPECT_EQ(0, mwWndProc(w, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
    // Nothing to close: the session may end.
    EXPECT_EQ(1, mwWndProc(w, WM_QUERYENDSESSION, 0, 0));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ProgramHooks, TheTableIsCopied)
{
    MwProgramHooks h = {};
    h.layout = layout;
    mwSetProgramHooks(&h);
    // Clears the caller's table after it was installed; layout must still run, so a table on the
    // caller's stack may go away after the call.
    h.layout = nullptr;
    mwWndProc(w, WM_SIZE, 0, 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"layout"});
}
