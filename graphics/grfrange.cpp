// Data ranges of charts, recomputed from their series.
#include "graphics/grfset.h"
#include <cstring>

namespace {
struct Range {
    bool any = false;
    double lo = 0, hi = 0;
    void add(double v)
    {
        if (!any) {
            lo = hi = v;
            any = true;
        } else {
            if (v < lo) lo = v;
            if (v > hi) hi = v;
        }
    }
};

// Calls fn(values) for each tuple of per values of one series item: a value
// item's n tuples, or the tuples of a well-formed text item, read line by
// line without allocating (so a range never fails for want of memory). A
// text item's n becomes its count of non-empty lines. Answers the tuples.
template <class Fn>
int32_t forEachTuple(unsigned char* item, int32_t per, Fn fn)
{
    ChartSeries s;
    memcpy(&s, item, sizeof s);
    if (s.code == kGrfItemXYPairs || s.code == kGrfItemTSValues) {
        const unsigned char* v = item + kGrfSeriesHead;
        double t[2] = {};
        for (int32_t k = 0; k < s.n; ++k) {
            memcpy(t, v + int64_t(k) * per * 8, per * 8);
            fn(t);
        }
        return s.n;
    }
    const char* text = grfItemText(item);
    int32_t count = 0, lines = 0;
    const int status = grfCountDataText(text, &count, &lines);
    memcpy(item + offsetof(ChartSeries, n), &lines, 4);
    if (status != 0 || lines == 0 || count != per) return 0;
    const char* cursor = text;
    const char* line;
    int32_t len;
    while (grfNextLine(&cursor, &line, &len)) {
        if (len == 0) continue;
        double t[2] = {};
        grfSplitNumbers(line, len, t, per);
        fn(t);
    }
    return lines;
}
}  // namespace

int grfXYDataRange(GmHandle h)
{
    GmLock<ObjRec> r(h);
    PlotChartData* d = r && r->type == kGrfXY ? grfPlotData(r.get()) : nullptr;
    if (!d || !grfSeriesList(r.get())) return 0;
    Range x, y;
    const int16_t count = grfSeriesCount(r.get());
    for (int16_t i = 0; i < count; ++i) {
        const int32_t n = forEachTuple(grfSeriesItem(r.get(), i), 2, [&](const double* t) {
            x.add(t[0]);
            y.add(t[1]);
        });
        if (n == 0) {
            // An item without pairs counts as the point (0, 0).
            x.add(0);
            y.add(0);
        }
    }
    d->dataXMin = x.lo;
    d->dataXMax = x.hi;
    d->dataYMin = y.lo;
    d->dataYMax = y.hi;
    return 1;
}

int grfTSDataRange(GmHandle h)
{
    GmLock<ObjRec> r(h);
    PlotChartData* d = r && r->type == kGrfTS ? grfPlotData(r.get()) : nullptr;
    if (!d || !grfSeriesList(r.get())) return 0;
    Range y;
    int32_t firstN = 0;
    const int16_t count = grfSeriesCount(r.get());
    for (int16_t i = 0; i < count; ++i) {
        unsigned char* item = grfSeriesItem(r.get(), i);
        forEachTuple(item, 1, [&](const double* t) { y.add(t[0]); });
        if (i == 0) memcpy(&firstN, item + offsetof(ChartSeries, n), 4);
    }
    d->dataXMin = d->xIncrement;
    d->dataXMax = firstN * d->xIncrement;
    d->dataYMin = y.lo;
    d->dataYMax = y.hi;
    return 1;
}

int grfBarDataRange(GmHandle h)
{
    GmLock<ObjRec> r(h);
    BarChartData* d = grfBarData(r.get());
    if (!d || !grfSeriesList(r.get())) return 0;
    Range y;
    const int16_t count = grfSeriesCount(r.get());
    for (int16_t i = 0; i < count; ++i) {
        ChartBar b;
        memcpy(&b, grfSeriesItem(r.get(), i), sizeof b);
        y.add(b.value);
    }
    d->dataYMin = y.lo;
    d->dataYMax = y.hi;
    return y.any ? 1 : 0;
}
