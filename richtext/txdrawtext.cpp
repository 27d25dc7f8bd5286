// Laid-out text in a rectangle, one column or several, and formatted strings
// in a rectangle.
#include "richtext/txdraw.h"
#include "richtext/txcode.h"
#include "richtext/txformat.h"
#include "richtext/txlayout.h"
#include "richtext/txlineinfo.h"
#include "richtext/txmeasure.h"
#include "richtext/txshared.h"
#include "foundation/geo.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Draws text into a rectangle line by line. Both laid-out entries share one loop, which takes a
// line's size, applies its leading codes to the state, places the pen, draws, then steps to the
// next line or column. The formatted-string entry builds its own state, shifts or narrows the
// rectangle for the alignment, and runs the same loop. The state carries over from line to line,
// so lines must be taken in order, and the caller's state is changed by drawing.
struct LineGeom {
    const char* body;
    int32_t len;
    // W leaves out the left indent, H is the step to the next line, and BLO is the distance from
    // the line's top to its baseline.
    int32_t W, H, BLO;
};

// One line of laid-out or raw text: its bytes and its size, from its
// line-info code or measured on a copy of the state.
void lineAt(HDC target, const char* p, int32_t n2, const TxFmtState* st, int tabCount, const int32_t* stops,
            LineGeom* g)
{
    if (txIsLineInfo(p)) {
        TxLineInfo li;
        memcpy(&li, p, sizeof li);
        g->body = p + kTxLineInfoLen;
        // A line shorter than its own info code gives an empty body, not a negative length.
        g->len = std::max<int32_t>(0, n2 - kTxLineInfoLen);
        g->W = li.W;
        g->H = li.H;
        g->BLO = li.nBLO;
        return;
    }
    // Measuring on a copy keeps the state at the start of the line, where drawing has to begin.
    TxFmtState copy = *st;
    int32_t ext = txMeasureLine(target, p, n2, &copy, tabCount, stops);
    g->body = p;
    g->len = n2;
    // The indent comes off here because drawLines adds it again for measured and laid-out lines
    // alike.
    g->W = std::max<int32_t>(0, txExtentWidth(ext) - txLeftIndent(st, tabCount, stops));
    g->H = txExtentHeight(ext);
    g->BLO = txLastBaseline();
}

int32_t drawLines(HDC target, int32_t pitch, const char* text, TxFmtState* st, int32_t angle, int tabCount,
                  const int32_t* stops)
{
    if (!text || !at(text)) return 0;
    bool vertical = (st->layoutFlags & 0x4) != 0;
    bool rtl = (st->layoutFlags & 0x8) != 0;
    RECT rect = st->textRect;
    PagePoint centre = {rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
    // Tenths of a degree become radians with the sign turned: 900 gives about -1.571.
    double rad = -angle * 0.1 * 3.141592653589793 / 180.0;
    int32_t firstTop = rect.top, top = rect.top;
    int32_t firstEdge = rtl ? rect.right : rect.left, edge = firstEdge;
    int32_t columnShift = 0;
    txBeginRuns(target, st);
    for (const char* p = text; p;) {
        int32_t n1, n2;
        const char* next = txNextLine(p, &n1, &n2);
        LineGeom g;
        lineAt(target, p, n2, st, tabCount, stops, &g);
        int32_t lead = 0;
        // Leading codes can change the alignment and the rectangle, so they are applied before the
        // pen is placed. Drawing then starts after them, so they do not act twice.
        txApplyLeadCodes(g.body, st, &lead);
        if (lead > g.len) lead = g.len;
        txReselectFont(target, st);
        rect = st->textRect;
        // The shift is added to a fresh copy of the state's rectangle, so it does not pile up from
        // line to line.
        rect.left += columnShift;
        rect.right += columnShift;
        int32_t width = g.W + txLeftIndent(st, tabCount, stops);
        PagePoint pt;
        if (!vertical) {
            switch (st->align & 0x3) {
            case 1: pt.x = (rect.left + rect.right - width) / 2; break;
            case 2: pt.x = rect.right - width; break;
            default: pt.x = rect.left; break;
            }
            pt.y = top + g.BLO;
        } else {
            // Vertical lines stack sideways from the edge. With H 20 and BLO 15, a right-to-left
            // edge of 500 puts the baseline at 485, a left-to-right edge of 100 puts it at 105.
            pt.x = rtl ? edge - g.BLO : edge + g.H - g.BLO;
            int32_t h = rect.bottom - rect.top;
            uint16_t v = st->align & 0x1C;
            // A line longer than the rectangle is centred whatever the alignment, so it overhangs
            // both ends equally.
            if (v == 8 || width > h) pt.y = rect.top + (h - width) / 2;
            else if (v == 16) pt.y = rect.bottom - width;
            else pt.y = rect.top;
        }
        if (angle) geoRotatePtsAbout(&pt, 1, centre, rad);
        txDrawLine(target, pt.x, pt.y, rect.right - rect.left, g.body + lead, g.len - lead, st, tabCount, stops, true);
        // Tested after the line is drawn, so the line holding the break stays in the old column.
        // The flag must be cleared, or each later line would move another pitch.
        if (pitch && (st->columnFlags & 0x1)) {
            columnShift += pitch;
            top = firstTop;
            st->columnFlags &= static_cast<uint16_t>(~0x1);
            ++st->currentColumn;
        } else if (!vertical) {
            top += g.H;
        } else if (rtl) {
            edge -= g.H;
        } else {
            edge += g.H;
        }
        if (top < -kTextLimit || top > kTextLimit || edge < -kTextLimit || edge > kTextLimit) break;
        p = next;
    }
    txEndRuns(target);
    if (vertical) return rtl ? firstEdge - edge : edge - firstEdge;
    return top - firstTop;
}

} // namespace

// A pitch of 0 turns column handling off, so lines keep stacking in one column.
int32_t txDrawLaidOut(HDC target, const char* text, TxFmtState* st, int32_t angle, int tabCount, const int32_t* stops)
{
    return drawLines(target, 0, text, st, angle, tabCount, stops);
}

int32_t txDrawColumns(HDC target, int32_t pitch, const char* text, TxFmtState* st, int32_t angle, int tabCount,
                      const int32_t* stops)
{
    return drawLines(target, pitch, text, st, angle, tabCount, stops);
}

int32_t txDrawStringEx(HDC dc, const RECT* rect, bool vertical, bool rightToLeft, const char* text,
                       const void* fmtBlock, uint16_t align, int lineSpacing, int charSpacing, const int32_t* colours,
                       int, bool ruled)
{
    if (!text || !at(text) || !fmtBlock) return 0;
    uint32_t fg = colours ? static_cast<uint32_t>(colours[1]) : GetTextColor(dc);
    uint32_t bg = colours ? static_cast<uint32_t>(colours[2]) : GetBkColor(dc);
    TxFmtState st;
    txInitFmtStateEx(&st, fmtBlock, align, lineSpacing, charSpacing, fg, bg);
    if (ruled) st.layoutFlags |= 0x2;
    if (vertical) st.layoutFlags |= 0x4;
    if (rightToLeft) st.layoutFlags |= 0x8;

    // A leading tab array gives the stops and is not drawn.
    std::vector<int32_t> stops;
    if (txCodeKind(text) == kTxTabArray && at(text, 1) >= 5) {
        int16_t n;
        memcpy(&n, text + 3, 2);
        int room = (at(text, 1) - 5) / 2;
        // The stored count is capped by what the code's length can hold: length 11 has room for 3
        // stops, so a count of 10 reads 3.
        int count = std::max(0, std::min<int>(n, room));
        for (int i = 0; i < count; ++i) {
            uint16_t v;
            memcpy(&v, text + 5 + 2 * i, 2);
            stops.push_back(v);
        }
        text += txCodeLen(text);
        if (!at(text)) return 0;
    }
    int tabCount = static_cast<int>(stops.size());
    const int32_t* stopList = tabCount ? stops.data() : nullptr;

    RECT r = *rect;
    if (!vertical) {
        uint16_t v = align & 0x1C;
        if (v == 8 || v == 16) {
            TxFmtState copy = st;
            int32_t w = 0, h = 0;
            txMeasureLines(dc, text, &copy, tabCount, stopList, &w, &h);
            h = std::min(h, kTextLimit);
            int32_t room = r.bottom - r.top;
            // Text too tall for bottom alignment is centred instead: height 140 in 100 to 200
            // starts at 80.
            if (v == 8 || h > room) r.top = (r.top + r.bottom - h) / 2;
            else r.top = r.bottom - h;
        }
    } else if ((align & 0x3) != 2) {
        TxFmtState copy = st;
        int32_t w = 0, h = 0;
        txMeasureLines(dc, text, &copy, tabCount, stopList, &w, &h);
        w = std::min(w, kTextLimit);
        // Vertical drawing starts from a side edge, so the rectangle is narrowed to the measured
        // width: 80 centred in 100 to 500 becomes 260 to 340.
        if ((align & 0x3) == 1) {
            int32_t l = (r.left + r.right - w) / 2;
            r.right = l + w;
            r.left = l;
        } else {
            r.right = r.left + w;
        }
    }
    st.frame = r;
    st.textRect = r;
    // The pen's y is a baseline, so the DC must align text that way while drawing; the caller's
    // setting is put back afterwards.
    UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    int32_t used = txDrawLaidOut(dc, text, &st, 0, tabCount, stopList);
    SetTextAlign(dc, oldAlign);
    return used;
}

int32_t txDrawString(HDC dc, const RECT* rect, const char* text, const void* fmtBlock, uint16_t align,
                     int lineSpacing, int charSpacing, const int32_t* colours, int unused)
{
    return txDrawStringEx(dc, rect, false, false, text, fmtBlock, align, lineSpacing, charSpacing, colours, unused,
                          false);
}

int32_t txGetFormatExtent(HDC dc, const char* text, const TxFormat* fmt)
{
    if (!text || !fmt) return 0;
    TxFmtState st;
    txInitFmtStateEx(&st, &fmt->font, 0, 0, 0, 0, 0);
    return txGetTextExtent(dc, text, &st);
}
