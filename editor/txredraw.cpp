// Drawing the open edit and the bookkeeping of what an edit changed.
#include "editor/txredraw.h"
#include "editor/txcaret.h"
#include "editor/txeditdc.h"
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "editor/txeditpos.h"
#include "editor/txframe.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txsel.h"
#include "foundation/drw.h"
#include "foundation/map.h"
#include "foundation/txt.h"
#include "richtext/txdraw.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txpaint.h"
#include <algorithm>
#include <string>

namespace {
// The bound is inclusive and applies to the baseline, or to x in a vertical edit: a line at 28800
// gets draw as true, one at 28801 gets false. txDrawLines still passes such lines to txDrawLine
// and steps over them.
const int32_t kTextLimit = 28800;

// What changed since the last redraw. It lives in a block of its own from
// the first note to the next reset; when that block cannot be had, the next
// redraw repaints the whole edit instead.
struct Dirty {
    int32_t first;       // line indexes; -1 none (a last of -1 after a first: to the end)
    int32_t last;
    RECT rect;           // empty when left == right or top == bottom
    // The first txNoteLineGeom after a reset fills the index, extent and rectangle together, and
    // txCheckGrowth reads them back after the change.
    int32_t notedIndex;  // -1 none
    int32_t notedExtent; // -1 none
    RECT noted;
};

GmHandle g_block;
// Set when the record cannot be allocated and cleared only by txResetRedraw. While it is set
// g_block is null, so every note is dropped and repaintWhole takes over.
bool g_whole;

bool isEmpty(const RECT& r) { return r.left == r.right || r.top == r.bottom; }

// The record, made on first use; none (and the whole edit marked for
// repaint) without memory.
GmHandle dirtyBlock()
{
    // With g_whole set the allocation is not tried again: a record begun halfway would lack the
    // changes noted before it.
    if (g_block || g_whole) return g_block;
    g_block = gmReAlloc(nullptr, sizeof(Dirty));
    if (!g_block) {
        g_whole = true;
        return nullptr;
    }
    GmLock<Dirty> d(g_block);
    d->first = d->last = -1;
    d->rect = RECT{0, 0, 0, 0};
    d->notedIndex = d->notedExtent = -1;
    d->noted = RECT{0, 0, 0, 0};
    return g_block;
}

void unite(RECT* into, const RECT& r)
{
    // Empty rectangles are kept out of the union, because min and max would pull in their corner:
    // {0,0,0,0} with {100,200,300,250} must give the second one, not {0,0,300,250}.
    if (isEmpty(r)) return;
    if (isEmpty(*into)) {
        *into = r;
        return;
    }
    into->left = std::min(into->left, r.left);
    into->top = std::min(into->top, r.top);
    into->right = std::max(into->right, r.right);
    into->bottom = std::max(into->bottom, r.bottom);
}

PageRect pageRect(const RECT& r) { return PageRect{r.left, r.top, r.right, r.bottom}; }

// The paragraph around a line: from the line after the previous hard
// return to the next line ending with one.
bool endsPara(GmHandle line)
{
    // An empty line has no last byte to look at and so does not end a paragraph; n is tested
    // before it is used as an index.
    GmLock<TxLine> l(line);
    return l && l->info.n > 0 && txLineBytes(l.get())[l->info.n - 1] == kTxReturn;
}

GmHandle redrawParaStart(GmHandle line)
{
    // Steps back until the line before ends with a hard return or there is none, so the first line
    // of the text is its own start.
    for (GmHandle p = txPrevLineRec(line); p && !endsPara(p); p = txPrevLineRec(p)) line = p;
    return line;
}

GmHandle paraEnd(GmHandle line)
{
    while (line && !endsPara(line) && txNextLineRec(line)) line = txNextLineRec(line);
    return line;
}

// The dirty line range as lines (none when nothing is dirty).
bool dirtyLines(GmHandle* from, GmHandle* to)
{
    *from = *to = nullptr;
    // The range is kept as indexes and turned into handles only here, since a reflow between the
    // note and the redraw may have freed or replaced lines.
    GmLock<Dirty> d(g_block);
    if (!d || d->first < 0) return false;
    *from = txLineAt(d->first);
    *to = d->last >= 0 ? txLineAt(d->last) : txGetLastLine();
    if (!*from) return false;
    // When the text became shorter and no line has the noted last index, the range runs to the
    // present last line.
    if (!*to) *to = txGetLastLine();
    return true;
}

// Adds the place where the dirty lines stand now. The rectangles added before the change cover
// where they stood, so the union takes in both the old and the new position.
void addDirtyLinesRect()
{
    GmHandle from, to;
    if (!dirtyLines(&from, &to)) return;
    RECT r;
    txGetRangeLinesRect(from, to, &r);
    txAddDirtyRect(&r);
}

RECT dirtyRect()
{
    GmLock<Dirty> d(g_block);
    return d ? d->rect : RECT{0, 0, 0, 0};
}

// The whole edit repainted when the bookkeeping could not be kept.
bool repaintWhole(HWND window)
{
    // A true answer means the edit has been invalidated and the record reset, so the caller has
    // nothing left to draw.
    if (!g_whole) return false;
    txInvalidateEdit(window, true);
    txResetRedraw();
    return true;
}

// The edit's DC set up for the text object's drawing while the guard lives.
class TextDraw {
public:
    explicit TextDraw(HDC dc) : dc_(dc)
    {
        GmHandle obj = txGetEditObj();
        // When this fails, for want of a DC, an edit object or a successful begin, ok_ stays false
        // and the destructor restores nothing.
        ok_ = dc_ && obj && txBeginDrawObj(dc_, obj, &inner_, &save_);
        if (ok_) oldBk_ = SetBkMode(dc_, TRANSPARENT);
    }
    ~TextDraw()
    {
        if (!ok_) return;
        // Undone in the reverse order of the constructor: the background mode was changed after
        // txBeginDrawObj, so it goes back before txEndDraw.
        SetBkMode(dc_, oldBk_);
        txEndDraw(dc_, &save_);
    }
    TextDraw(const TextDraw&) = delete;
    TextDraw& operator=(const TextDraw&) = delete;
    bool ok() const { return ok_; }

private:
    HDC dc_;
    bool ok_ = false;
    int oldBk_ = 0;
    PageRect inner_ = {};
    TxDrawSave save_ = {};
};

// The window's mapping current while the guard lives.
class WindowMapping {
public:
    explicit WindowMapping(HWND window)
    {
        // The push comes before the select, so the pop in the destructor brings back the mapping
        // that was current earlier. Callers create the guard before they ask dcPixelHeight, so the
        // pixel size and the invalidation use the same mapping.
        dcPushMapping();
        txHostSelectMapping(window);
    }
    ~WindowMapping() { dcPopMapping(); }
    WindowMapping(const WindowMapping&) = delete;
    WindowMapping& operator=(const WindowMapping&) = delete;
};

void drawDecor(HDC dc)
{
    if (GmHandle obj = txGetEditObj()) txDrawFrameDecor(dc, obj);
}

// A copy of what drawing needs from a line, so the line's block is not kept locked while
// txDrawLines calls the measuring and drawing code.
struct LineView {
    std::string bytes;
    TxFmtState start;
    int32_t W = 0, H = 0, BLO = 0;
};

bool viewOf(GmHandle line, LineView* out)
{
    GmLock<TxLine> l(line);
    if (!l) return false;
    // A negative count would turn into a huge size_t, so it is cut to 0 and gives an empty string.
    out->bytes.assign(txLineBytes(l.get()), static_cast<size_t>(std::max<int16_t>(0, l->info.n)));
    out->start = l->start;
    out->W = l->info.W;
    out->H = l->info.H;
    out->BLO = l->info.nBLO;
    return true;
}
}  // namespace

// ---- bookkeeping ----

void txResetRedraw()
{
    // Clearing both the record and g_whole starts a new round: the next note may try the
    // allocation again.
    gmFree(g_block);
    g_block = nullptr;
    g_whole = false;
}

void txGetDirty(int32_t* first, int32_t* last, RECT* rect)
{
    // Each output may be null. Without a record the answer is -1, -1 and an empty rectangle, which
    // is also what comes back while g_whole is set.
    GmLock<Dirty> d(g_block);
    if (first) *first = d ? d->first : -1;
    if (last) *last = d ? d->last : -1;
    if (rect) *rect = d ? d->rect : RECT{0, 0, 0, 0};
}

void txNoteLineGeom(GmHandle line)
{
    // Must run before the lines change: the extent measured here is what txCheckGrowth compares
    // with the extent afterwards.
    if (!txGetEditObj() || !dirtyBlock()) return;
    int32_t noted;
    {
        GmLock<Dirty> d(g_block);
        noted = d->notedIndex;
    }
    RECT r;
    txGetFrameRect(&r);
    const RECT frame = r;
    int32_t index = std::max(0, txLineIndex(line));
    int32_t extent;
    if (!txIsVerticalEdit()) {
        if (txIsTopAnchored()) {
            r.top = line ? txLineTop(line) : frame.top;
            extent = txLinesHeight(line ? line : txGetFirstLine());
        } else {
            // Text that is not anchored at the top shifts as a whole when its height changes, so
            // the geometry is noted from the first line whichever line was passed.
            index = 0;
            extent = txLinesHeight(txGetFirstLine());
            TxFmtState base;
            txGetFmtState(&base, kTxFmtBase);
            // For a frame from 1000 to 3000 and an extent of 600, the case of 8 puts the top at
            // (1000 + 3000 - 600) / 2 = 1700, and the other case at 3000 - 600 = 2400.
            if ((base.align & 0x1C) == 8) r.top = (frame.top + frame.bottom - extent) / 2;
            else r.top = frame.bottom - extent;
        }
        r.bottom = r.top + extent;
    } else {
        TxFmtState base;
        txGetFmtState(&base, kTxFmtBase);
        if ((base.align & 0x3) == 2 || txIsStartAnchoredV()) {
            txGetLinesRect(line, &r);
        } else {
            index = 0;
            txGetLinesRect(txGetFirstLine(), &r);
        }
        extent = r.right - r.left;
    }
    GmLock<Dirty> d(g_block);
    if (noted < 0) {
        d->notedIndex = index;
        d->notedExtent = extent;
        d->noted = r;
        return;
    }
    d->notedIndex = std::min(d->notedIndex, std::max(0, txLineIndex(line)));
    RECT lines;
    txGetLinesRect(line, &lines);
    unite(&d->noted, lines);
}

void txBeginChange()
{
    TxPos a, b;
    // The selected lines' rectangle is taken now because the change may remove or move those
    // lines. With only a caret, just the geometry is noted.
    if (txGetSelection(&a, &b)) {
        txNoteLineGeom(a.line);
        RECT r;
        txGetRangeLinesRect(a.line, b.line, &r);
        txAddDirtyRect(&r);
    } else {
        txNoteLineGeom(txGetCaretLine());
    }
}

void txAddDirtyRect(const RECT* r)
{
    RECT add;
    if (r) add = *r;
    else txGetFrameRect(&add);
    // If the record cannot be made, dirtyBlock has set g_whole, and the rectangle is not needed
    // because the whole edit will be repainted.
    if (!dirtyBlock()) return;
    GmLock<Dirty> d(g_block);
    unite(&d->rect, add);
}

int32_t txAddDirtyLines(GmHandle from, GmHandle to)
{
    if (!dirtyBlock()) return -1;
    const int32_t a = txLineIndex(from);
    const int32_t b = to ? txLineIndex(to) : -1;
    GmLock<Dirty> d(g_block);
    // A line that is not in the text leaves the range as it was and answers the present first
    // index, which may be -1.
    if (a < 0) return d->first;
    if (d->first < 0) {
        d->first = a;
        d->last = b;
    } else {
        d->first = std::min(d->first, a);
        // An open end wins over any index: 3 to 5 joined with 7 to the end gives 3 and -1, while 3
        // to 5 joined with 4 to 9 gives 3 to 9.
        d->last = (d->last < 0 || b < 0) ? -1 : std::max(d->last, b);
    }
    // A range given backwards shrinks to its first line: from 6 to 4 is kept as 6 to 6.
    if (d->last >= 0 && d->last < d->first) d->last = d->first;
    return d->first;
}

void txAddDirtyScope(int scope)
{
    GmHandle caret = txGetCaretLine();
    if (!caret) return;
    GmHandle from = nullptr, to = nullptr;
    switch (scope) {
    case kTxScopeCaretLine: from = to = caret; break;
    case kTxScopeToParaEnd: from = caret; to = paraEnd(caret); break;
    case kTxScopePara: from = redrawParaStart(caret); to = paraEnd(caret); break;
    case kTxScopeToEnd: from = caret; to = txGetLastLine(); break;
    case kTxScopeParaToEnd: from = redrawParaStart(caret); to = txGetLastLine(); break;
    case kTxScopeAll:
        from = txGetFirstLine();
        to = txGetLastLine();
        // The lines may cover less than the frame, so the frame is added on its own; the rectangle
        // of the lines follows below as for the other scopes.
        txAddDirtyRect(nullptr);
        break;
    default: return;
    }
    txAddDirtyLines(from, to);
    RECT r;
    txGetRangeLinesRect(from, to, &r);
    txAddDirtyRect(&r);
}

void txAddLinesRect(GmHandle line)
{
    RECT r;
    txGetLinesRect(line, &r);
    txAddDirtyRect(&r);
}

// ---- redraw ----

void txInvalidateLines(HWND window, GmHandle from, GmHandle to)
{
    if (!window || !txGetEditObj()) return;
    RECT r;
    txGetRangeLinesRect(from, to, &r);
    WindowMapping map(window);
    // Widens the bottom to take in a partly covered pixel row: with a pixel 15 units high, 14
    // units are added.
    r.bottom += dcPixelHeight() - 1;
    const PageRect p = pageRect(r);
    wndInvalidatePage(window, &p, 1);
}

void txGetEditRect(HWND, RECT* out)
{
    if (!out) return;
    // The frame united with the rectangle of the text, so text that reaches past the frame is
    // covered too. The window plays no part.
    txGetFrameRect(out);
    RECT text;
    txGetEditTextRect(&text);
    unite(out, text);
}

void txInvalidateEdit(HWND window, bool erase)
{
    if (!window || !txGetEditObj()) return;
    RECT r;
    txGetEditRect(window, &r);
    WindowMapping map(window);
    r.bottom += dcPixelHeight() - 1;
    const PageRect p = pageRect(r);
    wndInvalidatePage(window, &p, erase ? 1 : 0);
}

void txCheckGrowth(HWND window)
{
    // Without a record there is no earlier extent to compare, so neither the marking nor the
    // growing takes place.
    if (!txGetEditObj() || !g_block) return;
    int32_t index, extent;
    RECT noted;
    {
        GmLock<Dirty> d(g_block);
        index = d->notedIndex;
        extent = d->notedExtent;
        noted = d->noted;
    }
    if (index < 0) return;
    GmHandle line = txLineAt(index);
    const int32_t now = txLinesHeight(line);
    if (now != extent) {
        txAddDirtyRect(&noted);
        txAddDirtyLines(line ? line : txGetLastLine(), nullptr);
    }
    RECT frame;
    txGetFrameRect(&frame);
    const int32_t total = txLinesHeight(txGetFirstLine());
    if (!txIsVerticalEdit()) {
        // Lines stack downwards in a horizontal edit, so their total height is held against the
        // bottom of the frame; in a vertical edit they stack sideways and the same total is held
        // against its width.
        if (txGetTextTop() + total > frame.bottom) txGrowFrameHeight(window, total);
    } else if (total > frame.right - frame.left) {
        txGrowFrameWidth(window, total);
    }
}

void txFlushDirty(HWND window)
{
    if (!txGetEditObj()) return;
    // The growth check comes first because it can add to the dirty lines and rectangle that are
    // read below.
    txCheckGrowth(window);
    if (repaintWhole(window)) return;
    addDirtyLinesRect();
    const RECT r = dirtyRect();
    if (!isEmpty(r) && window) {
        WindowMapping map(window);
        const PageRect p = pageRect(r);
        wndInvalidatePage(window, &p, 1);
    }
    txResetRedraw();
}

void txRedrawChanged(HWND window)
{
    if (!txGetEditObj()) return;
    // A table edit is not drawn in place: its dirty area is invalidated and left to the next
    // paint.
    if (window && txHostIsTableEdit(window)) {
        txFlushDirty(window);
        return;
    }
    txCheckGrowth(window);
    if (repaintWhole(window)) return;
    GmHandle from, to;
    const bool lines = dirtyLines(&from, &to);
    const RECT before = dirtyRect();
    if (!lines && isEmpty(before)) {
        txResetRedraw();
        return;
    }
    addDirtyLinesRect();
    const RECT r = dirtyRect();
    HDC dc = txGetEditDC();
    // The caret is hidden before anything is drawn in place, since drawing over a visible caret
    // would leave traces of it on the screen.
    txHideCaret(window);
    if (dc) {
        TextDraw setup(dc);
        txEraseRect(dc, &r);
        drawDecor(dc);
        GmHandle caret = txGetCaretLine();
        const int32_t ci = txLineIndex(caret);
        int32_t a = lines ? txLineIndex(from) : ci, b = lines ? txLineIndex(to) : ci;
        if (ci >= 0) {
            a = a < 0 ? ci : std::min(a, ci);
            b = std::max(b, ci);
        }
        if (a >= 0) txDrawLines(dc, txLineAt(a), txLineAt(b));
    }
    txShowCaret(window);
    txResetRedraw();
}

void txRedrawLines(HWND window)
{
    if (!txGetEditObj()) return;
    if (window && txHostIsTableEdit(window)) {
        txFlushDirty(window);
        return;
    }
    // This path neither checks for growth nor erases; it draws the dirty lines over what is there,
    // and the reset then drops the dirty rectangle.
    if (repaintWhole(window)) return;
    // The key-up redraw draws the first line as well when it is dirty, as
    // the other redraw paths do: a key that changed only the first line
    // would otherwise leave it drawn as it was.
    GmHandle from, to;
    if (dirtyLines(&from, &to) && txLineIndex(from) <= txLineIndex(to)) {
        HDC dc = txGetEditDC();
        if (dc) {
            txHideCaret(window);
            {
                TextDraw setup(dc);
                txDrawLines(dc, from, to);
            }
            txShowCaret(window);
        }
    }
    txResetRedraw();
}

void txRepaintChanged(HWND window)
{
    if (!txGetEditObj()) return;
    // For a window with a saved edit state the mapping and the DC must be set up here before
    // anything is measured; the pop at the end matches this push on every path.
    const bool parked = window && txHostGetEditSave(window) != nullptr;
    if (parked) {
        dcPushMapping();
        txHostSelectMapping(window);
        txPrepareEditDC(window);
    }
    txCheckGrowth(window);
    if (!repaintWhole(window)) {
        GmHandle from, to;
        const bool lines = dirtyLines(&from, &to);
        addDirtyLinesRect();
        const RECT r = dirtyRect();
        if (window && txHostIsTableEdit(window)) {
            if (!isEmpty(r)) {
                WindowMapping map(window);
                const PageRect p = pageRect(r);
                wndInvalidatePage(window, &p, 1);
            }
        } else if (HDC dc = txGetEditDC()) {
            txHideCaret(window);
            {
                TextDraw setup(dc);
                const bool erased = !isEmpty(r);
                if (erased) txEraseRect(dc, &r);
                drawDecor(dc);
                if (lines) {
                    if (from == to && from == txGetCaretLine()) txDrawCaretLine(dc);
                    else txDrawLines(dc, from, to);
                }
                // Inverting a second time would take the highlight off, so the selection is
                // inverted only after an erase has removed the earlier one.
                if (erased) txInvertSel(window, dc);
            }
            txShowCaret(window);
        }
        txResetRedraw();
    }
    if (parked) dcPopMapping();
}

// ---- drawing ----

void txEraseRect(HDC dc, const RECT* r)
{
    // An edit without a background brush is not erased at all.
    HBRUSH brush = txGetBkBrush();
    if (!dc || !r || !brush) return;
    PageRect p = pageRect(*r);
    p.bottom += dcPixelHeight() - 1;
    drwFillRect(dc, &p, brush);
}

void txDrawLines(HDC dc, GmHandle from, GmHandle to)
{
    if (!dc || !from || !txGetEditObj()) return;
    LineView v;
    if (!viewOf(from, &v)) return;
    RECT fr;
    txGetFrameRect(&fr);
    const PageRect frame = pageRect(fr);
    const bool vertical = txIsVerticalEdit(), rtl = txIsRtlEdit();
    TxTabsLock tabs;
    // Pairs with txEndRuns after the loop, so the loop is left by break and never by return.
    txBeginRuns(dc, &v.start);
    int32_t top = vertical ? 0 : txLineTop(from);
    int32_t right = vertical ? txLineRight(from) : 0;
    for (GmHandle h = from; h; h = txNextLineRec(h)) {
        if (!viewOf(h, &v)) break;
        TxFmtState st = v.start;
        int32_t lead = 0;
        // Codes at the head of a line change its format before any text shows. They are applied to
        // st first, because the font and the alignment below come from st, and are then left out
        // of the body.
        txApplyLeadCodes(v.bytes.c_str(), &st, &lead);
        // Keeps the body's length from going negative when the codes are counted past the end of
        // the line.
        lead = std::min<int32_t>(lead, static_cast<int32_t>(v.bytes.size()));
        txReselectFont(dc, &st);
        const char* body = v.bytes.c_str() + lead;
        const int32_t n = static_cast<int32_t>(v.bytes.size()) - lead;
        if (!vertical) {
            const int32_t x = txtAlignX(&frame, v.W, static_cast<int16_t>(st.align));
            // With top 1000, BLO 180 and H 240 the baseline is 1180 and the next line's top 1240.
            const int32_t baseline = top + v.BLO;
            const bool draw = baseline >= -kTextLimit && baseline <= kTextLimit;
            txDrawLine(dc, x, baseline, frame.right - frame.left, body, n, &st, tabs.count(), tabs.stops(), draw);
            top += v.H;
        } else {
            const int32_t x = right - v.BLO;
            const int32_t y = txtAlignY(&frame, v.W, static_cast<int16_t>(st.align));
            const bool draw = x >= -kTextLimit && x <= kTextLimit;
            txDrawLine(dc, x, y, frame.bottom - frame.top, body, n, &st, tabs.count(), tabs.stops(), draw);
            // Here right is the right edge of the current line. Going leftwards, the next edge
            // lies this line's height further left; going rightwards, it lies the next line's
            // height further right, so 500 followed by a line of 200 gives 700.
            if (rtl) right -= v.H;
            else right += txLineHeight(txNextLineRec(h));
        }
        // A null end matches no line, so the walk then runs to the last line.
        if (h == to) break;
    }
    txEndRuns(dc);
}

void txDrawCaretLine(HDC dc)
{
    GmHandle line = txGetCaretLine();
    if (line) txDrawLines(dc, line, line);
}

void txPaintEdit(HWND window, HDC dc, const RECT* update)
{
    if (!dc || !txGetEditObj()) return;
    txPrepareEditDC(window);
    TextDraw setup(dc);
    if (!setup.ok()) return;
    RECT text;
    txGetEditTextRect(&text);
    RECT both;
    // An update that misses the text returns before the reset below, so a pending dirty record
    // survives for the next redraw.
    if (update && !IntersectRect(&both, update, &text)) return;
    GmHandle first = nullptr, last = nullptr;
    txVisibleLines(update, &first, &last);
    const PageRect fill = pageRect(text);
    // The page has drawn what lies beneath the text just before (its
    // background, guides, the objects below): a text without a background
    // of its own leaves that showing, as the object's own drawing does.
    // Erasing after a change is the redraw paths' work (txEraseRect).
    if (txIsOpaque(txGetEditObj()))
        if (HBRUSH brush = txGetBkBrush()) drwFillRect(dc, &fill, brush);
    // The clip region is selected after this save, so RestoreDC removes it again before the region
    // is deleted.
    const int saved = SaveDC(dc);
    HRGN clip = nullptr;
    if (txIsClipEdit()) {
        clip = rgnFromPageRect(&fill);
        if (clip) SelectClipRgn(dc, clip);
    }
    drawDecor(dc);
    SetBkMode(dc, TRANSPARENT);
    if (first) txDrawLines(dc, first, last);
    // In mode 1 the drag span is inverted in place of the selection, and the caret is left alone.
    if (txGetSelShowMode() == 1) {
        txInvertDragSpan(window, dc);
    } else {
        txInvertSel(window, dc);
        if (window && GetFocus() == window) {
            txDestroyCaret(window);
            txShowEditCaret(window);
        }
    }
    // The paint has shown the text as it is now, so changes still waiting for a redraw are
    // dropped.
    txResetRedraw();
    RestoreDC(dc, saved);
    if (clip) DeleteObject(clip);
}
