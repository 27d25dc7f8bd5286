// The design menus while a table of the sample form's page is edited (mode
// 21): the real "QZEDIT" and "QZ_TAIWAN" popups set by the table's menu
// state, read back by position, with the relabelled Join and Delete items
// read as wide strings; the Field popup of a table selected as an object;
// and the tool bar's Cut, Copy and Paste while a cell is edited.
#include "tests/designer/paintprobe.h"
#include <string>
#include "designer/menustate.h"
#include "designer/tbmenuinit.h"
#include "designer/wsproc.h"
#include "editing/selcur.h"
#include "editing/tbmode.h"
#include "foundation/cfg.h"
#include "foundation/mnu.h"
#include "model/pg.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"
#include "tests/tables/tbtest_util.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "tests/designer/menutest_help.h"
#include "tests/support/cliplock.h"

namespace {
std::wstring menuTextOf(HMENU m, int id)
{
    wchar_t buf[64] = L"";
    GetMenuStringW(m, static_cast<UINT>(id), buf, 64, MF_BYCOMMAND);
    return buf;
}

void emptyClipboard()
{
    if (!testOpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

struct TableEditMenus : SampleView {
    ClipboardTestLock lock;
    HMENU bar = nullptr;
    GmHandle table = nullptr;
    int32_t keptLang = 0;
    void SetUp() override
    {
        SampleView::SetUp();
        keptLang = cfgGetInt("MenuLanguage_id");
        cfgSetInt("MenuLanguage_id", 0);
        emptyClipboard();
        tbUndoClear();
        load("QZEDIT");
        // Three columns, four rows; A1 joined over B1; C3 an entry cell, C4
        // one with an equation. Named, so leaving the mode asks nothing.
        TbSpec s;
        s.at = {1440, 4320, 0, 0};
        s.joins = {{0, 0, 2, 1}};
        s.entries = {{2, 2, ""}, {2, 3, "A4+B4"}};
        table = tbMakeTable(s);
        char name[] = "menus";
        table = obSetName(table, name);
        pgAppendObj(wsGetCurPage(view), table);
        wsSetModeWord(view, 2);
    }
    void TearDown() override
    {
        if (tbGetEditTable()) tbEndEdit(view, 0);
        selSetCurrent(view, nullptr);
        if (bar) DestroyMenu(bar);
        cfgSetInt("MenuLanguage_id", keptLang);
        SampleView::TearDown();
    }
    void load(const char* name)
    {
        if (bar) DestroyMenu(bar);
        bar = LoadMenuA(GetModuleHandleA(nullptr), name);
        ASSERT_NE(bar, nullptr) << name;
    }
    void edit()
    {
        ASSERT_TRUE(tbBeginEdit(view, table, 0));
        pump();
        ASSERT_EQ(wsGetMode(view), 21);
    }
    // A range with no cell text open.
    void select(int c0, int r0, int c1, int r1)
    {
        TbCell a, e;
        tbGetCellRec(&a, static_cast<int16_t>(c0), static_cast<int16_t>(r0));
        tbUnlockCells();
        tbGetCellRec(&e, static_cast<int16_t>(c1), static_cast<int16_t>(r1));
        tbUnlockCells();
        tbSelSet(&a, &e);
        tbDropCurCell(view);
    }
    // As the design frame opens a popup in table edit mode: lit first, then
    // the table's state.
    HMENU opened(int firstId)
    {
        HMENU m = popupOf(bar, firstId);
        if (!m) return nullptr;
        mnuEnableAll(m);
        tbMenuInit(view, m);
        return m;
    }
    HMENU tableSub(int pos)
    {
        HMENU m = GetSubMenu(popupOf(bar, 631), pos);
        mnuEnableAll(m);
        menuInitTable(view, m);
        return m;
    }
};
}  // namespace

TEST_F(TableEditMenus, TheTablePopupFollowsTheSelection)
{
    edit();
    const struct {
        const char* what;
        int c0, r0, c1, r1;
        const char* table;
        const wchar_t* join;
        const char* switches;
        const char* fill;
    } cases[] = {
        {"one plain cell B2", 1, 1, 1, 1, "101-111-101011-11", L"&Join", "1111", "0000"},
        {"the joined cell A1", 0, 0, 1, 0, "101-110-101111-11", L"&Unjoin", "0101", "1100"},
        {"the whole table", 0, 0, 2, 3, "101-110-011111-11", L"&Join", "0000", "1111"},
        {"C3:C4", 2, 2, 2, 3, "101-110-111111-11", L"&Join", "1010", "0011"},
    };
    for (const auto& c : cases) {
        select(c.c0, c.r0, c.c1, c.r1);
        HMENU m = popupOf(bar, 631);
        mnuEnableAll(m);
        menuInitTable(view, m);
        EXPECT_EQ(states(m), c.table) << c.what;
        EXPECT_EQ(menuTextOf(m, 671), c.join) << c.what;
        EXPECT_EQ(states(tableSub(8)), c.switches) << c.what;
        EXPECT_EQ(states(tableSub(9)), c.fill) << c.what;
    }
    // Tab Sequence: the working header's byte (along the rows).
    HMENU tabs = tableSub(2);
    EXPECT_TRUE(checked(tabs, 665));
    EXPECT_FALSE(checked(tabs, 666));
}

TEST_F(TableEditMenus, TraditionalChineseJoinAndDelete)
{
    cfgSetInt("MenuLanguage_id", 2);
    load("QZ_TAIWAN");
    edit();
    select(0, 0, 1, 0);
    HMENU m = opened(631);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(states(m), "101-110-101111-11");
    EXPECT_EQ(menuTextOf(m, 671), L"\u5206\u958b");   // 分開
    select(0, 1, 1, 2);
    opened(631);
    EXPECT_EQ(menuTextOf(m, 671), L"\u9023\u7d50");   // 連結
    // A cell open for typing: Delete reads 刪除... (more than one column and
    // row).
    select(1, 1, 1, 1);
    tbSelToCurCell(view);
    ASSERT_TRUE(tbHasCurCell());
    HMENU e = opened(200);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(menuTextOf(e, 205), L"\u522a\u9664...");
    // Without an open text Delete reads 刪除.
    select(1, 1, 1, 1);
    opened(200);
    EXPECT_EQ(menuTextOf(e, 205), L"\u522a\u9664");
}

TEST_F(TableEditMenus, EditTextParagraphAndFieldPopups)
{
    edit();
    // The start cell A1 is open for typing: the editor's Edit state, then
    // Cut, Copy, Delete, Insert and Select All on; Delete with dots.
    ASSERT_TRUE(tbHasCurCell());
    HMENU e = opened(200);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(states(e), "0-110-11-10-1");
    EXPECT_EQ(menuTextOf(e, 205), L"&Delete...");
    HMENU f = opened(522);
    ASSERT_NE(f, nullptr);
    // Align and Border Style; the cell is no entry cell.
    EXPECT_EQ(states(f), "1100000-0-001");
    // No text open.
    const struct {
        const char* what;
        int c0, r0, c1, r1;
        const char* edit;
        const char* field;
        bool focus;
    } cases[] = {
        {"one plain cell B2", 1, 1, 1, 1, "0-010-11-10-1", "1100000-0-001", false},
        {"the whole table", 0, 0, 2, 3, "0-110-01-10-1", "1100000-0-001", false},
        {"the entry cells C3:C4", 2, 2, 2, 3, "0-110-00-10-1", "1111101-0-001", true},
        {"the equation cell C4", 2, 3, 2, 3, "0-010-11-10-1", "1111111-1-001", true},
    };
    for (const auto& c : cases) {
        select(c.c0, c.r0, c.c1, c.r1);
        opened(200);
        EXPECT_EQ(states(e), c.edit) << c.what;
        if (!(GetMenuState(e, 205, MF_BYCOMMAND) & MF_GRAYED)) EXPECT_EQ(menuTextOf(e, 205), L"&Delete") << c.what;
        opened(522);
        EXPECT_EQ(states(f), c.field) << c.what;
        EXPECT_EQ(checked(f, 523), c.focus) << c.what;
    }
    // Text: Font, Size, Character Spacing and Spell; Paragraph all grey.
    select(0, 1, 1, 2);
    HMENU t = opened(460);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(states(t), "111-000000000-0000100");
    HMENU p = opened(464);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(states(p), "0000-00-0");
    tbSelReset();
    tbDropCurCell(view);
    opened(460);
    EXPECT_EQ(states(t), "000-000000000-0000000");
}

TEST_F(TableEditMenus, ToolBarCutCopyPasteInEditMode)
{
    edit();
    ASSERT_TRUE(tbHasCurCell());
    EXPECT_EQ(wsGetEditBtnState(view), kWsBtnPaste);
    select(0, 1, 1, 2);
    EXPECT_EQ(wsGetEditBtnState(view), kWsBtnCut | kWsBtnCopy);
    tbSelReset();
    EXPECT_EQ(wsGetEditBtnState(view), 0);
}

TEST_F(TableEditMenus, FieldPopupOfATableSelectedAsAnObject)
{
    selSetCurrent(view, table);
    HMENU f = popupOf(bar, 522);
    ASSERT_NE(f, nullptr);
    mnuEnableByPos(f, nullptr, 0);
    tbMenuInit(view, f);
    EXPECT_EQ(states(f), "1110000-0-000");
    EXPECT_FALSE(checked(f, 523));
    // A popup of another first item is left as it is.
    HMENU other = popupOf(bar, 601);
    ASSERT_NE(other, nullptr);
    const std::string before = states(other);
    tbMenuInit(view, other);
    EXPECT_EQ(states(other), before);
    tbMenuInit(view, nullptr);
    tbMenuInit(nullptr, f);
}
