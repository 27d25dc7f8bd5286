/*
 * Measures the box that text covers as its glyphs fall, by walking the text and collecting a
 * rectangle per run. txMeasureFitted prepares an object's DC, tab stops, format state and text
 * rectangle and hands them to txMeasureFittedWalk. That places the start of each line by alignment
 * and turn, and walkBoxes then steps through the line's runs and feeds Boxes. One TxFmtState
 * passes through all the lines, so codes in one line act on the next and the lines must be walked
 * in order.
 */
#include "richtext/txfitted.h"
#include "richtext/txcode.h"
#include "richtext/txdraw.h"
#include "richtext/txlayout.h"
#include "richtext/txlineinfo.h"
#include "richtext/txmeasure.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include "richtext/txshared.h"
#include "foundation/geo.h"
#include "foundation/map.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Boxes {
    RECT all = {0, 0, 0, 0};
    RECT first = {0, 0, 0, 0};
    bool any = false;

    void add(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle)
    {
        PagePoint pts[4] = {{x, y - h}, {x + w, y - h}, {x + w, y}, {x, y}};
        // The box turns about its own lower left corner (x, y) and its upright bounds are kept:
        // 300 by 100 turned by 900 tenths becomes 100 by 300.
        if (angle) geoRotatePtsAbout(pts, 4, PagePoint{x, y}, -angle * kTenthToRad);
        PageRect b;
        rcBoundPts(pts, 4, &b);
        RECT r = {b.left, b.top, b.right, b.bottom};
        if (!any) {
            all = first = r;
            any = true;
        } else {
            UnionRect(&all, &all, &r);
        }
    }
};

int32_t charWidthSum(HDC dc, const char* p, int32_t n)
{
    INT w[256];
    // On failure the sum is 0, and the caller's max then falls back on the run's extent.
    if (!GetCharWidth32A(dc, 0, 255, w)) return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += w[at(p, i)];
    return sum;
}

// One line measured box by box from its start point.
void walkBoxes(HDC m, int32_t x, int32_t y, const char* text, int32_t len, TxFmtState* st, int tabCount,
               const int32_t* stops, int32_t lineH, int32_t baseline, Boxes* boxes)
{
    const char* end = text + len;
    int32_t angle = st->font.lfOrientation;
    // width counts along the line from its own left edge, indent included, while px and py are the
    // turned page position. Tabs need the first and boxes the second, so each advance must change
    // both.
    int32_t width = txLeftIndent(st, tabCount, stops);
    int32_t px = x, py = y;
    txAdvance(&px, &py, width, angle);
    for (const char* p = text; p < end && at(p);) {
        unsigned char b = at(p);
        if (b >= 32) {
            const char* q = p;
            while (q < end && at(q) >= 32) ++q;
            int32_t n = static_cast<int32_t>(q - p);
            if (!st->skip) {
                int32_t ext = txRunExtent(m, p, n, st->fixedPitch);
                // The box takes the larger of the two widths, but the pen moves by the extent
                // alone, so neighbouring boxes may overlap.
                int32_t w = std::max(txExtentWidth(ext), charWidthSum(m, p, n));
                int32_t h = std::max(txExtentHeight(ext), lineH);
                // Lowering y keeps the box top at py - baseline: with h 240 and baseline 190 the
                // box runs from py - 190 to py + 50. A run taller than the line grows downwards.
                boxes->add(px, py + (h - baseline), w, h, angle);
                txAdvance(&px, &py, txExtentWidth(ext), angle);
                width += txExtentWidth(ext);
            }
            p = q;
        } else if ((b == kTxTab || b == kTxIndent) && tabCount) {
            // From width 900 to a stop at 1440 the pen moves 540. Without stops a tab falls
            // through to the last branch and takes no room.
            int32_t next = txNextTab(width, tabCount, stops);
            txAdvance(&px, &py, next - width, angle);
            width = next;
            ++p;
        } else if (b == kTxReturn) {
            int32_t f = txExtentWidth(txRunExtent(m, "f", 1, 0));
            txAdvance(&px, &py, f, angle);
            width += f;
            ++p;
        } else if (b == kTxCodeOpen) {
            bool changed = false;
            int32_t packed = 0;
            int32_t n = txApplyCodeRun(st, p, &packed, &changed);
            if (n <= 0) break;
            txAdvance(&px, &py, packed & 0xFFFF, angle);
            width += packed & 0xFFFF;
            if (changed) txReselectFont(m, st);
            // The codes may have changed the font, and later runs must follow its orientation.
            angle = st->font.lfOrientation;
            p += n;
        } else if (b == kTxObjOpen) {
            int32_t n = txObjCodeLen(p);
            if (n <= 0 || p + n > end) break;
            int32_t w = txExtentWidth(txMeasureObjCode(m, p, nullptr, nullptr));
            txAdvance(&px, &py, w, angle);
            width += w;
            p += n;
        } else {
            ++p;
        }
    }
}

} // namespace

bool txMeasureFittedWalk(HDC dc, const char* text, TxFmtState* st, int32_t angle, int tabCount,
                         const int32_t* stops, RECT* extent, RECT* firstBox)
{
    Boxes boxes;
    if (text && at(text)) {
        HDC m = txMeasureDCFor(dc);
        RECT rect = st->textRect;
        PagePoint centre = {rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
        int32_t top = rect.top;
        txBeginRuns(m, st);
        for (const char* p = text; p;) {
            int32_t n1, n2;
            const char* next = txNextLine(p, &n1, &n2);
            const char* body = p;
            int32_t len = n2, W, H, BLO;
            if (txIsLineInfo(p)) {
                TxLineInfo li;
                memcpy(&li, p, sizeof li);
                body = p + kTxLineInfoLen;
                len = std::max<int32_t>(0, n2 - kTxLineInfoLen);
                W = li.W;
                H = li.H;
                BLO = li.nBLO;
            } else {
                // Measured on a copy, because the same codes are run through st below and must not
                // act twice.
                TxFmtState copy = *st;
                int32_t ext = txMeasureLine(m, p, n2, &copy, tabCount, stops);
                // The indent is taken out here and added again below, after the lead codes have
                // had their chance to change it.
                W = std::max<int32_t>(0, txExtentWidth(ext) - txLeftIndent(st, tabCount, stops));
                H = txExtentHeight(ext);
                BLO = txLastBaseline();
            }
            int32_t lead = 0;
            // Must come before alignment and indent are read, since the codes at the head of the
            // line may set both.
            txApplyLeadCodes(body, st, &lead);
            if (lead > len) lead = len;
            txReselectFont(m, st);
            int32_t width = W + txLeftIndent(st, tabCount, stops);
            PagePoint pt;
            switch (st->align & 0x3) {
            case 1: pt.x = (rect.left + rect.right - width) / 2; break;
            case 2: pt.x = rect.right - width; break;
            default: pt.x = rect.left; break;
            }
            pt.y = top + BLO;
            // Only the start point turns about the centre; walkBoxes then follows the font's
            // orientation, so the caller must give both the same angle.
            if (angle) geoRotatePtsAbout(&pt, 1, centre, -angle * kTenthToRad);
            walkBoxes(m, pt.x, pt.y, body + lead, len - lead, st, tabCount, stops, H, BLO, &boxes);
            top += H;
            if (top < -kTextLimit || top > kTextLimit) break;
            p = next;
        }
        txEndRuns(m);
    }
    if (extent) *extent = boxes.all;
    if (firstBox) *firstBox = boxes.first;
    return boxes.any;
}

int txMeasureFitted(HDC dc, ObjRec* r, RECT* extent, POINT* start)
{
    TxFormat* f = txFormatOf(r);
    if (!f) return 0;
    HWND desktop = nullptr;
    HDC use = dc;
    if (!use) {
        desktop = GetDesktopWindow();
        use = dcGetPage(desktop);
        if (!use) return 0;
    }
    TxDrawSave save;
    PageRect textRect;
    txBeginDraw(use, r, &textRect, &save);
    PageRect inner = textRect;
    txInsetBorders(&inner, f);
    int result = 0;
    const char* text = txTextOf(r);
    // Text that fails the check is treated as none: the answer is 0 and extent and start stay
    // untouched.
    if (text && txCheckText(text, f->textLen) < 0) text = nullptr;
    if (text && text[0]) {
        std::vector<int32_t> stops;
        {
            int count = 0;
            TxFormat probe;
            memcpy(&probe, f, sizeof probe);
            // A tab count without stored stops is cleared on the copy, leaving the object's own
            // format as it is.
            if (probe.tabCount > 0 && !txStopsOf(r)) probe.tabCount = 0;
            GmHandle list = txGetTabStops(&inner, probe.tabCount ? f : &probe, &count, nullptr, (f->flags & kTxfVertical) != 0);
            {
                GmLock<int32_t> l(list);
                if (l && count > 0) stops.assign(l.get(), l.get() + count);
            }
            gmFree(list);
        }
        TxFmtState st;
        txInitFmtStateObj(r, &st);
        st.font.lfEscapement = st.font.lfOrientation = r->rotation;
        RECT rect = {inner.left, inner.top, inner.right, inner.bottom};
        PagePoint origin;
        if (txGetOriginLocked(r, &origin)) {
            // Vertical text starts at its right edge, as drawing places it.
            int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
            // The rectangle moves but keeps its size. With cx 5000, origin.x -800 and width 2000
            // it spans 4200 to 6200, or 2200 to 4200 for vertical text.
            if (f->flags & kTxfVertical) {
                rect.right = r->cx + origin.x;
                rect.left = rect.right - w;
            } else {
                rect.left = r->cx + origin.x;
                rect.right = rect.left + w;
            }
            rect.top = r->cy + origin.y;
            rect.bottom = rect.top + h;
        }
        st.textRect = rect;
        RECT first;
        txMeasureFittedWalk(use, text, &st, r->rotation, static_cast<int>(stops.size()),
                            stops.empty() ? nullptr : stops.data(), extent, &first);
        if (start) *start = {(f->flags & kTxfVertical) ? rect.right : rect.left, rect.top};
        result = 1;
    }
    // The drawing state is put back while the DC is still held; only a DC obtained here is
    // released.
    txEndDraw(use, &save);
    if (desktop) ReleaseDC(desktop, use);
    return result;
}
