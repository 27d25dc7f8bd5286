// Corner mode of tables on a real page view: entering from selection mode
// and from table edit mode, the prompt and tool button, storing the corner,
// and leaving back to the mode it came from.
#include <gtest/gtest.h>
#include <vector>
#include "editing/edcorner.h"
#include "editing/edstatus.h"
#include "editing/edtbhooks.h"
#include "editing/selcur.h"
#include "editing/tbcorner.h"
#include "graphics/grshape.h"
#include "model/objtree.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbops.h"
#include "tests/editing/edtest_util.h"
#include "tests/tables/tbtest_util.h"
#include "workspace/bl.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wstxhooks.h"

namespace {
// The prompt hook is a lambda without captures, which cannot reach the fixture, so the prompt ids
// are collected here.
std::vector<int> g_cornerPrompts;

// Table edit mode's place in the tests: a procedure that hands everything
// to the base procedure.
LRESULT CALLBACK standInEditProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    // Answered here so that the messages for entering and ending a mode do not reach the base
    // procedure.
    if (msg == kWsMsgEndMode || msg == kWsMsgModeEntered) return 0;
    return wsCallBaseProc(view, msg, wp, lp);
}

// Reads the corner stored in the object: height in the upper 16 bits, width in the lower. Gives -1
// if the record has no table areas.
int32_t packedCorner(GmHandle table)
{
    GmLock<ObjRec> r(table);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return -1;
    return a.head->frameCorner;
}

// Writes straight into the object, past corner mode, to set up a starting value.
void setPackedCorner(GmHandle table, int32_t packed)
{
    GmLock<ObjRec> r(table);
    TbAreas a;
    ASSERT_TRUE(r && tbAreasOf(r.get(), &a));
    a.head->frameCorner = packed;
}

// What the corner tool's drag would leave in its target.
void dragTableCornerTo(int32_t w, int32_t h)
{
    GmHandle shape = edCornerGetTarget();
    ASSERT_NE(shape, nullptr);
    GmLock<ObjRec> r(shape);
    RoundRectData d;
    // The shape's data follows the header and a name of varying length, so it may be unaligned; it
    // is copied out and back instead of being used in place. The other fields survive, and the
    // table is not touched until the corner is applied.
    memcpy(&d, reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen, sizeof d);
    d.cornerWidth = w;
    d.cornerHeight = h;
    memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen, &d, sizeof d);
}

// Fixture for corner mode. tbEditCorner builds a rounded shape from the table and gives it to the
// corner tool as its target; the tests change that shape, and applying or ending stores its corner
// in the table as one packed number.
struct TbCorner : ActiveView {
    GmHandle table = nullptr;
    EdStatusHooks saved = {};
    void SetUp() override
    {
        wsRegisterEditorHooks();
        ActiveView::SetUp();
        edInstallTbHooks();
        saved = edGetStatusHooks();
        // Starts from the installed hooks, so that only the prompt is replaced.
        EdStatusHooks h = saved;
        g_cornerPrompts.clear();
        h.showPrompt = [](int id) { g_cornerPrompts.push_back(id); };
        edSetStatusHooks(&h);
        table = add(TbSpec());
    }
    void TearDown() override
    {
        // Undone from the inside out: corner mode, the open cell, the edit table, the selection,
        // then the mode. Messages are pumped before the prompt hook and table hooks are taken
        // away.
        if (wsGetMode(view) == kTbCornerMode) tbEndCorner(view, 0);
        if (tbHasCurCell()) tbEndCellEdit(view);
        tbCloseEdit();
        selClearCurrent(view);
        wsExitMode(view, false);
        pump();
        edSetStatusHooks(&saved);
        tbSetViewHooks(nullptr);
        ActiveView::TearDown();
    }
    GmHandle add(const TbSpec& s)
    {
        GmHandle t = tbMakeTable(s);
        wsAppendObj(view, t);
        return t;
    }
    // The address is compared with a procedure, so the call must match the character set it was
    // installed with; otherwise Windows may return a special handle instead.
    WNDPROC installed() { return reinterpret_cast<WNDPROC>(GetWindowLongA(view, GWL_WNDPROC)); }
    HCURSOR classCursor() { return reinterpret_cast<HCURSOR>(GetClassLongA(view, GCL_HCURSOR)); }
    void inSelectionMode()
    {
        selSelectObj(view, table);
        pump();
        ASSERT_EQ(wsGetMode(view), 2);
    }
};
}  // namespace

TEST_F(TbCorner, FromSelectionModeADoubleClickEndsWithTheTableSelected)
{
    inSelectionMode();
    tbEditCorner(view, table);
    EXPECT_EQ(wsGetMode(view), 31);
    EXPECT_EQ(installed(), tbCornerModeProc);
    EXPECT_EQ(tbCornerTable(), table);
    ASSERT_NE(edCornerGetTarget(), nullptr);
    // The shape belongs to the tool alone and must not turn up among the page's objects.
    EXPECT_FALSE(wsHasObj(view, edCornerGetTarget()));
    pump();
    SendMessageA(view, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 40));
    pump();
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(wsGetSelObj(view), table);
    EXPECT_EQ(edCornerGetTarget(), nullptr);
    EXPECT_EQ(tbCornerTable(), nullptr);
    // Nothing was dragged: the table's 0 (a sixth of the smaller side of
    // 2700 x 1800) is now stored as the 300 by 300 the shape had.
    EXPECT_EQ(packedCorner(table), 300 << 16 | 300);
}

TEST_F(TbCorner, EnteringShowsThePromptAndSelectsTheEditToolAndTheEditCursor)
{
    blRegisterClass(GetModuleHandleA(nullptr));
    const RECT column = {0, 0, 30, 500};
    HWND tools = blCreate(frame, nullptr, 8, &column, 0xC000, kEditTools, kEditToolsCount, 24, 24, true);
    ASSERT_NE(tools, nullptr);
    tboxSetWnd(tools);
    inSelectionMode();
    // The selected button and the earlier prompts are cleared, so what is checked below comes from
    // entering corner mode.
    blClearSel(tools);
    g_cornerPrompts.clear();
    tbEditCorner(view, table);
    pump();
    // The toolbox is unhooked before any ASSERT can leave the test and before the window is
    // destroyed.
    tboxSetWnd(nullptr);
    // Comparing the whole list also shows that the prompt came exactly once and with no other.
    EXPECT_EQ(g_cornerPrompts, std::vector<int>{9013});
    const int16_t sel = blGetSel(tools);
    ASSERT_GE(sel, 0);
    {
        GmLock<ToolEntry> items(blGetItems(tools));
        EXPECT_EQ(items.get()[sel].command, 401);
    }
    DestroyWindow(tools);
    char text[128] = "";
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), 9013, text, sizeof text), 0);
    EXPECT_STREQ(text, "Drag to modify shape, double click to end");
    HCURSOR edit = LoadCursorA(GetModuleHandleA(nullptr), "edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(wsModeCursor(31, 0), edit);
    EXPECT_EQ(classCursor(), edit);
}

// A stored 0 means a sixth of the smaller side: 1200 x 600 gives 600 / 6 = 100. Any other value is
// taken apart: 0x00C8012C is height 0xC8 = 200 and width 0x12C = 300.
TEST_F(TbCorner, TheShapeTakesTheTablesRectangleCornerAndColours)
{
    struct Case {
        int16_t columns, rows;
        int32_t width, height, packed;
        int32_t cornerW, cornerH;
    };
    const Case cases[] = {
        {2, 2, 600, 300, 0, 100, 100},                 // 1200 x 600
        {3, 4, 900, 450, 0, 300, 300},                 // 2700 x 1800
        {2, 2, 600, 300, 0x00C8012C, 300, 200},
        {1, 1, 500, 500, (70 << 16) | 30, 30, 70},
    };
    for (const Case& c : cases) {
        TbSpec s;
        s.columns = c.columns;
        s.rows = c.rows;
        s.width = c.width;
        s.height = c.height;
        s.at = {300, 450, 0, 0};
        GmHandle t = add(s);
        // Set before entering, since the shape gets its corner at that moment.
        setPackedCorner(t, c.packed);
        tbEditCorner(view, t);
        ASSERT_EQ(wsGetMode(view), 31) << c.packed;
        GmHandle shape = edCornerGetTarget();
        // Starts at -1, which no case expects, so a size that was not filled in cannot pass.
        int32_t w = -1, h = -1;
        ASSERT_TRUE(edCornerGetSize(shape, &w, &h));
        EXPECT_EQ(w, c.cornerW) << c.width << " " << c.packed;
        EXPECT_EQ(h, c.cornerH) << c.width << " " << c.packed;
        {
            GmLock<ObjRec> r(shape);
            EXPECT_EQ(r->type, 8);
            EXPECT_EQ(r->lineColor, RGB(0, 0, 255));
            EXPECT_EQ(r->fillColor, RGB(0, 0, 0));
            EXPECT_EQ(r->backColor, RGB(255, 255, 255));
        }
        const PageRect got = rectOf(shape);
        EXPECT_EQ(got.left, 300);
        EXPECT_EQ(got.top, 450);
        // Width and height in the cases are per cell: the first table runs from 300 to 300 + 2 *
        // 600 = 1500 across.
        EXPECT_EQ(got.right, 300 + c.columns * c.width);
        EXPECT_EQ(got.bottom, 450 + c.rows * c.height);
        // Each round has to leave corner mode, because a second entry while one runs is ignored.
        tbEndCorner(view, 0);
        pump();
    }
}

TEST_F(TbCorner, ApplyingPacksHeightHighAndWidthLow)
{
    inSelectionMode();
    tbEditCorner(view, table);
    dragTableCornerTo(300, 200);
    tbApplyCorner(view);
    EXPECT_EQ(packedCorner(table), 0x00C8012C);
    // Applying stores the corner but does not end the mode.
    EXPECT_EQ(wsGetMode(view), 31);
    // Undo goes to the tool, and the corner it leaves is stored again.
    dragTableCornerTo(90, 45);
    SendMessageA(view, WM_COMMAND, 200, 0);
    EXPECT_EQ(packedCorner(table), (45 << 16) | 90);
    // A press that changes nothing stores nothing.
    dragTableCornerTo(10, 20);
    // The shape was changed behind the tool's back; if the press stored it, the table would hold
    // (20 << 16) | 10.
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
    EXPECT_EQ(packedCorner(table), (45 << 16) | 90);
    EXPECT_EQ(wsGetMode(view), 31);
}

TEST_F(TbCorner, EndingWithKeepCurrentMakesTheTableCurrentWithoutSelectionMode)
{
    inSelectionMode();
    // With nothing current beforehand, the table can only be current at the end because of the 1
    // passed to wsEndMode.
    selClearCurrent(view);
    tbEditCorner(view, table);
    dragTableCornerTo(120, 60);
    EXPECT_EQ(wsEndMode(view, 1), 0);
    pump();
    EXPECT_EQ(wsGetMode(view), 0);
    EXPECT_EQ(wsGetSelObj(view), table);
    EXPECT_EQ(packedCorner(table), (60 << 16) | 120);
    EXPECT_EQ(edCornerGetTarget(), nullptr);
}

TEST_F(TbCorner, InsideTableEditModeTheCornerGoesIntoTheWorkingHeaderAndModeTwentyOneComesBack)
{
    ASSERT_TRUE(tbOpenEdit(table));
    ASSERT_EQ(wsEnterMode(view, 21, standInEditProc, 400, 0), 21);
    pump();
    // An open cell text, so the test can see that entering corner mode closes it.
    ASSERT_TRUE(tbBeginCellEdit(view, 0, 1));
    ASSERT_TRUE(tbHasCurCell());
    // A working change the object has not seen yet: "New" in cell 1, 0.
    tbPutText(1, 0, "New");
    tbEditCorner(view, table);
    EXPECT_EQ(wsGetMode(view), 31);
    EXPECT_FALSE(tbHasCurCell());
    {
        GmLock<ObjRec> r(table);
        TbAreas a;
        ASSERT_TRUE(tbAreasOf(r.get(), &a));
        // The default table has no texts, so these 4 bytes prove that the working copy was written
        // to the object on entry.
        EXPECT_EQ(a.head->textBytes, 4);   // "New" and its NUL
    }
    dragTableCornerTo(300, 200);
    SendMessageA(view, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 40));
    pump();
    EXPECT_EQ(wsGetMode(view), 21);
    EXPECT_EQ(installed(), standInEditProc);
    ASSERT_NE(tbEditHead(), nullptr);
    // Both copies need the new corner: if the working header kept the old one, a later write-back
    // would put it into the object again.
    EXPECT_EQ(tbEditHead()->frameCorner, 0x00C8012C);
    EXPECT_EQ(packedCorner(table), 0x00C8012C);
    EXPECT_EQ(tbGetEditTable(), table);
    EXPECT_EQ(edCornerGetTarget(), nullptr);
}

TEST_F(TbCorner, WithoutATableNothingHappens)
{
    inSelectionMode();
    // The queue is emptied first, so a message found below must come from the refused call.
    drainPosted(view);
    GmHandle box = gmNewCounted(kObHeaderSize + 8);
    {
        GmLock<ObjRec> r(box);
        r->type = kObtRectangle;
    }
    const GmHandle none[] = {nullptr, box};
    for (GmHandle obj : none) {
        tbEditCorner(view, obj);
        EXPECT_EQ(wsGetMode(view), 2);
        EXPECT_EQ(edCornerGetTarget(), nullptr);
        EXPECT_TRUE(drainPosted(view).empty());
    }
    // The box was never added to the view, so the test frees it itself, after the lock's block has
    // ended.
    gmFree(box);
}

// The second call must leave the first table's shape and mode untouched, though the other table is
// a valid one.
TEST_F(TbCorner, ASecondEditCornerWhileOneRunsChangesNothing)
{
    inSelectionMode();
    tbEditCorner(view, table);
    GmHandle shape = edCornerGetTarget();
    GmHandle other = add(TbSpec());
    tbEditCorner(view, other);
    EXPECT_EQ(edCornerGetTarget(), shape);
    EXPECT_EQ(tbCornerTable(), table);
    EXPECT_EQ(wsGetMode(view), 31);
}
