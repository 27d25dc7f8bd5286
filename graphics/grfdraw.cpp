// Drawing a chart object: the frame shared by the three kinds, then the
// body of a plot (XY and TS), a bar chart or a pie chart.
//
// Layout: the plot area is the object's rectangle moved inwards by the four
// margins (points x 20). Titles sit in strips around it: the top title
// above, the bottom title below the bottom axis's labels, the left title
// left of the left axis's labels and the right title right of the plot
// area; left and right titles are drawn turned to run downwards.
#include "graphics/grfdraw.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "foundation/drw.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "foundation/txt.h"
#include "graphics/fldframe.h"
#include "graphics/grfcalc.h"
#include "model/obdraw.h"
#include "model/objgeom.h"

namespace {
// The title font of a chart; rotated titles run downwards.
HFONT titleFont(const char* face, int32_t size, uint16_t style, bool rotated)
{
    // The stored face may fill all 32 bytes without a NUL, so 31 are copied and the last is forced
    // to 0.
    char name[kGrfFaceLen];
    std::memcpy(name, face, kGrfFaceLen - 1);
    name[kGrfFaceLen - 1] = 0;
    LOGFONTA lf;
    // A negative size counts as its absolute value. At 20 units to the point, 1600 points make
    // 32000, still under 32767.
    int32_t pts = std::min<int32_t>(std::abs(size), 1600);  // keeps the height in 16 bits
    fntMakeLogFont(&lf, name, static_cast<int16_t>(pts), static_cast<int16_t>(style));
    // GDI measures both angles in tenths of a degree, counter-clockwise, so 2700 is 270 degrees.
    // They are set alike because the GDI compatible graphics mode requires it.
    if (rotated) lf.lfEscapement = lf.lfOrientation = 2700;
    return fntCreate(&lf);
}

// The cut comes before the narrowing: 40000 characters give 32767, where a bare cast would give
// -25536.
int16_t textLen(const char* s) { return static_cast<int16_t>(std::min<size_t>(std::strlen(s), 32767)); }

// An absent tag and an empty text both draw nothing. The flag only picks the output call, so the
// caller must already have selected a font of the same orientation.
void title(HDC dc, ObjRec* r, uint32_t tag, const PageRect* strip, bool rotated)
{
    const char* s = grfTagText(r, tag);
    if (!s || !*s) return;
    if (rotated)
        txtOutRotated(dc, strip, s, textLen(s), 1 | 8);
    else
        txtOutAligned(dc, strip, s, textLen(s), 1 | 8);
}

// Measures whatever font is selected in dc, so it must be called inside the FontScope whose text
// it is for; 0 if the metrics can't be read.
int32_t textHeight(HDC dc)
{
    TEXTMETRICA tm;
    if (!GetTextMetricsA(dc, &tm)) return 0;
    return tm.tmHeight + tm.tmExternalLeading;
}

// The frame's three steps; answers the object's rectangle.
void drawFrame(HDC dc, const ObjRec* r, uint16_t style, int32_t corner, PageRect* rect)
{
    obGetRectLocked(r, rect);
    // The steps run in paint order: the outline comes last so that neither fill can cover it.
    if (r->flags & kObfShadow) fldFillFrame(dc, rect, static_cast<int16_t>(style), corner);
    if (r->fillKind == kFillSolid)
        fldDrawFrameBk(dc, rect, static_cast<int16_t>(style), corner, static_cast<COLORREF>(r->backColor));
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    fldDrawFrame(dc, rect, static_cast<int16_t>(style), corner, colours);
}

// False when the margins leave no width or height; the callers then show the frame alone. An
// object 2000 units wide with side margins of 50 points (1000 units each) has width 0 and is
// refused.
bool plotAreaOf(const PageRect* rect, const int32_t* margins, PageRect* area)
{
    *area = *rect;
    grfInsetMargins(area, margins[0], margins[1], margins[2], margins[3]);
    return area->right > area->left && area->bottom > area->top;
}

// The plot's axes from the flags; answers the width of the left axis's
// labels and the height of the bottom axis's labels.
struct AxisRoom {
    // The zeros matter: where no labels are drawn, the title strip reaches right up to the plot
    // area.
    int32_t left = 0, bottom = 0;
};

// The axis fields of the plot and bar fixed parts in one shape, so that drawAxes serves both.
struct AxisParams {
    uint16_t flags;
    double xmin, xmax, ymin, ymax;
    int32_t xdec, ydec, xdiv, ydiv, xsub, ysub, tick, subTick;
    bool bareHorizontal;  // bar charts: bottom and top axes are lines only
};

// Only the left and bottom axes report label room. The right and top ones repeat the same scale
// with negated tick lengths, and their results are dropped.
AxisRoom drawAxes(HDC dc, const PageRect* a, const AxisParams& p, int32_t h)
{
    AxisRoom room;
    // Multiplied in 64 bits because the length comes from the record: 5 points give 100, but
    // 200000000 would overflow 32 bits. The symmetric limits also let -e be taken below.
    const int32_t e = static_cast<int32_t>(std::max<int64_t>(-kGrfMaxCoord, std::min<int64_t>(kGrfMaxCoord, int64_t(p.tick) * 20)));
    const int32_t g = static_cast<int32_t>(std::max<int64_t>(-kGrfMaxCoord, std::min<int64_t>(kGrfMaxCoord, int64_t(p.subTick) * 20)));
    if (p.flags & kGrfAxisLeft) {
        // The axis runs from bottom to top because ymin belongs at the bottom edge, where the
        // page's y is larger.
        GrfAxis ax = {a->left, a->bottom, a->top, p.ymin, p.ymax, e, p.ydiv, g, p.ysub, p.ydec, h, true, true};
        room.left = grfVertAxis(dc, &ax);
    }
    if (p.flags & kGrfAxisBottom) {
        // A bar chart has no numeric x scale. Its bottom axis leaves room.bottom at 0, so the
        // bottom title's strip starts at the plot area's edge.
        if (p.bareHorizontal) {
            drwLine(dc, a->left, a->bottom, a->right, a->bottom);
        } else {
            GrfAxis ax = {a->bottom, a->left, a->right, p.xmin, p.xmax, e, p.xdiv, g, p.xsub, p.xdec, h, true, true};
            room.bottom = grfHorzAxis(dc, &ax);
        }
    }
    if (p.flags & kGrfAxisRight) {
        GrfAxis ax = {a->right, a->bottom, a->top, p.ymin, p.ymax, -e, p.ydiv, -g, p.ysub, p.ydec, h, false, false};
        grfVertAxis(dc, &ax);
    }
    if (p.flags & kGrfAxisTop) {
        if (p.bareHorizontal) {
            drwLine(dc, a->left, a->top, a->right, a->top);
        } else {
            GrfAxis ax = {a->top, a->left, a->right, p.xmin, p.xmax, -e, p.xdiv, -g, p.xsub, p.xdec, h, false, false};
            grfHorzAxis(dc, &ax);
        }
    }
    return room;
}

void baseLine(HDC dc, const PageRect* a, double base, double ymin, double ymax)
{
    // With equal bounds there is no scale to place the line on.
    if (ymin == ymax) return;
    int32_t y = grfScaleY(base, ymin, ymax, a->top, a->bottom);
    drwLine(dc, a->left, y, a->right, y);
}

// The strips of the four titles around the plot area.
void titleStrips(const PageRect* obj, const PageRect* a, const AxisRoom& room, PageRect strips[4])
{
    // The order of the strips is fixed, as callers index them by number. With the plot area
    // starting at 1440, labels 400 wide and the object's left edge at 0, the left title gets 0 to
    // 1040.
    strips[0] = {a->left, obj->top, a->right, a->top};                       // top
    strips[1] = {a->left, a->bottom + room.bottom, a->right, obj->bottom};   // bottom
    strips[2] = {obj->left, a->top, a->left - room.left, a->bottom};         // left
    strips[3] = {a->right, a->top, obj->right, a->bottom};                   // right
}

// Pairs or values of a series item, parsed from its text when it holds one.
struct SeriesValues {
    // values points either into the parsed block, which this object keeps locked and frees, or
    // straight into the chart record, which it must not free. Don't copy the struct: both copies
    // would free the same handle.
    GmHandle parsed = nullptr;
    const double* values = nullptr;
    int32_t n = 0;
    ~SeriesValues()
    {
        if (parsed) {
            gmUnlock(parsed);
            gmFree(parsed);
        }
    }
};

// False tells the caller to skip the series. A text item is parsed again on each draw, and for XY
// it must hold exactly two numbers on every non-empty line.
bool seriesValues(const unsigned char* item, bool xy, SeriesValues* out)
{
    ChartSeries head;
    std::memcpy(&head, item, sizeof head);
    if (head.n <= 0) return false;
    if (head.code == kGrfItemXYText || head.code == kGrfItemTSText) {
        const char* text = grfItemText(item);
        if (!text) return false;
        int32_t lines = 0;
        out->parsed = xy ? grfParseNumbers(text, 2, &lines) : grfParseValues(text, &lines);
        if (!out->parsed) return false;
        out->values = static_cast<const double*>(gmLock(out->parsed));
        // The stored n is drawn, but never more than the text holds.
        out->n = std::min(head.n, lines);
        return out->values != nullptr;
    }
    // Nothing is copied here, so the pointer holds only while the record stays locked. The record
    // check has already matched n to the item's length.
    out->values = reinterpret_cast<const double*>(item + kGrfSeriesHead);
    out->n = head.n;
    return true;
}

// Series are drawn in list order, so later ones lie over earlier ones. A TS series stores no x
// values; they follow from the start and the increment: with 10 and 0.5, the fifth value belongs
// at x = 12.
void drawSeries(HDC dc, ObjRec* r, const PlotChartData* d, const PageRect* a)
{
    const bool xy = r->type == kGrfXY;
    const double range[4] = {d->plotXMin, d->plotXMax, d->plotYMin, d->plotYMax};
    int16_t count = grfSeriesCount(r);
    for (int16_t i = 0; i < count; ++i) {
        const unsigned char* item = grfSeriesItem(r, i);
        if (!item) continue;
        // Declared inside the loop so that a parsed text is released before the next series is
        // read.
        SeriesValues v;
        if (!seriesValues(item, xy, &v)) continue;
        ChartSeriesStyle style;
        std::memcpy(&style, item + offsetof(ChartSeries, style), sizeof style);
        if (xy)
            grfDrawXYSeries(dc, a, v.values, v.n, range, &style);
        else
            grfDrawTSSeries(dc, a, v.values, v.n, range, d->dataXMin, d->xIncrement, &style);
    }
}

// Selects the title font (rotated or not) for the guard's lifetime.
struct FontScope {
    // The order of the members matters: sel is destroyed first and puts the old font back, and
    // only then is font deleted. GDI must not delete an object that is still selected.
    ObGdiOwn font;
    ObGdiSelect sel;
    FontScope(HDC dc, HFONT f) : font(f), sel(dc, f) {}
};

void plotBody(HDC dc, ObjRec* r, const PlotChartData* d, const PageRect* obj, const PageRect* a)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    // The record's fill colour serves as the colour of text and axes here.
    SetTextColor(dc, static_cast<COLORREF>(r->fillColor));
    // A width of 20 page units is one point.
    ObGdiOwn pen(CreatePen(PS_SOLID, 20, static_cast<COLORREF>(r->fillColor)));
    ObGdiSelect penSel(dc, pen.get());
    // Kept outside the blocks because the rotated titles, drawn under another font, still need the
    // label width measured with the first.
    AxisRoom room;
    {
        FontScope f(dc, titleFont(d->face, d->fontSize, d->fontStyle, false));
        int32_t h = textHeight(dc);
        AxisParams p = {d->axisFlags, d->plotXMin, d->plotXMax, d->plotYMin, d->plotYMax,
                        d->xDecimals, d->yDecimals, d->xDivisions, d->yDivisions, d->xSubDivisions,
                        d->ySubDivisions, d->tickLen, d->subTickLen, false};
        room = drawAxes(dc, a, p, h);
        if (d->axisFlags & kGrfBaseLine) baseLine(dc, a, d->baseValue, d->plotYMin, d->plotYMax);
        if (d->axisFlags & kGrfGridHorz) grfGridHorz(dc, a, d->yDivisions);
        if (d->axisFlags & kGrfGridVert) grfGridVert(dc, a, d->xDivisions);
        PageRect strips[4];
        titleStrips(obj, a, room, strips);
        title(dc, r, kGrfTagTop, &strips[0], false);
        title(dc, r, kGrfTagBottom, &strips[1], false);
    }
    {
        FontScope f(dc, titleFont(d->face, d->fontSize, d->fontStyle, true));
        PageRect strips[4];
        titleStrips(obj, a, room, strips);
        title(dc, r, kGrfTagLeft, &strips[2], true);
        title(dc, r, kGrfTagRight, &strips[3], true);
    }
    // Drawn last so that the data lies over the grid and axes.
    drawSeries(dc, r, d, a);
}

void barBody(HDC dc, ObjRec* r, const BarChartData* d, const PageRect* obj, const PageRect* a)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetTextColor(dc, static_cast<COLORREF>(r->fillColor));
    // Equal bounds mean that there is no y scale: the bars and base line are left out, while axes,
    // grid and titles are still drawn.
    const bool rangeSet = d->plotYMin != d->plotYMax;
    AxisRoom room;
    {
        FontScope f(dc, titleFont(d->face, d->fontSize, d->fontStyle, false));
        int32_t h = textHeight(dc);
        // The x range, decimals and divisions are zero because bareHorizontal keeps drawAxes from
        // using them.
        AxisParams p = {d->axisFlags, 0, 0, d->plotYMin, d->plotYMax, 0, d->yDecimals, 0, d->yDivisions,
                        0, d->ySubDivisions, d->tickLen, d->subTickLen, true};
        room = drawAxes(dc, a, p, h);
        if ((d->axisFlags & kGrfBaseLine) && rangeSet) baseLine(dc, a, d->baseValue, d->plotYMin, d->plotYMax);
        if (d->axisFlags & kGrfGridHorz) grfGridHorz(dc, a, d->yDivisions);
        if (d->axisFlags & kGrfGridVert) grfGridVert(dc, a, d->xDivisions);
        PageRect strips[4];
        titleStrips(obj, a, room, strips);
        title(dc, r, kGrfTagTop, &strips[0], false);
        title(dc, r, kGrfTagBottom, &strips[1], false);
        int16_t count = grfSeriesCount(r);
        if (count > 0 && rangeSet) {
            // Opaque mode makes GDI fill the background of text with white, so grid lines don't
            // run through the labels.
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, RGB(255, 255, 255));
            // Points to page units, limited like the tick lengths: 12 points give 240. A stored 0
            // asks for a computed width.
            int32_t o = static_cast<int32_t>(std::max<int64_t>(-kGrfMaxCoord, std::min<int64_t>(kGrfMaxCoord, int64_t(d->barWidth) * 20)));
            int32_t gap = grfBarGap(a->right - a->left, count, o);
            for (int16_t i = 0; i < count; ++i) {
                const unsigned char* item = grfSeriesItem(r, i);
                // The bar's place depends on i, so a skipped item leaves its slot empty and the
                // others don't move up.
                if (!item) continue;
                ChartBar bar;
                std::memcpy(&bar, item, sizeof bar);
                if (bar.code != kGrfItemBar) continue;
                grfDrawBarItem(dc, a, grfBarCentre(a->left, o, gap, i), o, &bar, grfItemLabel(item), d);
            }
            // Back to transparent, or the rotated titles below would get white boxes.
            SetBkMode(dc, TRANSPARENT);
        }
    }
    FontScope f(dc, titleFont(d->face, d->fontSize, d->fontStyle, true));
    PageRect strips[4];
    titleStrips(obj, a, room, strips);
    title(dc, r, kGrfTagLeft, &strips[2], true);
    title(dc, r, kGrfTagRight, &strips[3], true);
}

void pieBody(HDC dc, ObjRec* r, const PieChartData* d, const PageRect* obj, const PageRect* a)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetTextColor(dc, static_cast<COLORREF>(r->fillColor));
    // A pie has no axes, so the strips use zero label room.
    AxisRoom none;
    PageRect strips[4];
    titleStrips(obj, a, none, strips);
    {
        FontScope f(dc, titleFont(d->face, d->fontSize, d->fontStyle, true));
        title(dc, r, kGrfTagLeft, &strips[2], true);
        title(dc, r, kGrfTagRight, &strips[3], true);
    }
    // The rotated titles come first here so that this upright font can stay selected to the end,
    // for the slice labels.
    FontScope f(dc, titleFont(d->face, d->fontSize, d->fontStyle, false));
    title(dc, r, kGrfTagTop, &strips[0], false);
    title(dc, r, kGrfTagBottom, &strips[1], false);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    int16_t count = grfSeriesCount(r);
    for (int16_t i = 0; i < count; ++i) {
        const unsigned char* item = grfSeriesItem(r, i);
        if (!item) continue;
        ChartSlice s;
        // The record check guarantees that an item holds at least its 38-byte head, so this copy
        // stays inside it.
        std::memcpy(&s, item, sizeof s);
        if (s.code == kGrfItemSlice) grfDrawSlice(dc, a, &s, d->radius);
    }
    // A second pass, so that no slice can cover the label of an earlier one.
    for (int16_t i = 0; i < count; ++i) {
        const unsigned char* item = grfSeriesItem(r, i);
        if (!item) continue;
        ChartSlice s;
        std::memcpy(&s, item, sizeof s);
        if (s.code == kGrfItemSlice) grfDrawSliceLabel(dc, a, &s, grfItemLabel(item), d);
    }
}

// The context set-up every kind shares, undone on every return.
struct DrawScope {
    HDC dc;
    ObDrawState saved;
    int savedDc;
    // The context is saved before obBeginDraw changes it, and the destructor undoes the two steps
    // in reverse order.
    DrawScope(HDC d, const ObjRec* r) : dc(d), savedDc(SaveDC(d)) { obBeginDraw(d, r, &saved); }
    ~DrawScope()
    {
        obEndDraw(dc, &saved);
        RestoreDC(dc, savedDc);
    }
};
}  // namespace

// Serves XY and time-series plots alike. d points into the record, so r must stay locked
// throughout; a record that fails its check draws nothing, not even a frame.
void grfDrawPlot(HDC dc, ObjRec* r)
{
    PlotChartData* d = grfPlotData(r);
    if (!dc || !d) return;
    // Declared before any pen or font guard, so it is destroyed last, after they have put their
    // old objects back.
    DrawScope scope(dc, r);
    PageRect obj, a;
    drawFrame(dc, r, d->borderStyle, d->borderCorner, &obj);
    const int32_t margins[4] = {d->marginLeft, d->marginTop, d->marginRight, d->marginBottom};
    if (plotAreaOf(&obj, margins, &a)) plotBody(dc, r, d, &obj, &a);
}

void grfDrawBar(HDC dc, ObjRec* r)
{
    BarChartData* d = grfBarData(r);
    if (!dc || !d) return;
    DrawScope scope(dc, r);
    PageRect obj, a;
    drawFrame(dc, r, d->borderStyle, d->borderCorner, &obj);
    const int32_t margins[4] = {d->marginLeft, d->marginTop, d->marginRight, d->marginBottom};
    ObGdiOwn pen(obMakePen(r));
    // Without a pen of its own the chart uses the stock null pen, so lines are left out and not
    // drawn with whatever pen was selected before.
    ObGdiSelect penSel(dc, pen.get() ? pen.get() : GetStockObject(NULL_PEN));
    if (plotAreaOf(&obj, margins, &a)) barBody(dc, r, d, &obj, &a);
}

void grfDrawPie(HDC dc, ObjRec* r)
{
    PieChartData* d = grfPieData(r);
    if (!dc || !d) return;
    DrawScope scope(dc, r);
    PageRect obj, a;
    drawFrame(dc, r, d->borderStyle, d->borderCorner, &obj);
    const int32_t margins[4] = {d->marginLeft, d->marginTop, d->marginRight, d->marginBottom};
    ObGdiOwn pen(obMakePen(r));
    ObGdiSelect penSel(dc, pen.get() ? pen.get() : GetStockObject(NULL_PEN));
    if (plotAreaOf(&obj, margins, &a)) pieBody(dc, r, d, &obj, &a);
}

// Expects a locked record; other object types draw nothing.
void grfDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    switch (r->type) {
    case kGrfXY:
    case kGrfTS: grfDrawPlot(dc, r); break;
    case kGrfBar: grfDrawBar(dc, r); break;
    case kGrfPie: grfDrawPie(dc, r); break;
    default: break;
    }
}

void grfDrawObj(HDC dc, GmHandle h)
{
    // The lock lasts until the function returns, which covers every pointer into the record taken
    // while drawing.
    GmLock<ObjRec> r(h);
    if (r) grfDraw(dc, r.get());
}
