// The right-click menu of table edit mode: the state of its block commands
// for each selection of the edit table, the Join item's text in both menu
// languages, and the menu tracked at the view's point for the frame, read
// through the editor's popup seam.
#include <gtest/gtest.h>
#include <string>
#include "editing/edtbhooks.h"
#include "editing/tbpopup.h"
#include "editor/txpopup.h"
#include "foundation/cfg.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"
#include "tests/editing/edtest_util.h"
#include "tests/tables/tbtest_util.h"

namespace {
// What the seam saw of the last menu shown.
struct PopupShown {
    int calls = 0;
    HMENU menu = nullptr;
    HWND owner = nullptr;
    POINT screen = {};
    std::string states;   // per position: 1 enabled, 0 grey, - separator
    std::wstring cut, join;
    int answer = 0;       // the command the user picks, 0 none
};
PopupShown g_popupShown;

std::wstring popupTextOf(HMENU m, UINT pos)
{
    wchar_t buf[64] = L"";
    GetMenuStringW(m, pos, buf, 64, MF_BYPOSITION);
    return buf;
}

int popupReadMenu(HMENU menu, HWND owner, POINT screen)
{
    ++g_popupShown.calls;
    g_popupShown.menu = menu;
    g_popupShown.owner = owner;
    g_popupShown.screen = screen;
    g_popupShown.states.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        g_popupShown.states += (state & MF_SEPARATOR) ? '-' : ((state & MF_GRAYED) ? '0' : '1');
    }
    g_popupShown.cut = popupTextOf(menu, kTbBlockCut);
    g_popupShown.join = popupTextOf(menu, kTbBlockJoin);
    return g_popupShown.answer;
}

struct TbPopup : ActiveView {
    GmHandle table = nullptr;
    TxMenuRunFn kept = nullptr;
    void SetUp() override
    {
        ActiveView::SetUp();
        cfgSetKeyNames("Quillvane Pro", ("Table popup test " + std::to_string(GetCurrentProcessId())).c_str());
        edInstallTbHooks();
        kept = txSetMenuRunner(popupReadMenu);
        g_popupShown = PopupShown();
        // Three columns, four rows; cell A1 joined with B1.
        TbSpec s;
        s.joins = {{0, 0, 2, 1}};
        table = tbMakeTable(s);
        wsAppendObj(view, table);
        ASSERT_TRUE(tbOpenEdit(table));
    }
    void TearDown() override
    {
        tbUndoClear();
        tbCloseEdit();
        txSetMenuRunner(kept);
        tbSetViewHooks(nullptr);
        char key[300];
        if (cfgKeyPath(key, sizeof key)) RegDeleteKeyA(HKEY_CURRENT_USER, key);
        ActiveView::TearDown();
    }
    static void select(int c0, int r0, int c1, int r1)
    {
        if (c0 < 0) return tbSelReset();
        TbCell a, e;
        tbGetCellRec(&a, static_cast<int16_t>(c0), static_cast<int16_t>(r0));
        tbGetCellRec(&e, static_cast<int16_t>(c1), static_cast<int16_t>(r1));
        tbUnlockCells();
        tbSelSet(&a, &e);
    }
    void popup() { tbTableMenuPopup(view, MAKELPARAM(40, 30), 0); }
};

// The selections of the cases: first corner, second corner (-1: none).
struct Sel {
    int c0, r0, c1, r1;
};
}  // namespace

TEST_F(TbPopup, BlockCommandsFollowTheSelection)
{
    // Positions: Undo, -, Cut, Copy, Paste, -, Fill, Clear, Join.
    const struct {
        const char* what;
        Sel sel;
        bool undo;
        const char* states;
        const wchar_t* join;
    } cases[] = {
        {"one plain cell", {0, 1, 0, 1}, false, "0-111-010", L"&Join"},
        {"the joined cell", {0, 0, 1, 0}, false, "0-111-011", L"&Unjoin"},
        {"a range", {0, 1, 1, 2}, false, "0-111-111", L"&Join"},
        {"a range over the joined cell and more", {0, 0, 1, 1}, false, "0-111-111", L"&Join"},
        {"nothing selected", {-1, -1, -1, -1}, false, "0-111-000", L"&Join"},
        {"one plain cell, a table step pending", {2, 3, 2, 3}, true, "1-111-010", L"&Join"},
    };
    for (const auto& c : cases) {
        select(c.sel.c0, c.sel.r0, c.sel.c1, c.sel.r1);
        if (c.undo) tbUndoRecord(view, 1);
        popup();
        tbUndoClear();
        EXPECT_EQ(c.states, g_popupShown.states) << c.what;
        EXPECT_EQ(c.join, g_popupShown.join) << c.what;
        EXPECT_EQ(L"Cu&t", g_popupShown.cut) << c.what;
    }
    EXPECT_EQ(6, g_popupShown.calls);
}

TEST_F(TbPopup, TraditionalChineseMenuAndJoinTexts)
{
    ASSERT_TRUE(cfgSetInt("MenuLanguage_id", 2));
    const struct {
        const char* what;
        Sel sel;
        const char* states;
        const wchar_t* join;
    } cases[] = {
        {"the joined cell", {0, 0, 1, 0}, "0-111-011", L"\u5206\u958b"},            // 分開
        {"a range", {1, 1, 2, 3}, "0-111-111", L"\u9023\u7d50"},                    // 連結
        {"one plain cell", {2, 2, 2, 2}, "0-111-010", L"\u9023\u7d50(&J)"},         // 連結(&J), as the menu holds it
    };
    for (const auto& c : cases) {
        select(c.sel.c0, c.sel.r0, c.sel.c1, c.sel.r1);
        popup();
        EXPECT_EQ(c.states, g_popupShown.states) << c.what;
        EXPECT_EQ(c.join, g_popupShown.join) << c.what;
        EXPECT_EQ(L"\u526a\u4e0b(&T)", g_popupShown.cut) << c.what;                      // 剪下(&T)
    }
    EXPECT_STREQ("R_CLICK_TBEDIT_TAIWAN", tbTableMenuName(2));
    EXPECT_STREQ("R_CLICK_TBEDIT", tbTableMenuName(1));
    EXPECT_STREQ("R_CLICK_TBEDIT", tbTableMenuName(0));
}

TEST_F(TbPopup, TheCellHookShowsTheMenuForTheFrameAtTheViewsPoint)
{
    select(0, 1, 1, 2);
    const TbViewHooks& h = tbGetViewHooks();
    ASSERT_NE(h.cellMenu, nullptr);
    g_popupShown.answer = 209;
    h.cellMenu(view, POINT{40, 30});
    ASSERT_EQ(1, g_popupShown.calls);
    EXPECT_EQ(frame, g_popupShown.owner);
    POINT want = {40, 30};
    ClientToScreen(view, &want);
    EXPECT_EQ(want.x, g_popupShown.screen.x);
    EXPECT_EQ(want.y, g_popupShown.screen.y);
    // The menu is gone once the choice is made; the choice reaches the frame.
    EXPECT_FALSE(IsMenu(g_popupShown.menu));
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(209u, LOWORD(m.wParam));
}
