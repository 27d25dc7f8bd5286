/*
 * Builds chart records and works out their size. initFixed makes room for the header, the name and
 * an empty fixed part and writes the defaults; the builder of each kind then adds the values of a
 * text and derives ranges from them. Two entries lead there: grfInitNew takes an object that
 * already exists, while grfCreateFromText allocates one and fills its header first. Both add the
 * titles next and store the size last, since the size is summed from the finished parts. Once the
 * fixed part stands, data or titles that cannot be stored leave a plainer chart instead of an
 * error.
 */
#include "graphics/grfnew.h"
#include "graphics/grfcalc.h"
#include "graphics/grfdraw.h"
#include "graphics/grfitem.h"
#include "graphics/grfset.h"
#include "graphics/grplace.h"
#include "model/nm.h"
#include "model/objgeom.h"
#include <cstring>

namespace {
struct Margins {
    int32_t l, t, r, b;
};

// Margins are multiples of the font size s: at s = 10 a bar chart gets 50, 40, 30 and 40, and a
// plot differs only in its right margin of 20.
Margins defaultMargins(int16_t kind, int32_t s)
{
    switch (kind) {
    case kGrfBar: return {5 * s, 4 * s, 3 * s, 4 * s};
    case kGrfPie: return {4 * s, 4 * s, 4 * s, 4 * s};
    default: return {5 * s, 4 * s, 2 * s, 4 * s};
    }
}

void copyFace(char* out, const char* face)
{
    // Clearing the field first and copying at most kGrfFaceLen - 1 characters keeps a NUL at the
    // end, also for a name that is too long. A null face leaves the field empty.
    memset(out, 0, kGrfFaceLen);
    if (face) strncpy(out, face, kGrfFaceLen - 1);
}

// Sizes the record to header, name and the empty fixed part of its kind,
// stores the rectangle and sets the defaults. None when it could not grow.
GmHandle initFixed(GmHandle h, int16_t kind, const PageRect* rect, const char* face, int32_t s,
                   double increment)
{
    int32_t header;
    {
        // The lock lives in its own block so that it is released before the record is resized.
        GmLock<ObjRec> r(h);
        if (!r) return nullptr;
        header = kObHeaderSize + r->nameLen;
    }
    const int32_t fixed = grfFixedSize(kind);
    const int32_t total = header + fixed;
    // The result is only tested: the code below goes on using h, so it relies on the handle
    // staying the same when the block is resized.
    if (!obReAlloc(h, total)) return nullptr;
    GmLock<ObjRec> r(h);
    const int32_t held = static_cast<int32_t>(gmSize(h));
    // The old end is limited to the size of the block, so a stored length that is too large cannot
    // carry the clearing below past it.
    const int32_t old = r->length < held ? r->length : held;
    unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + header;
    // Clears up to the old or the new end, whichever is further, so no bytes of earlier content
    // remain. With a header of 90, an old length of 400 and a total of 290, it zeroes 310 bytes
    // from offset 90.
    memset(d, 0, (old > total ? old : total) - header);
    r->type = kind;
    r->length = total;
    // The rectangle goes in before the margins, because the fitting and the pie radius read width
    // and height from the record.
    if (rect) obSetRectLocked(r.get(), rect);
    Margins m = defaultMargins(kind, s);
    // Margins that do not fit the rectangle are scaled down to it.
    if (rect) grfFitMargins(r->width, r->height, &m.l, &m.t, &m.r, &m.b);
    if (kind == kGrfPie) {
        PieChartData* p = reinterpret_cast<PieChartData*>(d);
        p->length = kGrfPieFixed;
        p->code = kGrfCodePie;
        p->marginLeft = m.l;
        p->marginTop = m.t;
        p->marginRight = m.r;
        p->marginBottom = m.b;
        // Uses the margins after fitting, so this must come after grfFitMargins.
        p->radius = grfPieRadius(r->width, r->height, m.l, m.t, m.r, m.b);
        p->borderStyle = 1;
        p->fontSize = s;
        copyFace(p->face, face);
    } else if (kind == kGrfBar) {
        BarChartData* b = reinterpret_cast<BarChartData*>(d);
        b->length = kGrfBarFixed;
        b->code = kGrfCodeBar;
        b->marginLeft = m.l;
        b->marginTop = m.t;
        b->marginRight = m.r;
        b->marginBottom = m.b;
        b->yDecimals = 1;
        b->yDivisions = 4;
        b->tickLen = 6;
        b->axisFlags = kGrfAxisLeft | kGrfBaseLine;
        b->borderStyle = 1;
        b->fontSize = s;
        copyFace(b->face, face);
        b->baseValue = 0.0;
    } else {
        PlotChartData* p = reinterpret_cast<PlotChartData*>(d);
        p->length = kGrfPlotFixed;
        p->code = kGrfCodePlot;
        p->marginLeft = m.l;
        p->marginTop = m.t;
        p->marginRight = m.r;
        p->marginBottom = m.b;
        p->xDecimals = 1;
        p->yDecimals = 1;
        p->xDivisions = 4;
        p->yDivisions = 4;
        p->tickLen = 6;
        p->axisFlags = kGrfAxisLeft | kGrfAxisBottom;
        p->borderStyle = 1;
        p->fontSize = s;
        copyFace(p->face, face);
        p->baseValue = 0.0;
        // Only a TS plot has an increment; for an XY plot the field keeps the zero from the
        // clearing.
        if (kind == kGrfTS) p->xIncrement = increment;
    }
    r->fillKind = kFillSolid;
    return h;
}

// The record's size field brought up to date after the fixed part changed.
void storeSize(GmHandle h)
{
    // grfGetSize writes the length into the record itself, so its answer is not needed here.
    GmLock<ObjRec> r(h);
    grfGetSize(r.get());
}
}  // namespace

GmHandle grfNewXY(GmHandle h, const PageRect* rect, const char* face, int32_t size,
                  const ChartSeriesStyle* style, const char* text)
{
    if (!initFixed(h, kGrfXY, rect, face, size, 0.0)) return nullptr;
    // From here on each way out answers h: the empty chart is already valid, and a text that makes
    // no series just leaves it empty.
    if (!text) return h;
    GmHandle item = grfNewXYText(text, style);
    if (!item) return h;
    // The item is freed right after the call, whether or not it was stored.
    GmHandle done = grfPlotPutSeries(h, item, 0);
    gmFree(item);
    if (!done) return h;
    double range[4];
    // The plot range follows the data only when a data range could be found; otherwise it stays as
    // it was.
    if (grfGetDataRange(h, range)) grfSetPlotRange(h, range[0], range[1], range[2], range[3]);
    return h;
}

GmHandle grfNewTS(GmHandle h, const PageRect* rect, const char* face, int32_t size,
                  const ChartSeriesStyle* style, const char* text, double increment)
{
    if (!initFixed(h, kGrfTS, rect, face, size, increment)) return nullptr;
    if (!text) return h;
    GmHandle item = grfNewTSText(text, style);
    if (!item) return h;
    GmHandle done = grfPlotPutSeries(h, item, 0);
    gmFree(item);
    if (!done) return h;
    double range[4];
    if (grfGetTSDataRange(h, range)) grfSetPlotRange(h, range[0], range[1], range[2], range[3]);
    return h;
}

GmHandle grfNewBar(GmHandle h, const PageRect* rect, const char* face, int32_t size, const char* text)
{
    if (!initFixed(h, kGrfBar, rect, face, size, 0.0)) return nullptr;
    if (!text) return h;
    // The order matters: the range is computed from the stored bars, so they must be in the record
    // first.
    grfBarSetData(h, text);
    grfBarDataRange(h);
    grfBarValidate(h);
    return h;
}

GmHandle grfNewPie(GmHandle h, const PageRect* rect, const char* face, int32_t size, const char* text)
{
    if (!initFixed(h, kGrfPie, rect, face, size, 0.0)) return nullptr;
    if (!text) return h;
    // Validation runs only when the slices were stored; a text that fails leaves the pie without
    // data.
    if (grfPieSetData(h, text)) grfPieValidate(h);
    return h;
}

namespace {
GmHandle newOfKind(GmHandle h, int16_t kind, const PageRect* rect, const char* face, int32_t size,
                   const char* text)
{
    switch (kind) {
    case kGrfXY: return grfNewXY(h, rect, face, size, nullptr, text);
    // No increment can be given on this path, so the values of a TS plot lie 1.0 apart.
    case kGrfTS: return grfNewTS(h, rect, face, size, nullptr, text, 1.0);
    case kGrfBar: return grfNewBar(h, rect, face, size, text);
    case kGrfPie: return grfNewPie(h, rect, face, size, text);
    default: return h;
    }
}

// Top, left and bottom titles; a title that cannot be stored is left out.
void setTitles(GmHandle h, const char* top, const char* left, const char* bottom)
{
    if (top && *top) grfSetTopTitle(h, top);
    if (left && *left) grfSetLeftTitle(h, left);
    if (bottom && *bottom) grfSetBottomTitle(h, bottom);
}
}  // namespace

GmHandle grfInitNew(GmHandle h, const PageRect* rect, const char* face, int32_t size)
{
    const int16_t kind = obGetType(h);
    // Tested before anything is written, so an object of another type comes back untouched.
    if (!grfIsChart(kind)) return h;
    // An XY plot starts with one empty text series; the others without a list.
    if (!newOfKind(h, kind, rect, face, size, kind == kGrfXY ? "" : nullptr)) return nullptr;
    char name[32];
    obGetTypeName(kind, name);
    setTitles(h, name, "Y-Value", "X-Value");
    storeSize(h);
    return h;
}

GmHandle grfCreateFromText(const PageRect* rect, int16_t kind, const char* text, const char* title,
                           const char* leftTitle, const char* bottomTitle)
{
    GmHandle h = gmNewCounted(kObHeaderSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        // The length must be set before the chart is built, because initFixed reads it to find the
        // old end of the record.
        r->length = kObHeaderSize;
        r->type = kind;
        r->layer = 1;
        r->xScale = kObScaleOne;
        r->yScale = kObScaleOne;
        r->lineWidth = 20;
        r->lineStyle = 20;
        r->fillKind = kFillSolid;
        r->lineColor = 0;
        r->fillColor = 0;
        r->backColor = 0xFFFFFF;
        // Stored here as well as in initFixed, because a kind that is not a chart returns below
        // without getting there.
        if (rect) obSetRectLocked(r.get(), rect);
    }
    if (!grfIsChart(kind)) return h;
    // An empty text still makes the XY plot's one empty series.
    newOfKind(h, kind, rect, "Arial", 10, text ? text : "");
    setTitles(h, title, leftTitle, bottomTitle);
    storeSize(h);
    return h;
}

int32_t grfGetSize(ObjRec* r)
{
    if (!r || !grfIsChart(r->type)) return 0;
    GrfFixedFields f;
    // A damaged chart keeps its length, so that nothing past it is cut off.
    if (!grfFixedFields(r, &f)) return grKeepLength(r);
    int32_t own;
    memcpy(&own, grfTypeData(r), 4);
    // Header, name, fixed part and series list are summed: 86 + 4 + 200 + 50 gives 340. The fixed
    // part's own length is its first field.
    r->length = kObHeaderSize + r->nameLen + own + *f.listLen;
    return r->length;
}

// The size slot of the kind dispatch.
