// The open edit on a window of its own: where a point lands in the text,
// the caret's size and place, the frame growing with the text up to its
// limit, scrolling by lines and by pages, lines beyond the coordinate limit,
// clipping to the frame, the bookkeeping of what changed, focus, and every
// call answering nothing without an edit.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editor/txcaret.h"
#include "editor/txedit.h"
#include "editor/txeditdc.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txframe.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txkeys.h"
#include "editor/txredraw.h"
#include "foundation/dw.h"
#include "foundation/map.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txtext.h"
#include "tests/support/dib32.h"
#include "tests/support/msgrecorder.h"

namespace {
// Tests what the open edit does on a real window: hit testing, caret, frame growth, scrolling and
// painting. The window procedure and the scroll hook write what the editor sends into two global
// lists, which SetUp empties and the tests then count. The fixture opens the sample form and
// installs the hooks before a test opens an edit by name. Expected numbers are in page units, 15
// to a pixel on these surfaces, unless a test converts them; painting is checked by counting
// pixels in a bitmap of its own.
std::vector<std::pair<WPARAM, RECT>> g_commands;
std::vector<int32_t> g_scrolls;

LRESULT CALLBACK hostProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // The rectangle is copied during the message, since lp is just a pointer to the sender's data.
    if (msg == WM_COMMAND && (wp == kTxCmdFrameGrew || wp == kTxCmdFrameGrewV) && lp)
        g_commands.push_back({wp, *reinterpret_cast<const RECT*>(lp)});
    // The page keys scroll through the window, as in a view whose edit
    // procedure hands WM_VSCROLL to the editor.
    if (msg == WM_VSCROLL && txGetEditObj() && txOnVScroll(w, LOWORD(wp), lp)) return 0;
    return DefWindowProcA(w, msg, wp, lp);
}

HDC pageDC(HWND w) { return dcGetPage(w); }
// The host scrolls as a page view does: the mapping's scroll origin moves.
void scrollV(HWND, int32_t d)
{
    g_scrolls.push_back(d);
    int32_t x = 0, y = 0;
    dcGetScrollOrg(&x, &y);
    // The distance comes in page units, but the origin is kept in device units: a line of 270
    // moves it by 18 pixels. The horizontal origin is put back as it was.
    dcSetScrollOrg(x, y + dcPageToDevCY(d));
}

HWND makeHost()
{
    // The window class lasts as long as the process, so it is registered for the first test and
    // then reused.
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = hostProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TxShowHost";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowA("TxShowHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

class TxShow : public ::testing::Test {
protected:
    GmHandle form = nullptr, page = nullptr;
    HWND host = nullptr;
    void SetUp() override
    {
        g_commands.clear();
        g_scrolls.clear();
        dcSetScrollOrg(0, 0);
        form = qzfOpenForm(nullptr, SAMPLE_DIR "/text.qz", 0, &page);
        ASSERT_NE(nullptr, page);
        host = makeHost();
        ASSERT_NE(nullptr, host);
        // Hooks not named below stay null, so these tests run with a DC and vertical scrolling and
        // nothing else from the host.
        TxHostHooks h = {};
        h.getDC = pageDC;
        h.scrollV = scrollV;
        txSetHostHooks(&h);
    }
    void TearDown() override
    {
        // A test may end with its edit open or closed. An open one is ended while the window and
        // form it uses are still there.
        if (txGetEditObj()) txCloseEdit(host);
        txSetHostHooks(nullptr);
        txSetTraceFlag(false);
        // The scroll origin belongs to the program and not to a window, so a test that scrolled
        // would shift the points of the next.
        dcSetScrollOrg(0, 0);
        DestroyWindow(host);
        frmFree(form);
    }
    GmHandle named(const char* name)
    {
        for (GmHandle h = pgGetFirstObj(page); h; h = GmLock<ObjRec>(h)->next) {
            char n[32];
            obGetName(h, n);
            if (strcmp(n, name) == 0) return h;
        }
        return nullptr;
    }
    void open(const char* name)
    {
        GmHandle obj = named(name);
        ASSERT_NE(nullptr, obj) << name;
        ASSERT_EQ(1, txStartEdit(host, obj, 0, 0));
    }
    // Changes the object in the form, so the flag lasts beyond the edit until it is cleared again.
    void setFormatFlags(const char* name, int32_t flag, bool on)
    {
        GmLock<ObjRec> r(named(name));
        TxFormat* f = txFormatOf(r.get());
        if (on) f->flags |= flag;
        else f->flags &= ~flag;
    }
    // A page point as the packed client point a click carries.
    LPARAM at(int32_t x, int32_t y)
    {
        POINT p = {x, y};
        LPtoDP(txGetEditDCField(), &p, 1);
        return MAKELPARAM(p.x, p.y);
    }
    TxPos hit(int32_t x, int32_t y)
    {
        // The starting values are no valid position, so a hit test that answers 1 without filling
        // it in shows up.
        TxPos p = {nullptr, -1};
        EXPECT_EQ(1, txHitTest(host, at(x, y), &p));
        return p;
    }
};
}  // namespace

TEST_F(TxShow, PointsLandOnLinesAndOffsets)
{
    open("Wrapped");
    RECT f;
    txGetFrameRect(&f);
    GmHandle first = txGetFirstLine(), last = txGetLastLine();
    const int32_t lines = txLineIndex(last) + 1;
    EXPECT_EQ(6, lines);
    GmHandle second = txNextLineRec(first);
    // The first paragraph's last line ends with its hard return.
    GmHandle paraEnd = first;
    while (paraEnd) {
        GmLock<TxLine> l(paraEnd);
        // The count is tested first, because an empty line has no last byte to look at.
        if (l->info.n > 0 && txLineBytes(l.get())[l->info.n - 1] == kTxReturn) break;
        paraEnd = l->next;
    }
    ASSERT_NE(nullptr, paraEnd);
    // The first paragraph takes four of the six lines, which gives one line that ends in a return
    // and others that end by wrapping.
    EXPECT_EQ(3, txLineIndex(paraEnd));
    const int32_t paraEndLen = txLineLen(paraEnd);
    // Above the frame the answer is the text's start and below it the text's end, whatever x is.
    // Right of a wrapped line the offset is its full length, but right of a line ending in a
    // return it is one less, so that the caret stays ahead of the return.
    struct Case {
        const char* what;
        int32_t x, y;
        GmHandle line;
        int32_t offset;
    } cases[] = {
        {"above the frame", f.left + 500, f.top - 300, first, 0},
        {"below the text", f.left + 500, f.bottom + 3000, last, txLineLen(last)},
        {"start of the second line", f.left + 1, txLineTop(second) + 10, second, 0},
        {"right of a line ending its paragraph", f.right - 5, txLineTop(paraEnd) + 10, paraEnd, paraEndLen - 1},
        {"beyond the frame's right edge", f.right + 400, txLineTop(first) + 10, first, txLineLen(first)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TxPos p = hit(c.x, c.y);
        // Line numbers are compared in place of handles, so a failure tells which line was hit.
        EXPECT_EQ(txLineIndex(c.line), txLineIndex(p.line));
        EXPECT_EQ(c.offset, p.offset);
    }
}

TEST_F(TxShow, LeftOfARightAlignedLineLandsAfterItsOpeningCodes)
{
    open("Right");
    RECT f;
    txGetFrameRect(&f);
    GmHandle line = txGetFirstLine();
    const TxPos p = hit(f.left + 10, txLineTop(line) + 10);
    EXPECT_EQ(line, p.line);
    // The codes that open the paragraph have to stay ahead of typed text, so the leftmost place
    // for the caret is just after them.
    EXPECT_EQ(txParaCodesLen(line), p.offset);
    // The line starts where its right alignment puts it.
    EXPECT_EQ(f.right - txLineWidth(line), txLineStart(line));
}

TEST_F(TxShow, CaretIsTwoPixelsAcrossAndTracedOncePerPlacement)
{
    open("Wrapped");
    dwOpen(nullptr, nullptr);
    // Switched on before the caret is first shown, as that placement is one of the two counted
    // below.
    txSetTraceFlag(true);
    txShowEditCaret(host);
    EXPECT_TRUE(txGetCaretExists());
    EXPECT_EQ(2, txGetCaretWidth());
    const int32_t normal = txGetCaretHeight();
    EXPECT_EQ(255, normal);
    const TxPos third = {txGetFirstLine(), 3};
    txSetCaretAt(&third);
    txPlaceCaret(host);
    GmHandle text = dwGetText(dwGetDataWindow());
    std::string traced;
    {
        // The block ends the lock before gmFree gets the handle.
        GmLock<char> t(text);
        if (t) traced = t.get();
    }
    gmFree(text);
    dwClose();
    size_t n = 0;
    for (size_t at = traced.find("Set Caret Position = ( "); at != std::string::npos;
         at = traced.find("Set Caret Position = ( ", at + 1))
        ++n;
    // One placement comes from txShowEditCaret and one from txPlaceCaret. Setting the position in
    // between writes no trace of its own.
    EXPECT_EQ(2u, n) << traced;

    // Superscript text: two thirds of the height.
    {
        // The caret's size follows the format at its place, so changing the line's starting format
        // is enough. The lock is gone before the caret is placed again.
        GmLock<TxLine> l(txGetFirstLine());
        l->start.superscript = 1;
    }
    txPlaceCaret(host);
    // 255 * 2 / 3 is 170 in whole numbers; subscript below gives the same height.
    EXPECT_EQ(normal * 2 / 3, txGetCaretHeight());
    EXPECT_EQ(170, txGetCaretHeight());
    {
        GmLock<TxLine> l(txGetFirstLine());
        l->start.superscript = 0;
        l->start.subscript = 1;
    }
    txPlaceCaret(host);
    EXPECT_EQ(170, txGetCaretHeight());
}

TEST_F(TxShow, VerticalCaretIsTwoPixelsHighAndTextHeightWide)
{
    open("Vertical");
    txShowEditCaret(host);
    // The two sizes change places in vertical text: the thin side is now the height, and the
    // text's height becomes the width.
    EXPECT_EQ(2, txGetCaretHeight());
    EXPECT_EQ(285, txGetCaretWidth());
}

TEST_F(TxShow, ZeroHeightLineGetsTheFontsCaret)
{
    open("Growing");
    {
        GmLock<TxLine> l(txGetCaretLine());
        // A line without a height would give a caret that cannot be seen, so the font's height,
        // 255, has to be used for it.
        l->info.H = 0;
    }
    txShowEditCaret(host);
    EXPECT_EQ(255, txGetCaretHeight());
}

TEST_F(TxShow, FocusDestroysTheCaretAndMakesItAgainInPlace)
{
    open("Wrapped");
    txShowEditCaret(host);
    int32_t x0, y0;
    txGetCaretXY(&x0, &y0);
    // Losing the focus destroys the caret but not the position in the edit, from which it is made
    // again at the same point.
    txOnKillFocus(host);
    EXPECT_FALSE(txGetCaretExists());
    txOnSetFocus(host);
    EXPECT_TRUE(txGetCaretExists());
    int32_t x1, y1;
    txGetCaretXY(&x1, &y1);
    EXPECT_EQ(x0, x1);
    EXPECT_EQ(y0, y1);
}

TEST_F(TxShow, TextOutgrowingItsFrameGrowsIt)
{
    open("Growing");
    RECT before;
    txGetFrameRect(&before);
    // Noted before any line is added, so that the later check knows from which line on the text
    // has changed.
    txNoteLineGeom(txGetFirstLine());
    TxFmtState st;
    txGetFmtState(&st, kTxFmtBase);
    txBuildLines("\rtwo\rthree\r", txGetLastLine(), &st);
    txCheckGrowth(host);
    ASSERT_EQ(1u, g_commands.size());
    EXPECT_EQ(static_cast<WPARAM>(702), g_commands[0].first);
    const RECT r = g_commands[0].second;
    EXPECT_EQ(before.top, r.top);
    EXPECT_EQ(before.left, r.left);
    // The frame grows downward only: top and left stay, and the bottom is the top plus the heights
    // of all lines.
    EXPECT_EQ(before.top + txLinesHeight(txGetFirstLine()), r.bottom);
    RECT now;
    txGetFrameRect(&now);
    // The edit's own frame has to agree with the rectangle the host was sent.
    EXPECT_EQ(r.bottom, now.bottom);
    // The lines from the noted one are dirty.
    int32_t first, last;
    txGetDirty(&first, &last, nullptr);
    EXPECT_EQ(0, first);
}

TEST_F(TxShow, GrowthStopsAtTheLimitWithItsWarning)
{
    struct Case {
        const char* name;
        bool vertical;
        // A need of exactly 28800 already warns. A need of 30000 is cut to the limit, so both
        // frames end up 28800 in size and the host is still told of the growth.
        int32_t need;
        const char* text;
        WPARAM command;
    } cases[] = {
        {"Growing", false, 28800, "Text height too large.  The text may not be properly drawn", 702},
        {"Vertical", true, 30000, "Text width exceeds limit", 2221},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_commands.clear();
        // A new recorder for each case, so the count of one box is that case's own.
        MsgRecorder rec;
        open(c.name);
        RECT f;
        txGetFrameRect(&f);
        const int r = c.vertical ? txGrowFrameWidth(host, c.need) : txGrowFrameHeight(host, c.need);
        EXPECT_EQ(1, r);
        ASSERT_EQ(1u, rec.count());
        EXPECT_EQ(c.text, rec.boxes()[0].text);
        ASSERT_EQ(1u, g_commands.size());
        EXPECT_EQ(c.command, g_commands[0].first);
        txGetFrameRect(&f);
        EXPECT_EQ(28800, c.vertical ? f.right - f.left : f.bottom - f.top);
        txCloseEdit(host);
    }
}

TEST_F(TxShow, FramesThatDoNotGrowStayAsTheyAre)
{
    // Either flag alone is enough to keep the frame fixed, so each is tried without the other.
    for (int32_t flag : {0x2, 0x4000}) {
        SCOPED_TRACE(flag);
        g_commands.clear();
        GmHandle obj = named("Growing");
        {
            GmLock<ObjRec> r(obj);
            txFormatOf(r.get())->flags |= flag;
        }
        open("Growing");
        RECT before, after;
        txGetFrameRect(&before);
        EXPECT_EQ(0, txGrowFrameHeight(host, 5000));
        // Even the frame's present rectangle is turned down, and no command reaches the host.
        EXPECT_EQ(0, txApplyFrameRect(host, &before));
        txGetFrameRect(&after);
        EXPECT_EQ(before.bottom, after.bottom);
        EXPECT_TRUE(g_commands.empty());
        txCloseEdit(host);
        GmLock<ObjRec> r(obj);
        // Cleared after the edit has ended, so the second round sees its own flag alone.
        txFormatOf(r.get())->flags &= ~flag;
    }
}

TEST_F(TxShow, LineDownAtTheEndScrollsByTheLastLinesHeight)
{
    open("Wrapped");
    txLineDown(host);
    ASSERT_EQ(1u, g_scrolls.size());
    // The window already shows the whole text, so there is no next line to take the step from and
    // the last line's height serves.
    EXPECT_EQ(txLineHeight(txGetLastLine()), g_scrolls[0]);
    EXPECT_EQ(270, g_scrolls[0]);
}

TEST_F(TxShow, DirtyBookkeepingWithoutMemoryRepaintsTheWholeEdit)
{
    MsgRecorder rec;
    open("Wrapped");
    UpdateWindow(host);
    // Empties the update region, so what is found in it later comes from txRedrawChanged.
    ValidateRect(host, nullptr);
    txResetRedraw();
    // The failure covers just the call that notes the change and is switched off before the
    // redraw, which must then make up for the lost note by repainting everything.
    gmFailAfter(1);
    txAddDirtyScope(kTxScopeCaretLine);
    gmFailAfter(0);
    txRedrawChanged(host);
    RECT upd;
    ASSERT_TRUE(GetUpdateRect(host, &upd, FALSE));
    RECT edit;
    txGetEditRect(host, &edit);
    // The update rectangle is in pixels and the edit's in page units, so the corners are
    // converted. The comparisons allow a larger area but not a smaller one.
    POINT corners[2] = {{edit.left, edit.top}, {edit.right, edit.bottom}};
    LPtoDP(txGetEditDCField(), corners, 2);
    EXPECT_LE(upd.left, corners[0].x);
    EXPECT_LE(upd.top, corners[0].y);
    EXPECT_GE(upd.right, corners[1].x);
    EXPECT_GE(upd.bottom, corners[1].y);
}

TEST_F(TxShow, WithoutAnEditEveryCallAnswersNothing)
{
    TxPos p = {nullptr, 7};
    EXPECT_EQ(0, txHitTest(host, 0, &p));
    EXPECT_EQ(nullptr, p.line);
    EXPECT_EQ(0, txPlaceCaret(host));
    EXPECT_EQ(0, txScrollToCaret(host));
    EXPECT_EQ(0, txGrowFrameHeight(host, 500));
    EXPECT_EQ(0, txGrowFrameWidth(host, 500));
    RECT r = {0, 0, 10, 10};
    EXPECT_EQ(0, txApplyFrameRect(host, &r));
    txShowEditCaret(host);
    EXPECT_FALSE(txGetCaretExists());
    txLineDown(host);
    EXPECT_TRUE(g_scrolls.empty());
    HDC dc = GetDC(host);
    // One pixel is read before and after painting; without an edit the paint call must not touch
    // the window.
    const COLORREF before = GetPixel(dc, 5, 5);
    txPaintEdit(host, dc, nullptr);
    EXPECT_EQ(before, GetPixel(dc, 5, 5));
    ReleaseDC(host, dc);
}

TEST_F(TxShow, PaintingWithoutADcDrawsNothingAndLeaksNothing)
{
    open("Wrapped");
    // Painted once ahead of the counts, so anything set up on first use is not taken for a leak.
    txPaintEdit(host, nullptr, nullptr);
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const int32_t blocks = gmLiveBlocks();
    for (int i = 0; i < 5; ++i) txPaintEdit(host, nullptr, nullptr);
    EXPECT_EQ(gdi, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    EXPECT_EQ(blocks, gmLiveBlocks());
}

TEST_F(TxShow, CaretOffsetsAbsoluteAndInTheLine)
{
    open("Wrapped");
    GmHandle first = txGetFirstLine(), second = txNextLineRec(first);
    const int32_t n1 = txLineLen(first);
    // Two past the first line's length is offset 2 of the second line, since the count runs on
    // from line to line.
    txSetCaretByOffset(n1 + 2);
    EXPECT_EQ(second, txGetCaretLine());
    EXPECT_EQ(2, txGetCaretOffset());
    EXPECT_EQ(n1 + 2, txGetCaretAbs());
    EXPECT_EQ(5, txSetCaretOffset(5));
    // An offset past the end is cut to the line's length, and the answer is the offset really set.
    EXPECT_EQ(txLineLen(second), txSetCaretOffset(9999));
    txSetCaretLine(first);
    EXPECT_EQ(0, txSetCaretOffset(0));
    EXPECT_TRUE(txIsCaretAtTextStart());
    EXPECT_EQ(1, txCaretNextChar());
    EXPECT_EQ(0, txCaretPrevChar());
}

TEST_F(TxShow, LinesBeyondTheCoordinateLimitAreNotDrawn)
{
    // The wrapped paragraph's six lines, 270 high with their baselines 225
    // below their tops, moved so that the limit falls between the first
    // line and the others, once at the bottom and once at the top.
    const struct {
        int32_t top;
        bool firstDrawn, othersDrawn;
    } cases[] = {{28800 - 225 - 10, true, false}, {-28800 - 225 - 10, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        open("Wrapped");
        // Six lines of 270 make the height of 1620.
        const RECT frame = {4320, c.top, 7320, c.top + 1620};
        txSetFrameRect(&frame);
        // Confirms that moving the frame moved the lines with it, without which the drawing below
        // would prove nothing.
        EXPECT_EQ(c.top + 270, txLineTop(txNextLineRec(txGetFirstLine())));
        // The frame's corner 150 page units (10 pixels) inside the bitmap.
        Dib32 d(220, 130, 0xFFFFFF);
        dcPrepareOrg(d.dc, frame.left - 150, frame.top - 150);
        // txDrawLines is called directly here, so the test itself sets the DC to draw from the
        // baseline and without a background.
        SetTextAlign(d.dc, TA_BASELINE | TA_LEFT);
        SetBkMode(d.dc, TRANSPARENT);
        txDrawLines(d.dc, txGetFirstLine(), txGetLastLine());
        int first = 0, others = 0;
        for (int y = 0; y < d.h; ++y)
            for (int x = 0; x < d.w; ++x)
                if (d.at(x, y) != 0xFFFFFF) ++(y < 10 + 18 ? first : others);
        EXPECT_EQ(c.firstDrawn, first > 0) << first;
        EXPECT_EQ(c.othersDrawn, others > 0) << others;
        txCloseEdit(host);
    }
}

TEST_F(TxShow, ClippedTextPaintsNothingOutsideItsRectangle)
{
    // The wrapped paragraph's lines, laid out 3000 wide, painted after its
    // frame was made 1500 wide: they run past its right edge unless the
    // text is clipped to its frame.
    for (bool clip : {true, false}) {
        SCOPED_TRACE(clip);
        setFormatFlags("Wrapped", 0x2000, clip);
        open("Wrapped");
        const PageRect narrow = {4320, 720, 5820, 2340};
        // The object is narrowed after the edit has laid out its lines, so they keep their width
        // and run over the new edge.
        obSetRect(named("Wrapped"), &narrow);
        Dib32 d(700, 200, 0xFFFFFF);
        dcPreparePage(d.dc);
        txPaintEdit(host, d.dc, nullptr);
        RECT text;
        txGetEditTextRect(&text);
        EXPECT_EQ(5820, text.right);
        POINT box[2] = {{text.left, text.top}, {text.right, text.bottom}};
        LPtoDP(d.dc, box, 2);
        int inside = 0, outside = 0;
        for (int y = 0; y < d.h; ++y)
            for (int x = 0; x < d.w; ++x) {
                if (d.at(x, y) == 0xFFFFFF) continue;
                // The right and bottom edges belong to the outside, as Windows rectangles do not
                // include them.
                if (x >= box[0].x && x < box[1].x && y >= box[0].y && y < box[1].y) ++inside;
                else ++outside;
            }
        // Without this a paint that drew nothing at all would pass as perfectly clipped.
        EXPECT_GT(inside, 0);
        // Checked both ways: unclipped text has to leave marks outside, which shows that the lines
        // really are too long for the frame.
        EXPECT_EQ(clip, outside == 0) << outside;
        txCloseEdit(host);
        setFormatFlags("Wrapped", 0x2000, false);
    }
}

TEST_F(TxShow, PageDownKeepsTheCaretsPointOnTheScreen)
{
    // The window shows page units 0 to 1530 down: the wrapped paragraph's
    // first three lines (tops 720, 990, 1260).
    SetWindowPos(host, nullptr, 0, 0, 700, 102, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    open("Wrapped");
    txShowEditCaret(host);
    // The second line spans 990 to 1260. After a scroll of 1260 the same place on the screen lies
    // at 2250 and more, within the last line, 2070 to 2340.
    txSetCaret(txNextLineRec(txGetFirstLine()), 4);
    txPlaceCaret(host);
    POINT before;
    GetCaretPos(&before);
    txOnKey(host, WM_KEYDOWN, VK_NEXT, 0);
    // The last whole line's top comes to the window's top; the caret goes
    // to the text now under its point: the last line, at about its place
    // along the line.
    ASSERT_EQ(1u, g_scrolls.size());
    EXPECT_EQ(1260, g_scrolls[0]);
    EXPECT_EQ(txGetLastLine(), txGetCaretLine());
    POINT after;
    GetCaretPos(&after);
    // The caret's height is in page units, while GetCaretPos answers in pixels.
    const int height = dcPageToDevCY(txGetCaretHeight());
    // This and the next check ask that the new caret covers the row where the old one began, with
    // a pixel allowed for rounding.
    EXPECT_LE(after.y, before.y + 1);
    EXPECT_GT(after.y + height, before.y + 1);
    // The caret can stand only between characters, so it comes near the old x but need not meet it
    // exactly.
    EXPECT_NEAR(before.x, after.x, 4);
}
