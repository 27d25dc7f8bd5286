// The selection of the open edit: positions, the selection and its
// highlight, drag selection, Shift extension, word and whole-text
// selection.
#include "editor/txsel.h"
#include "editor/txcaret.h"
#include "editor/txeditdc.h"
#include "editor/txeditstate.h"
#include "editor/txframe.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txundo.h"
#include "editor/txword.h"
#include "foundation/geo.h"
#include "foundation/map.h"
#include "richtext/txcode.h"
#include <string>
#include <algorithm>
#include <cstring>

namespace {
TxPos g_start;
TxPos g_end;
// Tells which end the caret stands at. txExtendSel moves that end and holds the other one fixed,
// so this must be kept in step whenever the ends change.
int g_caretAtStart;
GmHandle g_cache;        // RECTs in page units, one per selected line
int g_cacheCount;
// While a drag runs, the inverted area on screen is the span between these two points, in either
// order. Each step inverts only the difference and then updates g_dragMoving.
TxPos g_dragAnchor;
TxPos g_dragMoving;
int32_t g_offStart = -1; // the ends as absolute offsets around a reflow
int32_t g_offEnd = -1;

// Rectangles stay within 16-bit coordinates: a walk stops outside this.
constexpr int32_t kTxCoordLimit = 28800;

// A cache describes one pair of ends only, so each function that stores new ends calls this.
// Without a cache txInvertSel works the rectangles out line by line.
void freeCache()
{
    gmFree(g_cache);
    g_cache = nullptr;
    g_cacheCount = 0;
}

bool samePos(const TxPos& a, const TxPos& b) { return a.line == b.line && a.offset == b.offset; }

// The window's held page DC when none is given.
HDC dcFor(HDC dc) { return dc ? dc : txGetEditDC(); }

// One line's highlight from offset a to b (b < 0: the line's end).
RECT lineRect(GmHandle line, int32_t a, int32_t b)
{
    RECT r = {};
    const bool v = txIsVerticalEdit();
    int32_t from, to;
    // An empty span gets a zero-width rectangle at the frame's edge, without measuring text. It
    // still counts as a rectangle but inverts no pixels; this is the case for a range that ends at
    // offset 0 of its last line.
    if (b >= 0 && a == b) {
        RECT f;
        txGetFrameRect(&f);
        from = to = v ? f.top : f.left;
    } else {
        from = txOffsetX(line, a);
        to = txOffsetX(line, b < 0 ? txLineLen(line) : b);
    }
    // In a vertical edit the text runs along y, so the offsets give top and bottom and the line
    // itself gives left and right. Min and max keep the rectangle upright whichever offset
    // measures larger.
    if (v) r = {txLineLeft(line), std::min(from, to), txLineRight(line), std::max(from, to)};
    else r = {std::min(from, to), txLineTop(line), std::max(from, to), txLineBottom(line)};
    return r;
}

// Calls back with each line rectangle from a to b (text order).
template <typename F> void forRangeRects(TxPos a, TxPos b, F f)
{
    // The position a must not come after b: the walk ends at b's line, and if that line lay
    // earlier it would run on to the end of the text or the coordinate limit. Callers therefore
    // order the ends first.
    for (GmHandle h = a.line; h; h = txNextLineRec(h)) {
        const int32_t from = h == a.line ? a.offset : 0;
        const int32_t to = h == b.line ? b.offset : -1;
        const RECT r = lineRect(h, from, to);
        const int32_t across = txIsVerticalEdit() ? r.left : r.top;
        // The limit is tested across the lines, by left or top. Lines beyond it get no rectangle,
        // so there can be fewer rectangles than selected lines.
        if (across < -kTxCoordLimit || across > kTxCoordLimit) break;
        f(r);
        if (h == b.line) break;
    }
}

// Must run after txSetSel, which drops any cache and stores the ends read here. One pass counts
// the rectangles, a second fills a block of just that size.
void buildCache()
{
    freeCache();
    if (!txHasSelection()) return;
    const int n = txRangeRects(g_start, g_end, nullptr, 0);
    if (n <= 0) return;
    GmHandle block = gmReAlloc(nullptr, n * static_cast<int32_t>(sizeof(RECT)));
    if (!block) return;  // no cache: highlights are computed each time
    {
        GmLock<RECT> r(block);
        txRangeRects(g_start, g_end, r.get(), n);
    }
    g_cache = block;
    g_cacheCount = n;
}

void invertRects(HWND window, HDC dc, const RECT* r, int n)
{
    dc = dcFor(dc);
    if (!dc || n <= 0) return;
    // The caret is taken off before the pixels are inverted and put back afterwards, so that the
    // two do not mix on screen.
    txHideCaret(window);
    for (int i = 0; i < n; ++i) InvertRect(dc, &r[i]);
    txShowCaret(window);
}

// The start moved forward over codes that begin there, the end back over
// codes that end there.
void trimCodes(TxPos* a, TxPos* b)
{
    {
        GmLock<TxLine> l(a->line);
        const char* s = txLineBytes(l.get());
        // Limited to the line's byte count, so skipping codes at the end of a line cannot carry
        // the start past it.
        if (a->offset < l->info.n) a->offset = std::min<int32_t>(txSkipCodes(s, a->offset), l->info.n);
    }
    {
        GmLock<TxLine> l(b->line);
        const char* s = txLineBytes(l.get());
        int32_t o = b->offset;
        while (o > 0 && static_cast<unsigned char>(s[o - 1]) == kTxCodeClose) {
            // With a code in bytes 4 to 7 and o at 8, the code's last byte is s[7], txCodeBack
            // answers 3, and o becomes 4. An answer of -1 means the code begins the line and o
            // becomes 0.
            const int32_t back = txCodeBack(s, o - 1);  // the byte before the code
            // Leaves the loop when the step back fails or would not move o to a smaller offset, so
            // the loop cannot spin in place.
            if (back < -1 || back + 1 >= o) break;
            o = back + 1;
        }
        b->offset = o;
    }
}

// Client rectangle of the window in page units.
RECT selClientPage(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    HDC dc = txGetEditDC();
    if (dc) DPtoLP(dc, reinterpret_cast<POINT*>(&r), 2);
    // The page's y axis may run against the device's, which would leave top larger than bottom.
    // The comparisons in directionsFor need top to be the smaller.
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

POINT selPagePoint(LPARAM lp)
{
    // The words are read as signed because a captured mouse can be left of or above the client
    // area: a low word of 65531 has to become -5, not a point far to the right.
    POINT p = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    HDC dc = txGetEditDC();
    if (dc) DPtoLP(dc, &p, 1);
    return p;
}

void enableCutCopy(bool on) { txHostEnableCutCopy(on); }

// One display unit in page units (twips).
int32_t displayUnit() { return std::max<int32_t>(1, geoRound(unGetInchesPerUnit() * 1440.0)); }
}  // namespace

// ---- positions ----

int txComparePos(TxPos a, TxPos b)
{
    if (a.line != b.line) {
        // Handles carry no order, so different lines are compared by their index. Only equal
        // handles with equal offsets give 0.
        const int32_t ia = txLineIndex(a.line), ib = txLineIndex(b.line);
        return ia < ib ? -1 : 1;
    }
    return a.offset < b.offset ? -1 : a.offset > b.offset ? 1 : 0;
}

// Adds up the lengths of the lines before the position. With lines of 10 and 5 bytes, offset 3 in
// the second line gives 13. The walk starts at the first line each time, so the cost grows with
// the text.
int32_t txPosToOffset(TxPos pos)
{
    int32_t sum = 0;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        if (h == pos.line) return sum + std::max<int32_t>(0, pos.offset);
        sum += txLineLen(h);
    }
    return -1;
}

// The reverse of txPosToOffset, but it can change the text: an offset that no line can hold
// appends an empty line.
int txOffsetToPos(int32_t offset, TxPos* pos)
{
    GmHandle h = txGetFirstLine();
    if (!h || !pos) return 0;
    offset = std::max<int32_t>(0, offset);
    for (;;) {
        const int32_t len = txLineLen(h);
        GmHandle next = txNextLineRec(h);
        bool endsInCr = false;
        if (len > 0) {
            GmLock<TxLine> l(h);
            endsInCr = static_cast<unsigned char>(txLineBytes(l.get())[len - 1]) == kTxReturn;
        }
        // At a line's very end the last byte decides. With a first line of 5 bytes, offset 5 stays
        // at its end if the line was merely wrapped; after a hard return it is carried on as
        // offset 0 of the next line.
        if (offset < len || (offset == len && !endsInCr)) {
            *pos = {h, offset};
            return 1;
        }
        offset -= len;
        if (!next) break;
        h = next;
    }
    // Beyond the text: a new empty last line with the format at the end.
    TxFmtState st;
    txLineEndFmt(h, &st);
    GmHandle line = txNewLine("", 0, &st);
    // If no line can be made, the end of the last line is answered and still counts as success.
    if (!line) {
        *pos = {h, txLineLen(h)};
        return 1;
    }
    txInsertLineAfterMeasured(h, line);
    *pos = {line, 0};
    return 1;
}

// ---- the selection ----

void txSetSel(TxPos start, TxPos end)
{
    // Stored in text order whatever order the caller gave.
    if (start.line && end.line && txComparePos(start, end) > 0) std::swap(start, end);
    // Only the ends are stored here; nothing is inverted. A caller that replaces a visible
    // selection removes the old highlight first and draws the new one afterwards.
    g_start = start;
    g_end = end;
    freeCache();
    enableCutCopy(txHasSelection() != 0);
}

// Leaves the screen as it is, so a visible highlight has to be inverted back beforehand, as
// txHideSel does.
void txClearSel()
{
    g_start = g_end = TxPos{};
    freeCache();
    enableCutCopy(false);
}

// Two equal ends count as no selection, so a bare caret position may be stored in both.
int txHasSelection() { return g_start.line && g_end.line && !samePos(g_start, g_end) ? 1 : 0; }

int txGetSelRange(TxPos* start, TxPos* end)
{
    if (!txHasSelection()) {
        if (start) *start = TxPos{};
        if (end) *end = TxPos{};
        return 0;
    }
    if (start) *start = g_start;
    if (end) *end = g_end;
    return 1;
}

int txGetSelOffsets(int32_t* min, int32_t* max)
{
    int32_t a = -1, b = -1;
    const int ok = txHasSelection();
    if (ok) {
        a = txPosToOffset(g_start);
        b = txPosToOffset(g_end);
        if (a > b) std::swap(a, b);
    }
    if (min) *min = a;
    if (max) *max = b;
    return ok;
}

// The block belongs to the caller, who frees it with gmFree as txGetSelFormat does with its own
// copy.
GmHandle txGetSelText() { return txHasSelection() ? txGetRangeText(g_start, g_end) : nullptr; }

void txGetSelFormat(TxFmtState* out)
{
    if (!out) return;
    if (!txHasSelection()) {
        TxPos caret;
        txGetCaretPos(&caret);
        // Without a selection the format is the one at the caret, or the current format state when
        // the caret has no line.
        if (caret.line) txFmtStateAtPos(&caret, out);
        else txGetFmtState(out);
        return;
    }
    txFmtStateAtPos(&g_start, out);
    GmHandle text = txGetRangeText(g_start, g_end);
    if (!text) return;
    {
        GmLock<char> t(text);
        // Starts from the format at the selection's start and applies the off-codes found in the
        // selected text. If the text cannot be fetched, the start's format stands alone.
        txApplyOffCodes(t.get(), out);
    }
    gmFree(text);
}

namespace {
// Whether a code of the kind inside the range differs from the state.
int otherInRange(TxPos a, TxPos b, int kind)
{
    if (!a.line || !b.line) return 0;
    TxFmtState st;
    txFmtStateAtPos(&a, &st);
    GmHandle text = txGetRangeText(a, b);
    if (!text) return 0;
    int found = 0;
    {
        GmLock<char> t(text);
        for (const char* c = txFindKind(t.get(), kind); c && !found; c = txFindKind(c + txCodeLen(c), kind)) {
            // Each code is tried on a fresh copy of the start's state, so a code that merely
            // repeats the same face or height is not a difference. The search ends at the first
            // real one.
            TxFmtState probe = st;
            txApplyCode(&probe, c, nullptr, nullptr);
            if (kind == kTxFace) found = strncmp(probe.font.lfFaceName, st.font.lfFaceName, LF_FACESIZE) != 0;
            else found = probe.font.lfHeight != st.font.lfHeight;
        }
    }
    gmFree(text);
    return found;
}
}  // namespace

int txSelHasOtherFace(TxPos start, TxPos end) { return otherInRange(start, end, kTxFace); }
int txSelHasOtherSize(TxPos start, TxPos end) { return otherInRange(start, end, kTxHeight); }

int txCaretAtSelStart() { return g_caretAtStart; }
void txSetCaretAtSelStart(int on) { g_caretAtStart = on ? 1 : 0; }

void txSelectAll(HWND window)
{
    GmHandle first = txGetFirstLine(), last = txGetLastLine();
    if (!first || !last) return;
    // The old highlight must go while the old ends are still stored, since they and their cache
    // say which pixels to invert back. Only then are the new ends set, cached and inverted.
    txHideSel(window);
    txSetSel(TxPos{first, 0}, TxPos{last, txLineLen(last)});
    buildCache();
    txSetCaret(last, txLineLen(last));
    g_caretAtStart = 0;
    txInvertSel(window, nullptr);
    txPlaceCaret(window);
}

// The word is found by moving one copy of the position back to a word start and another on to the
// next word position. The caret goes to the end, so a later Shift key moves that end.
void txSelectWord(HWND window, TxPos pos)
{
    if (!pos.line) return;
    TxPos start = pos, end = pos;
    txPrevWordStart(&start);
    txNextWordPos(&end);
    txHideSel(window);
    txSetSel(start, end);
    buildCache();
    txSetCaret(end.line, end.offset);
    g_caretAtStart = 0;
    txInvertSel(window, nullptr);
    if (window) txScrollToCaret(window);
}

void txHideSel(HWND window)
{
    if (!txHasSelection()) return;
    // Must come before txClearSel, which discards the ends and the cache this call reads.
    txInvertSel(window, nullptr);
    txClearSel();
}

int txRangeRects(TxPos a, TxPos b, RECT* out, int max)
{
    if (!a.line || !b.line) return 0;
    if (txComparePos(a, b) > 0) std::swap(a, b);
    int n = 0;
    forRangeRects(a, b, [&](const RECT& r) {
        // Rectangles beyond max are counted but not written. Without an output array the full
        // count is answered, which is how buildCache learns the size it needs.
        if (out && n < max) out[n] = r;
        ++n;
    });
    return out ? std::min(n, max) : n;
}

int txSelCacheCount() { return g_cacheCount; }

// Inverting the same span twice restores the pixels. Callers rely on this to take a highlight off
// or to change it by only the part that differs. The ends may come in either order, and an empty
// span does nothing.
void txInvertRange(HWND window, HDC dc, TxPos a, TxPos b)
{
    if (!a.line || !b.line || samePos(a, b)) return;
    if (txComparePos(a, b) > 0) std::swap(a, b);
    dc = dcFor(dc);
    if (!dc) return;
    txHideCaret(window);
    forRangeRects(a, b, [&](const RECT& r) { InvertRect(dc, &r); });
    txShowCaret(window);
}

void txInvertSel(HWND window, HDC dc)
{
    if (!txHasSelection()) return;
    // The cache is used only while it matches the stored ends; every change of them frees it.
    if (g_cache && g_cacheCount > 0) {
        GmLock<RECT> r(g_cache);
        invertRects(window, dc, r.get(), g_cacheCount);
        return;
    }
    txInvertRange(window, dc, g_start, g_end);
}

void txInvertDragSpan(HWND window, HDC dc) { txInvertRange(window, dc, g_dragAnchor, g_dragMoving); }

void txGetDragPoints(TxPos* anchor, TxPos* moving)
{
    if (anchor) *anchor = g_dragAnchor;
    if (moving) *moving = g_dragMoving;
}

// Inverts a second time only the part of the highlight past the frame, which removes it there.
// With the frame's right edge at 1200, a line highlighted from 100 to 1300 is inverted back from
// 1200 to 1300. A vertical edit does the same past the bottom.
void txEraseSelOverhang(HWND window, HDC dc)
{
    if (!txHasSelection()) return;
    dc = dcFor(dc);
    if (!dc) return;
    RECT f;
    txGetFrameRect(&f);
    const bool v = txIsVerticalEdit();
    txHideCaret(window);
    forRangeRects(g_start, g_end, [&](RECT r) {
        if (v) r.top = std::max(r.top, f.bottom);
        else r.left = std::max(r.left, f.right);
        if (v ? r.bottom > r.top : r.right > r.left) InvertRect(dc, &r);
    });
    txShowCaret(window);
}

void txGetSelBounds(HWND, RECT* out)
{
    if (!out) return;
    SetRectEmpty(out);
    if (!txHasSelection()) return;
    forRangeRects(g_start, g_end, [&](const RECT& r) {
        // Replaces the result as long as it is still empty, so zero-width rectangles do not
        // stretch the bounds.
        if (IsRectEmpty(out)) *out = r;
        else UnionRect(out, out, &r);
    });
}

void txSelToOffsets()
{
    // Byte counts from the text start do not depend on which line record holds them, so they can
    // be turned back into positions after the lines are broken anew. An end without a line is kept
    // as -1.
    g_offStart = g_start.line ? txPosToOffset(g_start) : -1;
    g_offEnd = g_end.line ? txPosToOffset(g_end) : -1;
}

void txSelFromOffsets()
{
    if (g_offStart < 0 || g_offEnd < 0) return;
    TxPos a, b;
    if (txOffsetToPos(g_offStart, &a) && txOffsetToPos(g_offEnd, &b)) {
        g_start = a;
        g_end = b;
        // The lines may now have other places and lengths, so rectangles computed before are no
        // longer valid.
        freeCache();
    }
    g_offStart = g_offEnd = -1;
}

// ---- dragging ----

namespace {
// Bits, so that scrolling on both axes can be asked for together: down and right give 1 + 4 = 5.
enum { kDirDown = 1, kDirUp = 2, kDirRight = 4, kDirLeft = 8 };

struct DragView {
    RECT client;
    GmHandle first, last;
};

// The lines wholly inside the client area.
DragView takeView(HWND window)
{
    DragView v;
    v.client = selClientPage(window);
    v.first = txFirstVisibleLine(&v.client);
    v.last = txLastVisibleLine(&v.client);
    return v;
}

int directionsFor(const DragView& v, POINT p)
{
    RECT f;
    txGetEditTextRect(&f);
    int d = 0;
    // Each direction needs two things: the pointer beyond that side of the client area, and text
    // frame left to show there. Otherwise the drag would go on scrolling past the frame.
    if (p.y > v.client.bottom && f.bottom > v.client.bottom) d |= kDirDown;
    if (p.y < v.client.top && f.top < v.client.top) d |= kDirUp;
    if (p.x > v.client.right && f.right > v.client.right) d |= kDirRight;
    if (p.x < v.client.left && f.left < v.client.left) d |= kDirLeft;
    return d;
}

// A direction is dropped once the frame no longer reaches past that side.
int keepDirections(const DragView& v, int d)
{
    RECT f;
    txGetEditTextRect(&f);
    if (f.bottom <= v.client.bottom) d &= ~kDirDown;
    if (f.top >= v.client.top) d &= ~kDirUp;
    if (f.right <= v.client.right) d &= ~kDirRight;
    if (f.left >= v.client.left) d &= ~kDirLeft;
    return d;
}
}  // namespace

// Runs its own message loop until the button is up or the capture is lost, then turns the drag
// into the stored selection with its caret. While the loop runs, the stored selection is left
// alone and only the two drag points change.
void txDragSelect(HWND window, TxPos anchor)
{
    if (!txGetEditObj() || !anchor.line) return;
    const int16_t oldMode = txSetSelShowMode(1);
    txHideCaret(window);
    DragView view = takeView(window);
    g_dragAnchor = g_dragMoving = anchor;
    // With the capture, mouse messages keep coming while the pointer is outside the window, which
    // scrolling by drag depends on.
    SetCapture(window);
    int dirs = 0;
    POINT mouse = {};
    LPARAM lastLp = 0;
    for (;;) {
        // Mended: the loop used to end only on a button-up it took itself, so
        // a capture lost to a dialog or another window left it running for
        // ever. It also ends when the capture is gone or a mouse message
        // says the button is up, and it waits while nothing is pending and
        // nothing scrolls.
        if (GetCapture() != window) break;
        MSG msg;
        // Only mouse messages are taken off the queue, and they are not dispatched.
        const bool got = PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE) != 0;
        if (got) {
            if (msg.message == WM_LBUTTONUP) break;
            if (msg.message == WM_MOUSEMOVE && !(msg.wParam & MK_LBUTTON)) break;
            lastLp = msg.lParam;
            mouse = selPagePoint(msg.lParam);
            dirs = directionsFor(view, mouse);
            TxPos p;
            if (txHitTest(window, msg.lParam, &p)) {
                // Inverts only from the previous point to the new one. With the anchor at 10,
                // going back from 20 to 15 inverts 15 to 20, which removes that piece and leaves
                // 10 to 15 highlighted.
                txInvertRange(window, nullptr, g_dragMoving, p);
                g_dragMoving = p;
            }
        } else if (!dirs) {
            // The wait ends after 100 ms at the latest, so the capture is tested again even when
            // no input arrives.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            continue;
        }
        if (!dirs) continue;
        // A pass without a message still gets here while a direction is set, so scrolling goes on
        // with the mouse held still. Starting from the last point keeps its line when only
        // sideways scrolling is due.
        TxPos p = g_dragMoving;
        int32_t dy = 0, dx = 0;
        if (dirs & kDirDown) {
            GmHandle next = view.last ? txNextLineRec(view.last) : nullptr;
            if (next) {
                p = {next, txHitLine(next, mouse.x)};
                // Scrolls just far enough to bring the next line's bottom into view: a bottom at
                // 5200 with the client's at 5000 gives 200. A line already inside gives 0.
                dy = std::max<int32_t>(0, txLineBottom(next) - view.client.bottom);
            } else if (view.last) {
                // After the last line the point goes to the end of the text, and the view moves on
                // by one line height to show the rest of the frame.
                p = {view.last, txLineLen(view.last)};
                dy = txLineHeight(view.last);
            }
        } else if (dirs & kDirUp) {
            GmHandle prev = view.first ? txPrevLineRec(view.first) : nullptr;
            if (prev) {
                p = {prev, txHitLine(prev, mouse.x)};
                dy = std::min<int32_t>(0, txLineTop(prev) - view.client.top);
            } else if (view.first) {
                p = {view.first, 0};
                dy = -txLineHeight(view.first);
            }
        }
        if (dirs & (kDirLeft | kDirRight)) {
            // The offset is looked up again in the line just reached, so the selection follows the
            // pointer's x.
            if (p.line) p.offset = txHitLine(p.line, mouse.x);
            dx = (dirs & kDirRight) ? displayUnit() : -displayUnit();
        }
        if (p.line) {
            txInvertRange(window, nullptr, g_dragMoving, p);
            g_dragMoving = p;
        }
        if (dy) txScrollV(window, dy);
        if (dx) txScrollH(window, dx);
        if (dy || dx) {
            UpdateWindow(window);
            // After scrolling, other lines are visible and the same client point can stand for
            // another page point, so both are worked out afresh before the next pass.
            view = takeView(window);
            if (lastLp) mouse = selPagePoint(lastLp);
        }
        // Needed because no mouse message may come to reset the directions; this stops the
        // scrolling once the frame's edge is in view.
        dirs = keepDirections(view, dirs);
    }
    if (GetCapture() == window) ReleaseCapture();
    TxPos a = g_dragAnchor, b = g_dragMoving;
    // The drag's own highlight goes; the selection's is inverted afresh.
    txInvertRange(window, nullptr, a, b);
    if (!samePos(a, b)) {
        // Dragging backwards puts the moving point first. The ends are swapped into text order,
        // and the flag remembers that the caret belongs at the start.
        const bool before = txComparePos(b, a) < 0;
        if (before) std::swap(a, b);
        g_caretAtStart = before ? 1 : 0;
        trimCodes(&a, &b);
        // If the span held nothing but codes, trimming can make the ends cross. Both then take the
        // caret's end, which leaves an empty selection.
        if (txComparePos(a, b) > 0) {
            if (g_caretAtStart) b = a;
            else a = b;
        }
        txSetSel(a, b);
        buildCache();
        txInvertSel(window, nullptr);
    } else {
        txSetSel(anchor, anchor);
        g_caretAtStart = 1;
    }
    const TxPos caret = g_caretAtStart ? a : b;
    txSetCaret(caret.line, caret.offset);
    g_dragAnchor = g_dragMoving = TxPos{};
    txDropUndo(window, true);
    txPlaceCaret(window);
    txShowCaret(window);
    txSetSelShowMode(oldMode);
}

// ---- Shift with the navigation keys ----

void txExtendSel(HWND window, int vkey)
{
    if (vkey < VK_PRIOR || vkey > VK_DOWN) return;
    TxPos caret;
    txGetCaretPos(&caret);
    if (!caret.line) return;
    if (!txHasSelection()) {
        g_start = g_end = caret;
        // Both ends are the caret here, so the end held fixed below is the place where the
        // extension began.
        g_caretAtStart = 1;
    }
    const TxPos fixed = g_caretAtStart ? g_end : g_start;
    const TxPos old = caret;
    switch (vkey) {
    case VK_PRIOR: txPageUp(window); break;
    case VK_NEXT: txPageDown(window); break;
    case VK_END: txCaretToLineEnd(); break;
    case VK_HOME: txSetCaretOffset(0); break;
    case VK_LEFT: txCaretPrevChar(); break;
    case VK_RIGHT: txCaretNextChar(); break;
    case VK_UP:
    case VK_DOWN: {
        GmHandle to = vkey == VK_UP ? txPrevLineRec(caret.line) : txNextLineRec(caret.line);
        if (to) {
            int32_t x = 0, y = 0;
            txGetCaretXY(&x, &y);
            // The caret's coordinate along the line picks the offset in the neighbouring line: y
            // in a vertical edit, otherwise x.
            txSetCaret(to, txHitLine(to, txIsVerticalEdit() ? y : x));
        }
        break;
    }
    }
    TxPos now;
    txGetCaretPos(&now);
    // One inversion covers growing, shrinking and crossing. With the fixed end at 3 and the caret
    // going from 5 to 1, inverting 1 to 5 clears 3 to 5 and marks 1 to 3.
    txInvertRange(window, nullptr, old, now);
    const bool caretFirst = txComparePos(now, fixed) < 0;
    const TxPos keepFixed = fixed;
    g_start = caretFirst ? now : keepFixed;
    g_end = caretFirst ? keepFixed : now;
    g_caretAtStart = caretFirst ? 1 : 0;
    freeCache();
    enableCutCopy(txHasSelection() != 0);
    txScrollToCaret(window);
}

// ---- keeping a range in view ----

int txShowRange(HWND window, HWND dialog, TxPos pos)
{
    if (!window || !pos.line) return 0;
    RECT wr, dr;
    GetWindowRect(window, &wr);
    const int32_t caretH = std::max<int32_t>(1, txGetCaretHeight());
    // The dialog matters only if its top lies inside the window with more than two caret heights
    // above it. Otherwise there is no useful strip, and the ordinary scroll to the caret is used.
    if (dialog && GetWindowRect(dialog, &dr) && dr.top > wr.top + 2 * caretH && dr.top < wr.bottom) {
        RECT client;
        GetClientRect(window, &client);
        POINT top = {0, dr.top};
        ScreenToClient(window, &top);
        client.bottom = std::min<LONG>(client.bottom, top.y);
        POINT c = {};
        GetCaretPos(&c);
        // A caret already visible above the dialog needs no scrolling, which avoids needless
        // jumps.
        if (PtInRect(&client, c)) return 0;
        HDC dc = txGetEditDC();
        if (!dc) return 0;
        DPtoLP(dc, reinterpret_cast<POINT*>(&client), 2);
        const int32_t mid = (client.top + client.bottom) / 2;
        const int32_t lineMid = (txLineTop(pos.line) + txLineBottom(pos.line)) / 2;
        // Moves the middle of the line to the middle of the free strip: a line middle at 5000 and
        // a strip middle at 3000 scroll by 2000.
        txScrollV(window, lineMid - mid);
        return 1;
    }
    return txScrollToCaret(window);
}

int txPosOfChar(HWND, TxPos* pos, int n)
{
    if (!pos || !pos->line) return 0;
    TxPos p = *pos;
    while (n > 0 && p.line) {
        std::string bytes;
        {
            GmLock<TxLine> l(p.line);
            // The line is copied so that its lock is released before the walk over its bytes.
            bytes.assign(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
        }
        const char* s = bytes.c_str();
        const int32_t len = static_cast<int32_t>(bytes.size());
        while (n > 0 && p.offset < len) {
            const unsigned char b = static_cast<unsigned char>(s[p.offset]);
            // Codes and object codes are stepped over without lowering n. The walk stops right
            // after the nth character, so codes that follow it stay ahead of the position.
            if (b == kTxCodeOpen) p.offset = txCodeEnd(s, p.offset);
            else if (b == kTxObjOpen) p.offset = txSkipObjCode(s, p.offset);
            else {
                p.offset = txNextPos(s, p.offset);
                --n;
            }
        }
        if (n > 0) {
            GmHandle next = txNextLineRec(p.line);
            if (!next) break;
            p = {next, 0};
        }
    }
    if (n > 0) {
        txGetEndPos(pos);
        return 0;
    }
    *pos = p;
    return 1;
}
