// Colours and fonts of a table on a page view: the colour window's commands
// and the font commands in table edit mode, and the colour and font commands
// on a table selected as an object, with their undo steps.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "editing/edcmd.h"
#include "editing/edtbhooks.h"
#include "editing/tbmode.h"
#include "editing/tbobjattr.h"
#include "editing/udstep.h"
#include "richtext/txcode.h"
#include "tables/tbcolor.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"
#include "tests/editing/edtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/tables/tbtest_util.h"
#include "workspace/clr.h"
#include "workspace/palfile.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wstxhooks.h"

namespace {
// The three channels differ, so a colour stored with red and blue swapped would not compare equal.
const int32_t kColourGreen = RGB(0x20, 0xC0, 0x40);
const int32_t kWhite = 0xFFFFFF;

// "Big" bold, "Words" 20 pt, "!" in Courier New.
std::string colourCoded()
{
    // Nothing checks the room left: the three codes and nine letters must fit into these 200
    // bytes.
    char buf[200];
    char* p = buf;
    p += txPutFlagCode(p, kTxBoldOn);
    memcpy(p, "Big", 3);
    p += 3;
    // Heights are negative twentieths of a point: 20 pt is 20 * -20 = -400. The same scale gives
    // the -240 for "12" and -280 for "14" expected below.
    p += txPutShortCode(p, kTxHeight, -400);
    memcpy(p, "Words", 5);
    p += 5;
    p += txPutFaceCode(p, "Courier New");
    *p++ = '!';
    // The buffer gets no closing NUL, so the length has to come from how far p has moved.
    return std::string(buf, static_cast<size_t>(p - buf));
}

// Counts the codes of one kind. Each search starts behind the code just found, by txCodeLen, since
// starting on it would find the same one for ever.
int codesOf(const std::string& s, int kind)
{
    int n = 0;
    for (const char* c = txFindKind(s.c_str(), kind); c; c = txFindKind(c + txCodeLen(c), kind)) ++n;
    return n;
}

// Three colours in a fixed order: frame or line in slot 0, text or fill in slot 1, background in
// slot 2. The array has no padding, so memcmp compares just the values.
struct Triple {
    int32_t v[3];
    bool operator==(const Triple& o) const { return memcmp(v, o.v, sizeof v) == 0; }
};

// A window procedure gets no fixture pointer, so the view to forward to is kept here. While it is
// null the host handles commands by default.
HWND g_colourForwardTo = nullptr;

// Stands in for the frame: the colour window's commands go on to the view.
LRESULT CALLBACK colourBarHostProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Sent, not posted: the view has carried out the command before the bar's own call returns,
    // and the bar gets the view's result.
    if (msg == WM_COMMAND && g_colourForwardTo) return SendMessageA(g_colourForwardTo, WM_COMMAND, wp, lp);
    return DefWindowProcA(w, msg, wp, lp);
}

// Fixture for both ways of changing a table. Edit mode tests go make, enter, select, command; then
// cellTriple, text and font read the working copy, while the obj helpers read the record on the
// page. Cell changes show in the record after tbEndEdit and pump. Object tests stop after make and
// call the attribute functions on the table directly.
struct TbColourView : ActiveView {
    GmHandle table = nullptr;
    MsgRecorder boxes;
    void SetUp() override
    {
        wsRegisterEditorHooks();
        ActiveView::SetUp();
        edInstallTbHooks();
        // A table step left by an earlier test would upset the checks that none is pending.
        tbUndoClear();
    }
    void TearDown() override
    {
        // Several tests finish with edit mode still on. It is ended here, and its posted messages
        // are dispatched, while the view and the table hooks still exist.
        if (tbGetEditTable()) tbEndEdit(view, 1);
        pump();
        tbSetViewHooks(nullptr);
        ActiveView::TearDown();
    }
    void make(TbSpec s = TbSpec{})
    {
        // The default table is 3 columns by 4 rows and the texts run row by row, so columns 0 and
        // 1 of the first two rows hold codes, column 2 holds plain "C1" and "C2", and the last two
        // rows are empty.
        if (s.texts.empty()) s.texts = {colourCoded(), colourCoded(), "C1", colourCoded(), colourCoded(), "C2"};
        table = tbMakeTable(s);
        wsAppendObj(view, table);
    }
    void pump()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    void enter()
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(tbBeginEdit(view, table, 0));
        pump();
    }
    // Selects the block between two corner cells, both included: select(1, 1, 2, 1) takes cells
    // 1,1 and 2,1. A block of a single cell leaves that cell's text open for editing.
    void select(int c0, int r0, int c1, int r1)
    {
        if (tbHasCurCell()) tbEndCellEdit(view);
        TbCell a, e;
        // Each record read is paired with its own unlock. Both are copied into locals, which stay
        // usable afterwards.
        tbGetCellRec(&a, static_cast<int16_t>(c0), static_cast<int16_t>(r0));
        tbUnlockCells();
        tbGetCellRec(&e, static_cast<int16_t>(c1), static_cast<int16_t>(r1));
        tbUnlockCells();
        // The position is written into the copies explicitly, so the selection's corners are the
        // ones asked for.
        a.column = static_cast<uint8_t>(c0);
        a.row = static_cast<uint8_t>(r0);
        e.column = static_cast<uint8_t>(c1);
        e.row = static_cast<uint8_t>(r1);
        tbSelSet(&a, &e);
        tbSelToCurCell(view);
    }
    void selectNothing()
    {
        if (tbHasCurCell()) tbEndCellEdit(view);
        tbSelReset();
    }
    // SendMessage returns after the command has run, so lp may point to a string that lives just
    // as long as the caller.
    LRESULT command(int id, LPARAM lp = 0) { return SendMessageA(view, WM_COMMAND, id, lp); }
    // Reads the working copy, so it needs a table in edit mode.
    static Triple cellTriple(int c, int r)
    {
        Triple t;
        tbGetCellColors(static_cast<int16_t>(c), static_cast<int16_t>(r), t.v);
        return t;
    }
    // In the edit table.
    static std::string text(int c, int r)
    {
        // The duplicate belongs to the caller. The inner block ends the lock before gmFree gets
        // the handle.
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
    static LOGFONTA font(int c, int r)
    {
        LOGFONTA f;
        tbCellGetFont(static_cast<int16_t>(c), static_cast<int16_t>(r), &f);
        return f;
    }
    // In the object.
    Triple objTriple()
    {
        // Same slot order as Triple, so cell and object colours can be compared with one kind of
        // value.
        GmLock<ObjRec> r(table);
        return Triple{{r->lineColor, r->fillColor, r->backColor}};
    }
    TbCell objCell(int c, int r)
    {
        // On failure the test is marked as failed but goes on with a zeroed cell.
        TbCell x = {};
        EXPECT_TRUE(tbGetCell(table, static_cast<int16_t>(c), static_cast<int16_t>(r), &x));
        return x;
    }
    TbHead objHead()
    {
        GmLock<ObjRec> r(table);
        TbAreas a;
        EXPECT_TRUE(tbAreasOf(r.get(), &a));
        // Returns a copy, because the head lies inside the record that is locked only during this
        // call.
        return *a.head;
    }
    std::string objText(int c, int r)
    {
        GmLock<ObjRec> o(table);
        TbAreas a;
        if (!o || !tbAreasOf(o.get(), &a)) return "<none>";
        const TbCell& x = a.cells[r * a.head->columns + c];
        if (x.textOffset < 0) return "";
        const char* t = a.texts + x.textOffset;
        return std::string(t, static_cast<size_t>(txstrlen(t)));
    }
    // The whole record, texts included, so that comparing two snapshots shows whether a refused
    // command changed a single byte.
    std::vector<unsigned char> bytes()
    {
        GmLock<ObjRec> r(table);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
        return std::vector<unsigned char>(p, p + r->length);
    }
};

// ---- table edit mode ----

TEST_F(TbColourView, TheColourCommandsColourTheSelectedCellsWithAColourStep)
{
    struct Case {
        int id;
        int slot;
    };
    const Case cases[] = {{22, 1}, {23, 2}, {24, 0}};
    for (const Case& k : cases) {
        // A new table for each command, so the colour set in one round cannot show up in the next.
        make();
        enter();
        select(1, 1, 2, 1);
        // Cleared after the selection is made, so the flag seen later comes from the command
        // alone.
        wsClearModified(view);
        EXPECT_EQ(command(k.id, kColourGreen), 0) << k.id;
        EXPECT_EQ(tbUndoPendingKind(), 10) << k.id;
        EXPECT_TRUE(wsIsModified(view)) << k.id;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) {
                // Cells start with a red frame (0x0000FF is red in a COLORREF) and the object with
                // a blue line, so the two cannot be confused. Only cells 1,1 and 2,1 may differ,
                // and only in one slot.
                Triple want = {{0x0000FF, 0, kWhite}};
                if (r == 1 && c >= 1) want.v[k.slot] = kColourGreen;
                EXPECT_TRUE(cellTriple(c, r) == want) << k.id << " " << c << "," << r;
            }
        EXPECT_TRUE(objTriple() == (Triple{{0xFF0000, 0, kWhite}})) << k.id;
        tbEndEdit(view, 1);
        pump();
        // Written back with the cells.
        EXPECT_EQ(objCell(2, 1).backColor, k.slot == 2 ? kColourGreen : kWhite) << k.id;
    }
}

// The object's line colour changes at once, and ending the edit must neither undo that nor spread
// it to the cells.
TEST_F(TbColourView, WithNoCellSelectedOnlyTheObjectTakesTheColour)
{
    make();
    enter();
    selectNothing();
    EXPECT_EQ(command(24, kColourGreen), 0);
    EXPECT_EQ(tbUndoPendingKind(), 10);
    EXPECT_TRUE(objTriple() == (Triple{{kColourGreen, 0, kWhite}}));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(cellTriple(c, r).v[0], 0x0000FF) << c << "," << r;
    tbEndEdit(view, 1);
    pump();
    EXPECT_TRUE(objTriple() == (Triple{{kColourGreen, 0, kWhite}}));
    EXPECT_EQ(objCell(0, 0).frameColor, 0x0000FF);
}

TEST_F(TbColourView, WithAnOpenCellTextTheEditorHasTheColourCommand)
{
    make();
    enter();
    // One cell opens its text, and then the table keeps no step and the cell's background stays as
    // it was.
    select(2, 0, 2, 0);
    ASSERT_TRUE(tbHasCurCell());
    command(23, kColourGreen);
    EXPECT_EQ(tbUndoPendingKind(), 0);
    EXPECT_EQ(cellTriple(2, 0).v[2], kWhite);
}

// Adds a real colour bar in a host window that passes its commands to the view, so that swatches
// and clicks can be tested.
struct TbColourBar : TbColourView {
    HWND host = nullptr, bar = nullptr;
    void SetUp() override
    {
        TbColourView::SetUp();
        clrSetStyle(1);
        palSetPath("");
        clrRegisterClasses(GetModuleHandleA(nullptr));
        WNDCLASSA wc = {};
        wc.lpfnWndProc = colourBarHostProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "tbcolour_host";
        // The class outlives the window, so in a later test of the same run this call fails and
        // the first registration serves. The result is therefore not checked; the window below is.
        RegisterClassA(&wc);
        host = CreateWindowExA(0, "tbcolour_host", "", WS_OVERLAPPEDWINDOW, 700, 0, 300, 200, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
        const RECT r = {0, 0, 242, 36};
        bar = clrCreateBar(host, &r, nullptr, 0, 0, 0xFFFFFF, 0, 20, 21);
        ASSERT_NE(bar, nullptr);
        // Set last, so no command sent while the bar is being made reaches the view.
        g_colourForwardTo = view;
    }
    void TearDown() override
    {
        // Forwarding stops first, then the bar goes before its parent. The style is global and one
        // test switches it, so it is set back to 1.
        g_colourForwardTo = nullptr;
        clrDestroy();
        DestroyWindow(host);
        clrSetStyle(1);
        TbColourView::TearDown();
    }
};

// Command 21 names no slot itself: the chosen swatch decides. Cell 1,3 is the block's far corner
// and 2,3 lies just outside it.
TEST_F(TbColourBar, TheCurrentColourTakesTheActiveSwatchsKind)
{
    struct Case {
        int16_t swatch;
        int slot;
    };
    const Case cases[] = {{kClrSwatchFore, 1}, {kClrSwatchBack, 2}, {kClrSwatchFrame, 0}};
    for (const Case& k : cases) {
        make();
        enter();
        select(0, 2, 1, 3);
        clrSelectSwatch(k.swatch);
        EXPECT_EQ(command(21, kColourGreen), 0) << k.swatch;
        EXPECT_EQ(tbUndoPendingKind(), 10) << k.swatch;
        Triple want = {{0x0000FF, 0, kWhite}};
        want.v[k.slot] = kColourGreen;
        EXPECT_TRUE(cellTriple(1, 3) == want) << k.swatch;
        EXPECT_TRUE(cellTriple(2, 3) == (Triple{{0x0000FF, 0, kWhite}})) << k.swatch;
        tbEndEdit(view, 1);
        pump();
    }
}

TEST_F(TbColourBar, AColourCellClickedOnTheBarFillsTheSelectedCells)
{
    make();
    enter();
    select(0, 0, 0, 1);
    clrSelectSwatch(kClrSwatchBack);
    // The bar's third cell: light grey.
    const LPARAM at = MAKELPARAM(86, 8);
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(bar, WM_LBUTTONUP, 0, at);
    pump();
    // RGB gives an unsigned value and the slots are signed, hence the cast.
    EXPECT_EQ(cellTriple(0, 0).v[2], static_cast<int32_t>(RGB(0xE0, 0xE0, 0xE0)));
    EXPECT_EQ(cellTriple(0, 1).v[2], static_cast<int32_t>(RGB(0xE0, 0xE0, 0xE0)));
    EXPECT_EQ(cellTriple(1, 0).v[2], kWhite);
}

TEST_F(TbColourBar, SwitchingTheBarsStyleKeepsNoStepAndNoCellChanges)
{
    make();
    enter();
    select(0, 0, 2, 3);
    const int style = clrGetStyle();
    EXPECT_EQ(command(25), 0);
    EXPECT_EQ(clrGetStyle(), style ? 0 : 1);
    // Asks for the current window instead of using bar, so the check holds whether or not the
    // switch makes a new one.
    EXPECT_NE(clrGetWnd(), nullptr);
    EXPECT_FALSE(tbUndoPending());
    EXPECT_TRUE(cellTriple(1, 1) == (Triple{{0x0000FF, 0, kWhite}}));
}

// This fixture makes no bar, so there is no active swatch to say which slot is meant.
TEST_F(TbColourView, WithoutAColourWindowTheCurrentColourDoesNothing)
{
    make();
    enter();
    select(0, 0, 1, 1);
    EXPECT_EQ(command(21, kColourGreen), 0);
    EXPECT_FALSE(tbUndoPending());
    EXPECT_TRUE(cellTriple(0, 0) == (Triple{{0x0000FF, 0, kWhite}}));
}

TEST_F(TbColourView, TheStatusBoxesSetSizeAndFaceAndTheTextsAreLaidOutAgain)
{
    make();
    enter();
    select(0, 0, 1, 1);
    const std::string size = "12", face = "Courier New";
    EXPECT_EQ(command(961, reinterpret_cast<LPARAM>(size.c_str())), 0);
    EXPECT_EQ(tbUndoPendingKind(), 10);
    EXPECT_EQ(command(962, reinterpret_cast<LPARAM>(face.c_str())), 0);
    EXPECT_EQ(tbUndoPendingKind(), 10);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(font(c, r).lfHeight, -240) << c << "," << r;
            EXPECT_STREQ(font(c, r).lfFaceName, "Courier New") << c << "," << r;
            const std::string s = text(c, r);
            // Bold codes go too, not just size and face. The counts cannot be negative, so a sum
            // of 0 means none of the three kinds is left.
            EXPECT_EQ(codesOf(s, kTxHeight) + codesOf(s, kTxFace) + codesOf(s, kTxBoldOn), 0) << c << "," << r;
            EXPECT_GE(codesOf(s, kTxLineInfo), 1) << c << "," << r;
        }
    EXPECT_EQ(font(2, 0).lfHeight, -200);
    // Not a size: nothing, and no step kept.
    const std::string bad = "abc";
    EXPECT_EQ(command(961, reinterpret_cast<LPARAM>(bad.c_str())), 0);
    // The face command's step was still pending before this call, so the refused size also drops
    // the step of the command before it.
    EXPECT_FALSE(tbUndoPending());
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbColourView, FontCommandsWithoutASelectionTellAndKeepNoStep)
{
    make();
    enter();
    selectNothing();
    const std::string size = "12";
    // No DialogDriver is set up: 455 and 460 have to refuse before they open a dialog. For 962 the
    // "12" would be a face name, but that text is not reached.
    for (int id : {455, 460, 961, 962}) {
        boxes.clear();
        EXPECT_EQ(command(id, id >= 961 ? reinterpret_cast<LPARAM>(size.c_str()) : 0), 0) << id;
        EXPECT_FALSE(tbUndoPending()) << id;
        ASSERT_EQ(boxes.count(), 1u) << id;
        EXPECT_EQ(boxes.last().text, "You must select a cell or cells in order to change font") << id;
    }
}

TEST_F(TbColourView, TheSizeDialogSetsTheSelectedCellsAndCancelKeepsNoStep)
{
    make();
    enter();
    select(0, 1, 1, 1);
    {
        // The driver must exist before the command, which returns only once the dialog has closed.
        // One step run proves that the dialog did open.
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_EQ(command(455), 0);
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_FALSE(tbUndoPending());
    {
        DialogDriver d({dlgSetPress(1102, "14", IDOK)});
        EXPECT_EQ(command(455), 0);
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_EQ(tbUndoPendingKind(), 10);
    EXPECT_EQ(font(0, 1).lfHeight, -280);
    EXPECT_EQ(font(1, 1).lfHeight, -280);
    EXPECT_EQ(font(1, 0).lfHeight, -200);
    EXPECT_EQ(codesOf(text(0, 1), kTxHeight), 0);
    // Cell 0,0 lies above the selection and keeps its own 20 pt code.
    EXPECT_EQ(codesOf(text(0, 0), kTxHeight), 1);
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_EQ(command(460), 0);
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    // As with the bad size above, cancelling leaves no step at all, not even the one from the size
    // change.
    EXPECT_FALSE(tbUndoPending());
}

// ---- a table selected as an object ----

TEST_F(TbColourView, ABackgroundOnAnUnfilledTableTurnsTheFillOn)
{
    TbSpec s;
    s.fillKind = kFillNone;
    make(s);
    // On a selected object the last argument picks the colour: 6 text, 10 background, 14 frame.
    // The undo step is then the view's, seen with udCheck, not the table editor's.
    EXPECT_TRUE(tbColorAttr(view, table, kColourGreen, 10));
    EXPECT_EQ(obGetFillKind(table), kFillSolid);
    EXPECT_TRUE(udCheck(view));
    EXPECT_EQ(objTriple().v[2], kColourGreen);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(objCell(c, r).backColor, kColourGreen) << c << "," << r;
    // The text colour leaves the fill alone.
    udClear(view);
    // A second unfilled table is needed, as the first one is solid by now.
    TbSpec plain;
    plain.fillKind = kFillNone;
    make(plain);
    EXPECT_TRUE(tbColorAttr(view, table, kColourGreen, 6));
    EXPECT_EQ(obGetFillKind(table), kFillNone);
    EXPECT_EQ(objCell(1, 1).textColor, kColourGreen);
}

TEST_F(TbColourView, TheFrameColourRecoloursTheDividerLines)
{
    TbSpec s;
    // With a header column and a header row the head holds two divider colours, which have to
    // follow the frame.
    s.hdrCol = s.hdrRow = 1;
    make(s);
    EXPECT_TRUE(tbColorAttr(view, table, kColourGreen, 14));
    EXPECT_EQ(objHead().hdrColColor, kColourGreen);
    EXPECT_EQ(objHead().hdrRowColor, kColourGreen);
    EXPECT_EQ(objTriple().v[0], kColourGreen);
    EXPECT_EQ(objCell(2, 3).frameColor, kColourGreen);
    EXPECT_EQ(obGetFillKind(table), kFillSolid);
}

TEST_F(TbColourView, AColourAttributeThatCannotApplyKeepsNoStep)
{
    make();
    const std::vector<unsigned char> before = bytes();
    EXPECT_FALSE(tbColorAttr(view, table, kColourGreen, 7));
    EXPECT_FALSE(udCheck(view));
    EXPECT_FALSE(tbColorAttr(view, nullptr, kColourGreen, 10));
    // With an allocation made to fail, the command must give up before touching the record.
    // Passing 0 ends the failing for the rest of the test.
    gmFailAfter(1);
    EXPECT_FALSE(tbColorAttr(view, table, kColourGreen, 10));
    gmFailAfter(0);
    EXPECT_FALSE(udCheck(view));
    EXPECT_EQ(bytes(), before);
}

TEST_F(TbColourView, TheWholeTableFontStripsTheFontCodesAndLaysTheTextsOut)
{
    make();
    wsClearModified(view);
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(edCommand(view, table, 460, 0), 0);
    EXPECT_EQ(d.stepsRun(), 1u);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Change all the cell font?");
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONQUESTION));
    EXPECT_EQ(boxes.last().type & MB_TYPEMASK, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_TRUE(udCheck(view));
    EXPECT_TRUE(wsIsModified(view));
    const LOGFONTA f = objHead().font;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const TbCell x = objCell(c, r);
            // Compares the whole structure, including bytes behind the face name's NUL, so the
            // cells need exact copies of the head's font.
            EXPECT_EQ(memcmp(&x.font, &f, sizeof f), 0) << c << "," << r;
        }
    // Indexes of the four cells with codes: 4 is column 4 % 3 = 1, row 4 / 3 = 1. Indexes 2 and 5
    // hold plain text.
    for (int at : {0, 1, 3, 4}) {
        const std::string s = objText(at % 3, at / 3);
        EXPECT_FALSE(txHasFontCodes(s.c_str())) << at;
        EXPECT_GE(codesOf(s, kTxLineInfo), 1) << at;
    }
}

// Unlike the font command, the size command must leave each text's bold and face codes in place
// and the face name alone.
TEST_F(TbColourView, TheWholeTableSizeRemovesOnlyTheSizeCodes)
{
    make();
    DialogDriver d({dlgSetPress(1102, "14", IDOK)});
    EXPECT_EQ(edCommand(view, table, 455, 0), 0);
    EXPECT_EQ(d.stepsRun(), 1u);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Change all the cell font size?");
    EXPECT_TRUE(udCheck(view));
    EXPECT_EQ(objHead().font.lfHeight, -280);
    EXPECT_STREQ(objHead().font.lfFaceName, "Arial");
    EXPECT_EQ(objCell(2, 3).font.lfHeight, -280);
    for (int at : {0, 1, 3, 4}) {
        const std::string s = objText(at % 3, at / 3);
        EXPECT_EQ(codesOf(s, kTxHeight), 0) << at;
        EXPECT_EQ(codesOf(s, kTxBoldOn), 1) << at;
        EXPECT_EQ(codesOf(s, kTxFace), 1) << at;
        EXPECT_GE(codesOf(s, kTxLineInfo), 1) << at;
    }
}

TEST_F(TbColourView, CancelAtTheDialogOrTheQuestionLeavesTheTableAndKeepsNoStep)
{
    make();
    const std::vector<unsigned char> before = bytes();
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        // The command takes a pointer to the handle, so it gets a copy and the fixture's own
        // handle stays as it is.
        GmHandle t = table;
        EXPECT_FALSE(tbFontCmd(view, &t, false));
        // The question comes after the dialog, so a cancelled dialog asks nothing.
        EXPECT_EQ(boxes.count(), 0u);
    }
    {
        DialogDriver d({dlgPress(IDOK)});
        boxes.answer(IDCANCEL);
        GmHandle t = table;
        EXPECT_FALSE(tbFontCmd(view, &t, true));
        EXPECT_EQ(boxes.count(), 1u);
    }
    EXPECT_FALSE(udCheck(view));
    EXPECT_EQ(bytes(), before);
    GmHandle none = nullptr;
    EXPECT_FALSE(tbFontCmd(view, &none, false));
    EXPECT_FALSE(tbFontCmd(view, nullptr, false));
}
}  // namespace
