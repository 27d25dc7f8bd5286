// The data of a chart inside its plot area: XY and TS series, symbols,
// bars and pie slices with their labels.
#include "graphics/grfdraw.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/drw.h"
#include "foundation/outline.h"
#include "foundation/txt.h"
#include "graphics/grfcalc.h"
#include "model/obdraw.h"

namespace {
// Shared by all the calls below. A hook that is not set makes its caller draw nothing or answer 0
// or false, so charts work without them.
GrfHooks g_hooks = {};

// A pen from a series style: bits 8-11 of the line style word give the kind.
HPEN seriesPen(const ChartSeriesStyle* s)
{
    int style = geoLineStyleToPenStyle(s->lineStyle);
    int32_t width = std::max<int32_t>(0, std::min<int32_t>(s->penWidth, 28800));
    // GDI draws broken line styles only with pens at most 1 wide; a wider one would come out
    // solid. So a dashed style with penWidth 20 gets width 1, and only a solid pen uses the
    // clamped width.
    return CreatePen(style, style == PS_SOLID ? width : 1, s->color);
}

// A range without extent in X or Y gives no scale to place points by, so both series functions
// draw nothing for it.
bool emptyRange(const double range[4]) { return range[0] == range[1] || range[2] == range[3]; }
}  // namespace

// Null clears all hooks. The structure is copied, so the caller's own need not outlive the call.
void grfSetHooks(const GrfHooks* hooks) { g_hooks = hooks ? *hooks : GrfHooks{}; }

void grfRecordChange(HWND window, GmHandle obj)
{
    if (g_hooks.recordChange) g_hooks.recordChange(window, obj);
}

int grfChooseSymbol(HWND window, int16_t* kind)
{
    return g_hooks.chooseSymbol && kind ? g_hooks.chooseSymbol(window, kind) : 0;
}

bool grfBorderDlg(HWND owner, const char* caption, int16_t* style, uint32_t* corner)
{
    // True only when the hook is set, both result pointers are given and the dialog itself answers
    // true.
    return g_hooks.borderDlg && style && corner && g_hooks.borderDlg(owner, caption, style, corner);
}

void grfDrawSymbol(HDC dc, int32_t x, int32_t y, int16_t kind, int32_t half, COLORREF colour)
{
    if (!dc || kind == 0 || !g_hooks.drawSymbol) return;
    half = std::max<int32_t>(0, std::min(half, kGrfMaxCoord));
    // The symbol is centred on the point: x = 500 with half = 100 spans 400 to 600. A negative
    // half has become 0 by now.
    PageRect r = {x - half, y - half, x + half, y + half};
    g_hooks.drawSymbol(dc, &r, kind, colour);
}

// range: X min, X max, Y min, Y max.
void grfDrawXYSeries(HDC dc, const PageRect* area, const double* pairs, int32_t n, const double range[4],
                     const ChartSeriesStyle* style)
{
    if (!dc || !area || !pairs || !range || !style || n <= 0 || emptyRange(range)) return;
    const bool connect = style->display == kGrfShowLine || style->display == kGrfShowSymbolLine;
    // Symbols are left out only for the plain line display or for symbol 0, so a display value
    // meant for steps or bars shows unconnected symbols here.
    const bool symbols = style->display != kGrfShowLine && style->symbol != 0;
    ObGdiOwn pen(connect ? seriesPen(style) : nullptr);
    // Declared after the pen and so destroyed before it; a GDI object must not be deleted while it
    // is selected into a device context.
    ObGdiSelect sel(dc, pen.get());
    for (int32_t i = 0; i < n; ++i) {
        int32_t x = grfScaleX(pairs[2 * i], range[0], range[1], area->left, area->right);
        int32_t y = grfScaleY(pairs[2 * i + 1], range[2], range[3], area->top, area->bottom);
        // The first point has nothing to connect to and only sets the position, so 4 points give 3
        // lines.
        if (connect && i > 0)
            LineTo(dc, x, y);
        MoveToEx(dc, x, y, nullptr);
        if (symbols) grfDrawSymbol(dc, x, y, style->symbol, style->symbolHalf, style->color);
    }
}

void grfDrawTSSeries(HDC dc, const PageRect* area, const double* values, int32_t n, const double range[4],
                     double firstX, double increment, const ChartSeriesStyle* style)
{
    if (!dc || !area || !values || !range || !style || n <= 0 || emptyRange(range)) return;
    ObGdiOwn pen(seriesPen(style));
    ObGdiSelect sel(dc, pen.get());
    const int32_t x0 = area->left, x1 = area->right;
    auto xAt = [&](int32_t i, double shift) {
        return grfTSPointX(x0, x1, range[0], range[1], firstX, increment, i, shift);
    };
    for (int32_t i = 0; i < n; ++i) {
        int32_t y = grfScaleY(values[i], range[2], range[3], area->top, area->bottom);
        switch (style->display) {
        case kGrfShowStep: {
            int32_t xa = xAt(i, 0.5), xb = xAt(i, 1.5);
            // The position is still the right end of the previous value's step, so this line joins
            // that step to the start of the new one.
            if (i > 0) LineTo(dc, xa, y);
            MoveToEx(dc, xa, y, nullptr);
            LineTo(dc, xb, y);
            break;
        }
        case kGrfShowBar: {
            int32_t xa = xAt(i, 0.5), xb = xAt(i, 1.5);
            // Each bar is an open outline: up from the bottom of the area, across at the value and
            // down again, with no line along the bottom.
            MoveToEx(dc, xa, area->bottom, nullptr);
            LineTo(dc, xa, y);
            LineTo(dc, xb, y);
            LineTo(dc, xb, area->bottom);
            break;
        }
        // Takes the line and symbol displays and any unknown one; the point sits at shift 0
        // instead of spanning 0.5 to 1.5.
        default: {
            int32_t x = xAt(i, 0);
            if (i > 0 && (style->display == kGrfShowLine || style->display == kGrfShowSymbolLine))
                LineTo(dc, x, y);
            MoveToEx(dc, x, y, nullptr);
            if (style->display != kGrfShowLine && style->symbol != 0)
                grfDrawSymbol(dc, x, y, style->symbol, style->symbolHalf, style->color);
            break;
        }
        }
    }
}

void grfDrawBarItem(HDC dc, const PageRect* area, int32_t centre, int32_t o, const ChartBar* bar,
                    const char* label, const BarChartData* d)
{
    if (!dc || !area || !bar || !d) return;
    int32_t ya = grfScaleY(bar->value, d->plotYMin, d->plotYMax, area->top, area->bottom);
    int32_t yb = grfScaleY(d->baseValue, d->plotYMin, d->plotYMax, area->top, area->bottom);
    // The left edge is taken from -o / 2 and the right edge is left + o, so the bar keeps its full
    // width when o is odd: o = 5 runs from centre - 2 to centre + 3. The min and max keep top
    // above bottom for a value on either side of the base value.
    PageRect r = {centre + (-o / 2), std::min(ya, yb), centre + (-o / 2) + o, std::max(ya, yb)};
    {
        ObGdiOwn brush(CreateSolidBrush(bar->color));
        ObGdiSelect sel(dc, brush.get());
        drwRect(dc, r.left, r.top, r.right, r.bottom);
    }
    if (label && *label) {
        // The length is passed on as 16 bits, so a longer label is cut at 32767 characters.
        size_t n = std::min<size_t>(std::strlen(label), 32767);
        txtOutAligned(dc, &r, label, static_cast<int16_t>(n), 1 | 8);
    }
}

void grfDrawSlice(HDC dc, const PageRect* area, const ChartSlice* slice, int32_t radius)
{
    if (!dc || !area || !slice || radius <= 0) return;
    // A slice of no angle would make the platform's pie a whole disc over
    // the others, so an empty slice draws nothing.
    if (slice->startAngle == slice->endAngle) return;
    // Summed in 64 bits, since left + right could overflow 32. The slice's dx and dy then move it
    // away from the middle of the area.
    int64_t cx = (static_cast<int64_t>(area->left) + area->right) / 2 + slice->dx;
    int64_t cy = (static_cast<int64_t>(area->top) + area->bottom) / 2 + slice->dy;
    if (cx < -kGrfMaxCoord || cx > kGrfMaxCoord || cy < -kGrfMaxCoord || cy > kGrfMaxCoord) return;
    // A centre too far out drops the slice, while a radius too large is only cut. With both within
    // kGrfMaxCoord, the corners of the square stay within twice that.
    radius = std::min(radius, kGrfMaxCoord);
    PageRect sq = {static_cast<int32_t>(cx - radius), static_cast<int32_t>(cy - radius),
                   static_cast<int32_t>(cx + radius), static_cast<int32_t>(cy + radius)};
    ObGdiOwn brush(CreateSolidBrush(slice->color));
    ObGdiSelect sel(dc, brush.get());
    drwPie(dc, &sq, slice->startAngle, slice->endAngle, 0);
}

int32_t grfSliceLabelText(char* out, size_t size, const char* label, double fraction, bool percent,
                          int32_t decimals)
{
    if (!out || size == 0) return 0;
    std::string text = label ? label : "";
    if (percent) {
        char pct[kGrfLabelMax];
        // One byte less than the buffer is offered, which leaves room for the percent sign
        // appended next.
        grfFormatValue(pct, sizeof pct - 1, fraction * 100, decimals);
        std::strcat(pct, "%");
        // With label "Rent" and a fraction of 0.25 that formats as "25", the text is "Rent (25%)";
        // without a label it is just "25%".
        text = text.empty() ? std::string(pct) : text + " (" + pct + ")";
    }
    // A text too long for the buffer is cut to size - 1 bytes, so the NUL fits and the answer is
    // the length really stored.
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return static_cast<int32_t>(n);
}

void grfDrawSliceLabel(HDC dc, const PageRect* area, const ChartSlice* slice, const char* label,
                       const PieChartData* d)
{
    if (!dc || !area || !slice || !d || d->radius <= 0) return;
    // The same test as in grfDrawSlice, so a slice that is not drawn gets no label either.
    if (slice->startAngle == slice->endAngle) return;
    char text[512];
    int32_t n = grfSliceLabelText(text, sizeof text, label, slice->fraction, d->showPercent != 0,
                                  d->percentDecimals);
    if (n <= 0) return;
    // The centre is found as in grfDrawSlice, dx and dy included, so the label moves along with a
    // displaced slice.
    int64_t cx = (static_cast<int64_t>(area->left) + area->right) / 2 + slice->dx;
    int64_t cy = (static_cast<int64_t>(area->top) + area->bottom) / 2 + slice->dy;
    if (cx < -kGrfMaxCoord || cx > kGrfMaxCoord || cy < -kGrfMaxCoord || cy > kGrfMaxCoord) return;
    int32_t radius = std::min(d->radius, kGrfMaxCoord);
    PageRect sq = {static_cast<int32_t>(cx - radius), static_cast<int32_t>(cy - radius),
                   static_cast<int32_t>(cx + radius), static_cast<int32_t>(cy + radius)};
    PageRect box;
    // The label is aligned within the bounds of the slice itself, not of the whole pie; without
    // such bounds it is left out.
    if (!geoPieBounds(&sq, slice->startAngle, slice->endAngle, 0, &box)) return;
    txtOutAligned(dc, &box, text, static_cast<int16_t>(n), 1 | 8);
}
