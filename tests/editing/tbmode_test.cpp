// Table edit mode in a hidden page view with the real text editor: entering
// (start cell, refusal without memory), the keys without an open text, moving
// and leaving through 1025, the naming rule, the command router, undo with a
// workspace step, commit, and corner mode.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editing/edstatus.h"
#include "editing/edtbhooks.h"
#include "editing/tbcorner.h"
#include "editing/tbmode.h"
#include "editing/udstep.h"
#include "editor/txeditstate.h"
#include "editor/txkeys.h"
#include "richtext/txcode.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "tables/tbundothin.h"
#include "tests/editing/edtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/tables/tbtest_util.h"
#include "foundation/map.h"
#include "workspace/wsmode.h"
#include "workspace/wstxhooks.h"

namespace {
std::vector<int> g_prompts;

struct TbMode : ActiveView {
    GmHandle table = nullptr;
    void SetUp() override
    {
        wsRegisterEditorHooks();
        ActiveView::SetUp();
        edInstallTbHooks();
        EdStatusHooks s = {};
        s.showPrompt = [](int id) { g_prompts.push_back(id); };
        edSetStatusHooks(&s);
        g_prompts.clear();
    }
    void TearDown() override
    {
        if (wsGetMode(view) == kTbCornerMode) SendMessageA(view, kWsMsgEndMode, 0, 1);
        if (wsGetMode(view) == kTbEditMode) {
            MsgRecorder rec;
            DialogDriver d({dlgPress(IDCANCEL)});
            tbEndEdit(view, 1);
        }
        if (tbGetEditTable()) tbCloseEdit();
        edSetStatusHooks(nullptr);
        tbSetViewHooks(nullptr);
        ActiveView::TearDown();
    }
    void add(const TbSpec& s)
    {
        table = tbMakeTable(s);
        wsAppendObj(view, table);
        wsSetSelObj(view, table);
    }
    void drain()
    {
        MSG m;
        while (PeekMessageA(&m, view, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    void enter(LPARAM pos = 0)
    {
        ASSERT_TRUE(tbBeginEdit(view, table, pos));
        drain();
    }
    static std::string text(int c, int r)
    {
        GmHandle t = tbTextDup(static_cast<int16_t>(c), static_cast<int16_t>(r));
        if (!t) return "";
        std::string s;
        {
            GmLock<char> p(t);
            s.assign(p.get(), static_cast<size_t>(txstrlen(p.get())));
        }
        gmFree(t);
        return s;
    }
    static std::vector<int> range()
    {
        int16_t v[4];
        tbSelRange(&v[0], &v[1], &v[2], &v[3]);
        return {v[0], v[1], v[2], v[3]};
    }
    static std::vector<int> cur()
    {
        int16_t c = -1, r = -1;
        tbGetCurCell(&c, &r);
        return {c, r};
    }
    LPARAM at(int32_t x, int32_t y)
    {
        wsSelectMapping(view);
        PagePoint p = {x, y};
        dcPageToDevPts(&p, 1);
        return MAKELPARAM(p.x, p.y);
    }
    static void selectRange(int c0, int r0, int c1, int r1)
    {
        TbCell a, e;
        tbGetCellRec(&a, static_cast<int16_t>(c0), static_cast<int16_t>(r0));
        tbGetCellRec(&e, static_cast<int16_t>(c1), static_cast<int16_t>(r1));
        tbUnlockCells();
        a.column = static_cast<uint8_t>(c0);
        a.row = static_cast<uint8_t>(r0);
        e.column = static_cast<uint8_t>(c1);
        e.row = static_cast<uint8_t>(r1);
        tbSelSet(&a, &e);
    }
    int32_t storedCorner()
    {
        GmLock<ObjRec> r(table);
        const unsigned char* p = obDataAt(r.get(), 46, 4);
        int32_t v = 0;
        if (p) memcpy(&v, p, 4);
        return v;
    }
};

TEST_F(TbMode, EnteringOpensTheFirstCell)
{
    TbSpec s;
    s.texts = {"", "", "", "", "Old", ""};
    add(s);
    enter();
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    EXPECT_TRUE(wsIsTableEdit(view));
    EXPECT_EQ(tbGetEditTable(), table);
    EXPECT_EQ(cur(), (std::vector<int>{0, 0}));
    EXPECT_NE(txGetEditObj(), nullptr);
    EXPECT_EQ(g_prompts, (std::vector<int>{9011}));
}

TEST_F(TbMode, DoubleClickPositionChoosesTheStartCell)
{
    // 3 x 4 cells of 900 x 450 from (150, 150); B2:C3 joined.
    TbSpec s;
    s.joins = {{1, 1, 2, 2}};
    add(s);
    struct Case { int32_t x, y; std::vector<int> range; } cases[] = {
        {150 + 2 * 900 + 100, 150 + 2 * 450 + 100, {1, 1, 2, 2}},   // covered by the join
        {150 + 100, 150 + 3 * 450 + 100, {0, 3, 0, 3}},
        {150 + 2 * 900 + 100, 150 + 100, {2, 0, 2, 0}},
        {5000, 5000, {0, 0, 0, 0}},                                 // beside the table
    };
    for (const Case& c : cases) {
        enter(at(c.x, c.y));
        EXPECT_EQ(range(), c.range) << c.x << "," << c.y;
        MsgRecorder rec;
        tbEndEdit(view, 1);
        drain();
        EXPECT_NE(wsGetMode(view), kTbEditMode);
        EXPECT_FALSE(wsIsTableEdit(view));
        EXPECT_EQ(tbGetEditTable(), nullptr);
    }
}

TEST_F(TbMode, NoMemoryLeavesTheModeUnchanged)
{
    add(TbSpec());
    const int16_t before = wsGetMode(view);
    gmFailAfter(1);
    const bool ok = tbBeginEdit(view, table, 0);
    gmFailAfter(0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(wsGetMode(view), before);
    EXPECT_FALSE(wsIsTableEdit(view));
}

TEST_F(TbMode, ASecondTableIsRefusedWhileOneIsEdited)
{
    TbSpec s;
    s.texts = {"", "", "", "", "Old", ""};
    add(s);
    GmHandle first = table;
    enter();
    SendMessageA(view, kWsMsgEndMode, 1, 0);
    SendMessageA(view, WM_CHAR, '7', 0);
    GmHandle second = tbMakeTable(TbSpec());
    wsAppendObj(view, second);
    EXPECT_FALSE(tbBeginEdit(view, second, 0));
    EXPECT_EQ(tbGetEditTable(), first);
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    tbFlushCellEdit(view);
    EXPECT_NE(text(1, 0).find("7"), std::string::npos);
}

TEST_F(TbMode, KeysWithoutAnOpenTextPostMoves)
{
    add(TbSpec());
    enter();
    tbEndCellEdit(view);
    ASSERT_FALSE(tbHasCurCell());
    struct Case { UINT msg; WPARAM key; BYTE shift, ctrl; WPARAM code; } cases[] = {
        {WM_CHAR, '\t', 0, 0, 1}, {WM_CHAR, '\t', 0x80, 0, 2}, {WM_CHAR, VK_ESCAPE, 0, 0, 1},
        {WM_KEYDOWN, VK_UP, 0, 0x80, 5}, {WM_KEYDOWN, VK_DOWN, 0, 0x80, 6},
        {WM_KEYDOWN, VK_UP, 0, 0, 0}, {WM_CHAR, 'a', 0, 0, 0},
    };
    BYTE keys[256];
    GetKeyboardState(keys);
    for (const Case& c : cases) {
        BYTE k[256];
        memcpy(k, keys, sizeof k);
        k[VK_SHIFT] = c.shift;
        k[VK_CONTROL] = c.ctrl;
        SetKeyboardState(k);
        EXPECT_EQ(tbTranslateKey(view, c.msg, c.key), c.code != 0) << c.key;
        MSG m;
        const bool posted = PeekMessageA(&m, view, kWsMsgEndMode, kWsMsgEndMode, PM_REMOVE) != 0;
        EXPECT_EQ(posted, c.code != 0) << c.key;
        if (posted) {
            EXPECT_EQ(m.wParam, c.code);
            EXPECT_EQ(m.lParam, 0);
        }
    }
    SetKeyboardState(keys);
}

TEST_F(TbMode, MovesFollowTheTabSequenceAndOtherCodesLeave)
{
    TbSpec s;
    s.columns = 3;
    s.rows = 2;
    add(s);
    enter();
    struct Step { WPARAM code; std::vector<int> cell; } steps[] = {
        {1, {1, 0}}, {1, {2, 0}}, {1, {0, 1}}, {2, {2, 0}}, {6, {2, 1}}, {5, {2, 0}},
    };
    for (const Step& st : steps) {
        tbUndoRecord(view, 10);
        SendMessageA(view, kWsMsgEndMode, st.code, 0);
        EXPECT_EQ(cur(), st.cell) << st.code;
        EXPECT_FALSE(tbUndoPending());
        EXPECT_EQ(wsGetMode(view), kTbEditMode);
    }
    for (WPARAM code : {0u, 3u, 4u, 7u}) {
        SendMessageA(view, kWsMsgEndMode, code, 1);
        drain();
        EXPECT_NE(wsGetMode(view), kTbEditMode) << code;
        EXPECT_EQ(tbGetEditTable(), nullptr);
        enter();
    }
}

TEST_F(TbMode, TypedTextIsKeptWhenLeavingAndCommitStays)
{
    add(TbSpec());
    enter();
    SendMessageA(view, kWsMsgEndMode, 1, 0);   // B1
    SendMessageA(view, WM_CHAR, '4', 0);
    SendMessageA(view, WM_CHAR, '2', 0);
    SendMessageA(view, kWsMsgCommit, 0, 0);
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    TbCell c;
    ASSERT_TRUE(tbGetCell(table, 1, 0, &c));
    EXPECT_GE(c.textOffset, 0);
    tbEndEdit(view, 1);
    ASSERT_TRUE(tbOpenEdit(table));
    EXPECT_NE(text(1, 0).find("42"), std::string::npos);
    tbCloseEdit();
}

TEST_F(TbMode, UnnamedTableWithEntryCellsAsksForANameEveryTime)
{
    TbSpec s;
    s.entries = {{1, 1, ""}};
    table = tbMakeTable(s);
    char none[1] = "";
    table = obSetName(table, none);
    wsAppendObj(view, table);
    wsSetSelObj(view, table);
    ASSERT_EQ(tbCountEntryCells(table), 1);
    char name[32];
    obGetName(table, name);
    ASSERT_STREQ(name, "");
    for (int i = 0; i < 2; ++i) {
        enter();
        MsgRecorder rec;
        DialogDriver d({dlgPress(IDCANCEL)});
        tbEndEdit(view, 1);
        ASSERT_EQ(rec.count(), 1u);
        EXPECT_EQ(rec.last().text, "Because the table contains entry cells, you must name the table.");
        EXPECT_TRUE(rec.last().type & MB_ICONWARNING);
        EXPECT_EQ(d.seen(0).before.caption, "Name the Object");
    }
    enter();
    MsgRecorder rec;
    DialogDriver d({dlgSetPress(100, "T1", IDOK)});
    tbEndEdit(view, 1);
    obGetName(table, name);
    EXPECT_STREQ(name, "T1");
    enter();
    rec.clear();
    tbEndEdit(view, 1);
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(TbMode, RouterJoinsClearsAndPassesOn)
{
    TbSpec s;
    s.texts = {"A", "B", "C", "D", "E", "F"};
    add(s);
    enter();
    // Without an edit table everything passes on.
    EXPECT_EQ(tbEditCommand(view, 5000, 0), 1);
    tbEndCellEdit(view);
    selectRange(0, 0, 1, 2);
    EXPECT_EQ(tbEditCommand(view, 671, 0), 0);
    TbCell a, e;
    ASSERT_TRUE(tbSelGet(&a, &e));
    EXPECT_TRUE(tbIsOneJoin(&a, &e));
    EXPECT_EQ(tbUndoPendingKind(), 14);
    EXPECT_EQ(tbEditCommand(view, 671, 0), 0);
    EXPECT_EQ(tbUndoPendingKind(), 15);
    EXPECT_FALSE(tbIsJoinedAt(0, 0));
    // The Delete key asks for Clear; the menu's Delete leaves the cells.
    selectRange(2, 0, 2, 0);
    EXPECT_EQ(tbEditCommand(view, 205, MAKELPARAM(0, 4096)), 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(m.wParam, 209u);
    EXPECT_EQ(tbEditCommand(view, 205, 0), 0);
    EXPECT_NE(text(2, 0).find("C"), std::string::npos);
    EXPECT_EQ(tbEditCommand(view, 209, 0), 0);
    EXPECT_EQ(text(2, 0), "");
    EXPECT_NE(text(2, 1).find("F"), std::string::npos);
    // Commands of later table work answer "not done": the record is dropped.
    for (int id : {520, 631, 648, 652, 653, 677}) {
        EXPECT_EQ(tbEditCommand(view, id, 0), 0) << id;
        EXPECT_FALSE(tbUndoPending()) << id;
    }
    EXPECT_EQ(tbEditCommand(view, 525, 0), 1);
    EXPECT_EQ(tbEditCommand(view, 100, 0), 1);
}

TEST_F(TbMode, ClearWhileTheEditorTakesItLeavesTheCells)
{
    TbSpec s;
    s.texts = {"A", "B", "C", "D", "E", "F"};
    add(s);
    enter();
    ASSERT_TRUE(tbHasCurCell());
    EXPECT_EQ(tbEditCommand(view, 209, 0), 0);
    EXPECT_FALSE(tbUndoPending());
    EXPECT_EQ(text(1, 0), "B");
    EXPECT_EQ(text(2, 0), "C");
}

TEST_F(TbMode, UndoWithAWorkspaceStepStaysInTheMode)
{
    TbSpec s;
    s.texts = {"A", "B", "C"};
    add(s);
    enter();
    ASSERT_TRUE(udRecordDelete(view, table));
    tbEndCellEdit(view);
    selectRange(0, 0, 0, 0);
    tbEditCommand(view, 209, 0);
    EXPECT_EQ(text(0, 0), "");
    EXPECT_EQ(tbEditCommand(view, 200, 0), 0);
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    ASSERT_NE(tbGetEditTable(), nullptr);
    table = tbGetEditTable();
    EXPECT_EQ(text(0, 0), "A");
    EXPECT_EQ(range(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(TbMode, CornerModeStoresHeightHighWidthLow)
{
    TbSpec s;
    s.width = 900;    // 2700 x 1800: the zero corner gives 1800 / 6
    add(s);
    enter();
    tbEditCorner(view, table);
    drain();
    EXPECT_EQ(wsGetMode(view), kTbCornerMode);
    EXPECT_FALSE(tbHasCurCell());
    EXPECT_EQ(g_prompts.back(), 9013);
    SendMessageA(view, kWsMsgEndMode, 0, 1);
    drain();
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    EXPECT_EQ(storedCorner(), (300 << 16) | 300);
    ASSERT_NE(tbEditHead(), nullptr);
    EXPECT_EQ(tbEditHead()->frameCorner, (300 << 16) | 300);
}
}  // namespace
