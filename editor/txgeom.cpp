// Line geometry and hit testing of the open edit.
#include "editor/txgeom.h"
#include "editor/txeditstate.h"
#include "editor/txhost.h"
#include "foundation/map.h"
#include "foundation/txt.h"
#include "richtext/txlayout.h"
#include "richtext/txlinepos.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {
PageRect geomFrameRect()
{
    RECT r;
    txGetFrameRect(&r);
    return PageRect{r.left, r.top, r.right, r.bottom};
}

// Placement of the whole text block follows the base state, so alignment codes inside the text do
// not move it; txLineStart uses the line's own alignment instead.
uint16_t baseAlign()
{
    TxFmtState base;
    txGetFmtState(&base, kTxFmtBase);
    return base.align;
}

// Sum of the extents of the lines before the line.
int32_t extentBefore(GmHandle line)
{
    int32_t sum = 0;
    // A null line never matches, so the sum then covers the whole text.
    for (GmHandle h = txGetFirstLine(); h && h != line; h = txNextLineRec(h)) sum += txLineHeight(h);
    return sum;
}

// The right edge of the first column of right-to-left text.
int32_t rtlStartRight()
{
    const PageRect f = geomFrameRect();
    const uint16_t a = baseAlign();
    // Right-aligned and justified text begins at the frame's right edge. Otherwise the block of
    // all columns is placed first, and its right edge is where the first column starts.
    if ((a & 0x2) || (a & 0x100)) return f.right;
    const int32_t total = txLinesHeight(txGetFirstLine());
    // The mask keeps the horizontal bits 1, 2 and 0x100 and drops the vertical ones. A block 1000
    // wide placed at 1500 gives 2500.
    return txtAlignX(&f, total, static_cast<int16_t>(a & 0x103)) + total;
}
}  // namespace

// Holds the tab stops locked for the object's lifetime; the pointer from stops() must not be used
// after it, so callers keep the object in scope while measuring.
TxTabsLock::TxTabsLock() : stops_(txLockTabs()), count_(txGetTabCount()) {}
TxTabsLock::~TxTabsLock()
{
    if (stops_) txUnlockTabs();
}

// Either bit 8 or 0x10 lets the block leave the frame top, but a clip edit stays there whatever
// its alignment.
bool txIsTopAnchored() { return !(baseAlign() & (8 | 0x10)) || txIsClipEdit(); }

// Extents add up across the lines, so for vertical text the result is a width. A null start gives
// 0.
int32_t txLinesHeight(GmHandle from)
{
    int32_t sum = 0;
    for (GmHandle h = from; h; h = txNextLineRec(h)) sum += txLineHeight(h);
    return sum;
}

int32_t txMaxLineWidth()
{
    int32_t w = 0;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) w = std::max(w, txLineWidth(h));
    return w;
}

int32_t txGetTextTop()
{
    const PageRect f = geomFrameRect();
    if (txIsTopAnchored()) return f.top;
    // Here the top depends on the height of all lines, so a change in any line's height can shift
    // every line.
    return txtAlignY(&f, txLinesHeight(txGetFirstLine()), static_cast<int16_t>(baseAlign()));
}

int32_t txLineTop(GmHandle line) { return txGetTextTop() + extentBefore(line); }
int32_t txLineBottom(GmHandle line) { return txLineTop(line) + txLineHeight(line); }

int32_t txLineLeft(GmHandle line)
{
    // Columns run leftwards from the start edge: start 4000, 600 of earlier columns and a height
    // of 300 give a left of 3100.
    if (txIsRtlEdit()) return rtlStartRight() - extentBefore(line) - txLineHeight(line);
    return geomFrameRect().left + extentBefore(line);
}

int32_t txLineRight(GmHandle line) { return txLineLeft(line) + txLineHeight(line); }

// Returns where the line's text begins along its direction: x for horizontal text, y for vertical.
// The state and lead handed back are those after the opening codes, ready for measuring the rest;
// if the line cannot be locked, the state is not written.
int32_t txLineStart(GmHandle line, TxFmtState* st, int32_t* lead)
{
    TxFmtState local;
    TxFmtState* s = st ? st : &local;
    int32_t n = 0, width = 0;
    {
        GmLock<TxLine> l(line);
        if (!l) {
            if (lead) *lead = 0;
            return txIsVerticalEdit() ? geomFrameRect().top : geomFrameRect().left;
        }
        *s = l->start;
        // Opening codes can change the alignment, so they are applied before the line is placed.
        txApplyLeadCodes(txLineBytes(l.get()), s, &n);
        n = std::min<int32_t>(n, l->info.n);
        width = l->info.W;
    }
    if (lead) *lead = n;
    const PageRect f = geomFrameRect();
    if (txIsVerticalEdit()) return txtAlignY(&f, width, static_cast<int16_t>(s->align));
    return txtAlignX(&f, width, static_cast<int16_t>(s->align));
}

// Both getters return stored values; the update functions below must run after the caret line or
// the geometry changes.
int32_t txGetCaretLineY() { return txEditStateRec().caretLineTop; }
int32_t txGetCaretLineX() { return txEditStateRec().caretLineLeft; }

void txUpdateCaretLineY()
{
    GmHandle line = txGetCaretLine();
    txSetCaretGeom(kTxGeomLineTop, line ? txLineTop(line) : txGetTextTop());
}

void txUpdateCaretLineX()
{
    GmHandle line = txGetCaretLine();
    txSetCaretGeom(kTxGeomLineLeft, line ? txLineLeft(line) : geomFrameRect().left);
}

void txGetCaretLineRectV(RECT* out)
{
    if (!out) return;
    const PageRect f = geomFrameRect();
    GmHandle line = txGetCaretLine();
    // The rectangle covers the caret's column over the full frame height, not just the part
    // holding text.
    out->left = line ? txLineLeft(line) : f.left;
    out->right = out->left + txLineHeight(line);
    out->top = f.top;
    out->bottom = f.bottom;
}

void txGetEditTextRect(RECT* out)
{
    if (!out) return;
    // Starts from the frame; only the two edges across the lines are replaced, so along the lines
    // the rectangle keeps the frame's extent.
    txGetFrameRect(out);
    const int32_t total = txLinesHeight(txGetFirstLine());
    if (txIsVerticalEdit()) {
        if (txIsRtlEdit()) out->left = out->right - total;
        else out->right = out->left + total;
        return;
    }
    out->top = txGetTextTop();
    out->bottom = out->top + total;
}

void txGetLinesRect(GmHandle from, RECT* out) { txGetRangeLinesRect(from, nullptr, out); }

void txGetRangeLinesRect(GmHandle from, GmHandle to, RECT* out)
{
    if (!out) return;
    txGetFrameRect(out);
    int32_t extent = 0;
    // A null end never matches, so the walk runs to the last line; txGetLinesRect relies on this.
    // With a null start the extent stays 0.
    for (GmHandle h = from; h; h = txNextLineRec(h)) {
        extent += txLineHeight(h);
        if (h == to) break;
    }
    if (txIsVerticalEdit()) {
        if (txIsRtlEdit()) {
            out->right = from ? txLineRight(from) : rtlStartRight();
            out->left = out->right - extent;
        } else {
            out->left = from ? txLineLeft(from) : out->left;
            out->right = out->left + extent;
        }
        return;
    }
    out->top = from ? txLineTop(from) : txGetTextTop();
    out->bottom = out->top + extent;
}

void txFmtStateAtPos(const TxPos* pos, TxFmtState* out)
{
    if (!out) return;
    if (!pos || !pos->line) {
        txGetFmtState(out, kTxFmtBase);
        return;
    }
    txFmtStateAt(pos->line, pos->offset, out);
}

GmHandle txLineAtY(int32_t y, int32_t* top)
{
    // The edge is carried from line to line, since txLineTop would sum from the first line again
    // at each step.
    int32_t t = txGetTextTop();
    GmHandle h = txGetFirstLine();
    while (h) {
        const int32_t b = t + txLineHeight(h);
        GmHandle next = txNextLineRec(h);
        // A boundary belongs to the lower line: with tops at 100 and 300, y 300 finds the second.
        // Points above the text give the first line, points below it the last.
        if (y < b || !next) break;
        t = b;
        h = next;
    }
    if (top) *top = t;
    return h;
}

GmHandle txLineAtX(int32_t x, int32_t* left)
{
    GmHandle h = txGetFirstLine();
    if (!h) {
        if (left) *left = geomFrameRect().left;
        return nullptr;
    }
    if (txIsRtlEdit()) {
        int32_t right = rtlStartRight();
        for (;;) {
            const int32_t l = right - txLineHeight(h);
            GmHandle next = txNextLineRec(h);
            // Going leftwards, a column owns its left edge: for a first column from 3700 to 4000,
            // x 3700 still finds it.
            if (x >= l || !next) {
                if (left) *left = l;
                return h;
            }
            right = l;
            h = next;
        }
    }
    int32_t l = geomFrameRect().left;
    for (;;) {
        const int32_t r = l + txLineHeight(h);
        GmHandle next = txNextLineRec(h);
        if (x < r || !next) break;
        l = r;
        h = next;
    }
    if (left) *left = l;
    return h;
}

int32_t txHitLine(GmHandle line, int32_t c)
{
    int32_t usable = 0;
    std::string bytes;
    {
        GmLock<TxLine> l(line);
        if (!l) return 0;
        usable = l->info.n;
        const char* s = txLineBytes(l.get());
        // The closing return is left out, so a hit never lands behind it.
        if (usable > 0 && s[usable - 1] == kTxReturn) --usable;
        bytes.assign(s, static_cast<size_t>(usable));
    }
    if (usable <= 0) return 0;
    TxFmtState st;
    int32_t lead = 0;
    const int32_t s = txLineStart(line, &st, &lead);
    lead = std::min(lead, usable);
    // A point before the text goes behind the opening codes rather than in front of them.
    if (c < s) return lead;
    const PageRect f = geomFrameRect();
    if (c >= (txIsVerticalEdit() ? f.bottom : f.right)) return usable;
    TxMeasureDC m;
    TxTabsLock tabs;
    const int32_t off =
        txXToOffset(m.get(), bytes.data() + lead, usable - lead, &st, c - s, tabs.count(), tabs.stops());
    // The measured offset counts from the end of the opening codes: lead 4 and a result of 7 give
    // 11, held within the usable bytes.
    return std::min(usable, lead + std::max(0, off));
}

int txHitTest(HWND window, LPARAM point, TxPos* out)
{
    if (!out) return 0;
    // Cleared first, so a failed test leaves a null line.
    out->line = nullptr;
    out->offset = 0;
    if (!txGetEditObj() || !txGetFirstLine()) return 0;
    // The point in page units through the edit window's context, else the
    // window's mapping.
    PagePoint p;
    // The casts keep the sign, so a point left of or above the window stays negative: 0xFFFB
    // becomes -5.
    POINT d = {static_cast<int16_t>(LOWORD(point)), static_cast<int16_t>(HIWORD(point))};
    HDC dc = txGetEditDCField();
    if (dc && window == txGetEditWnd()) {
        DPtoLP(dc, &d, 1);
        p = {d.x, d.y};
    } else {
        dcPushMapping();
        txHostSelectMapping(window);
        dcDevToPagePt(point, &p);
        dcPopMapping();
    }
    RECT ref;
    // A frame that does not grow can differ in extent from its text, so the text's own rectangle
    // then decides what lies before or after it.
    if (txEditFrameGrows()) txGetFrameRect(&ref);
    else txGetEditTextRect(&ref);
    GmHandle first = txGetFirstLine(), last = txGetLastLine();
    const int32_t lastEnd = txLineLen(last);
    if (!txIsVerticalEdit()) {
        if (p.y <= ref.top) {
            *out = {first, 0};
        } else if (p.y < ref.bottom) {
            GmHandle line = txLineAtY(p.y, nullptr);
            *out = {line, txHitLine(line, p.x)};
        } else {
            *out = {last, lastEnd};
        }
        return 1;
    }
    const bool rtl = txIsRtlEdit();
    // Right-to-left text starts at the right, so the start and end sides change places.
    const bool atStart = rtl ? p.x >= ref.right : p.x <= ref.left;
    const bool atEnd = rtl ? p.x <= ref.left : p.x >= ref.right;
    if (atStart) {
        *out = {first, 0};
    } else if (atEnd) {
        *out = {last, lastEnd};
    } else {
        GmHandle line = txLineAtX(p.x, nullptr);
        *out = {line, txHitLine(line, p.y)};
    }
    return 1;
}

int32_t txOffsetX(GmHandle line, int32_t offset)
{
    std::string bytes;
    {
        GmLock<TxLine> l(line);
        if (!l) return 0;
        bytes.assign(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
    }
    TxFmtState st;
    int32_t lead = 0;
    const int32_t s = txLineStart(line, &st, &lead);
    // Offsets inside the opening codes measure nothing and yield the line start; those past the
    // end are cut. With lead 4 and 20 bytes, offset 2 gives 0 and offset 30 gives 16.
    const int32_t n = std::max(0, std::min<int32_t>(offset, static_cast<int32_t>(bytes.size())) - lead);
    TxMeasureDC m;
    TxTabsLock tabs;
    return s + txOffsetToX(m.get(), bytes.data() + lead, n, &st, tabs.count(), tabs.stops());
}

void txPosToPoint(const TxPos* pos, PagePoint* out)
{
    if (!out) return;
    *out = {0, 0};
    if (!pos || !pos->line) return;
    const int32_t along = txOffsetX(pos->line, pos->offset);
    // The offset along the line is y for vertical text and x otherwise; the other coordinate is
    // the line's left or top edge.
    if (txIsVerticalEdit()) *out = {txLineLeft(pos->line), along};
    else *out = {along, txLineTop(pos->line)};
}

GmHandle txFirstVisibleLine(const RECT* r)
{
    if (!r) return txGetFirstLine();
    const bool v = txIsVerticalEdit();
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        // Only the near edge is tested, so the line found may reach beyond the rectangle or lie
        // wholly past it.
        if (!v && txLineTop(h) >= r->top) return h;
        if (v && (txIsRtlEdit() ? txLineRight(h) <= r->right : txLineLeft(h) >= r->left)) return h;
    }
    return nullptr;
}

GmHandle txLastVisibleLine(const RECT* r)
{
    if (!r) return txGetLastLine();
    const bool v = txIsVerticalEdit();
    GmHandle found = nullptr;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        // Later matches replace earlier ones. Only the far edge is tested, so a line entirely
        // before the rectangle also qualifies.
        if (!v && txLineBottom(h) <= r->bottom) found = h;
        if (v && (txIsRtlEdit() ? txLineLeft(h) >= r->left : txLineRight(h) <= r->right)) found = h;
    }
    return found;
}

void txVisibleLines(const RECT* r, GmHandle* first, GmHandle* last)
{
    GmHandle a = nullptr, b = nullptr;
    const bool v = txIsVerticalEdit();
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        bool in = true;
        if (r) {
            // Unlike the two searches above, partly visible lines count here, while a line that
            // merely touches an edge does not. Without a rectangle every line counts.
            if (!v) in = txLineBottom(h) > r->top && txLineTop(h) < r->bottom;
            else in = txLineRight(h) > r->left && txLineLeft(h) < r->right;
        }
        if (!in) continue;
        if (!a) a = h;
        b = h;
    }
    if (first) *first = a;
    if (last) *last = b;
}
