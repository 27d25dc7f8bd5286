/*
 * Turns the data text into minimum and maximum values and fits the plot limits to them. The XY and
 * TS rules parse the text into a temporary block of doubles, scan it and free it; the bar rule
 * walks the lines itself, because a colour and label may follow the value. Fields are written only
 * after the whole text has parsed. The TS rule uses the increment already stored and hands back
 * the count that grfIncrementRule later needs.
 */
#include "graphics/grfsheetrange.h"
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// One axis of the XY rule.
void widenAxis(double dataMin, double dataMax, double* plotMin, double* plotMax)
{
    const double span = dataMax - dataMin;
    // For data 0 to 80 the pad is 10 and the tolerance 0.08: a plot minimum of 0.05 stays, one of
    // 5 becomes -10. Limits only move outward.
    const double pad = span / 8;
    const double tolerance = std::fabs(span / 1000);
    if (*plotMin - dataMin > tolerance) *plotMin = dataMin - pad;
    if (dataMax - *plotMax > tolerance) *plotMax = dataMax + pad;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool grfRangeRuleXY(PlotChartData* d, const char* text)
{
    if (!d || !text) return false;
    int32_t lines = 0;
    GmHandle pairs = grfParseNumbers(text, 2, &lines);
    if (!pairs) return false;
    if (lines <= 0) {
        gmFree(pairs);
        return false;
    }
    {
        // The inner block ends the lock before the handle is freed.
        GmLock<double> p(pairs);
        const double* v = p.get();
        // Seeded from the first pair, which is why zero lines are turned away above. X values
        // stand at even places, Y at odd ones.
        double x0 = v[0], x1 = v[0], y0 = v[1], y1 = v[1];
        for (int32_t i = 1; i < lines; ++i) {
            x0 = std::fmin(x0, v[2 * i]);
            x1 = std::fmax(x1, v[2 * i]);
            y0 = std::fmin(y0, v[2 * i + 1]);
            y1 = std::fmax(y1, v[2 * i + 1]);
        }
        d->dataXMin = x0;
        d->dataXMax = x1;
        d->dataYMin = y0;
        d->dataYMax = y1;
    }
    gmFree(pairs);
    widenAxis(d->dataXMin, d->dataXMax, &d->plotXMin, &d->plotXMax);
    widenAxis(d->dataYMin, d->dataYMax, &d->plotYMin, &d->plotYMax);
    return true;
}

bool grfRangeRuleTS(PlotChartData* d, const char* text, int32_t* n)
{
    if (!d || !text) return false;
    int32_t lines = 0;
    GmHandle values = grfParseValues(text, &lines);
    if (!values) return false;
    if (lines <= 0) {
        gmFree(values);
        return false;
    }
    {
        GmLock<double> p(values);
        const double* v = p.get();
        double y0 = v[0], y1 = v[0];
        for (int32_t i = 1; i < lines; ++i) {
            y0 = std::fmin(y0, v[i]);
            y1 = std::fmax(y1, v[i]);
        }
        d->dataYMin = y0;
        d->dataYMax = y1;
    }
    gmFree(values);
    if (n) *n = lines;
    d->dataXMin = 0;
    d->dataXMax = lines * d->xIncrement;
    // Written as a negation so that equal, inverted and NaN limits all take the data range.
    if (!(d->plotYMin < d->plotYMax)) {
        d->plotYMin = d->dataYMin;
        d->plotYMax = d->dataYMax;
    }
    d->plotYMin = std::fmin(d->plotYMin, d->dataYMin);
    d->plotYMax = std::fmax(d->plotYMax, d->dataYMax);
    if (!(d->plotXMin < d->plotXMax)) {
        d->plotXMin = d->dataXMin;
        // 10 values with an increment of 0.5 give data to 5 and a plot to 5.5.
        d->plotXMax = d->dataXMax + d->xIncrement;
    }
    d->plotXMin = std::fmin(d->plotXMin, d->dataXMin);
    d->plotXMax = std::fmax(d->plotXMax, d->dataXMax);
    return true;
}

// Leaves the plot range alone; only the increment and the data X range change.
void grfIncrementRule(PlotChartData* d, double increment, int32_t n)
{
    if (!d) return;
    d->xIncrement = increment;
    d->dataXMin = 0;
    d->dataXMax = n * increment;
}

bool grfRangeRuleBar(BarChartData* d, const char* text)
{
    if (!d || !text) return false;
    const char* cursor = text;
    const char* line = nullptr;
    int32_t len = 0;
    int32_t count = 0;
    double lo = 0, hi = 0;
    while (grfNextLine(&cursor, &line, &len)) {
        int32_t i = 0;
        while (i < len && isBlank(line[i])) ++i;
        int32_t end = i;
        while (end < len && !isBlank(line[end])) ++end;
        if (end == i) continue;   // an empty line
        char word[64];
        // The word needs room for its terminator, so 63 characters is the longest accepted; a
        // longer one fails the whole text.
        if (end - i >= static_cast<int32_t>(sizeof word)) return false;
        memcpy(word, line + i, end - i);
        word[end - i] = 0;
        char* stop = nullptr;
        const double v = strtod(word, &stop);
        // The number must fill the word, so "12x" fails; "inf", "nan" and an overflowing "1e999"
        // fail as not finite.
        if (stop == word || *stop || !std::isfinite(v)) return false;
        // The first value replaces the initial zeros, which would otherwise count as data.
        lo = count ? std::fmin(lo, v) : v;
        hi = count ? std::fmax(hi, v) : v;
        ++count;
    }
    if (count == 0) return false;
    d->dataYMin = lo;
    d->dataYMax = hi;
    if (d->plotYMin == d->plotYMax) {
        // Data from -40 to 60 gives a plot from -65 to 60; data from 5 to 20 gives 0 to 20.
        d->plotYMin = lo >= 0 ? 0 : lo - (hi - lo) / 4;
        d->plotYMax = hi;
    }
    if (d->baseValue < d->plotYMin || d->baseValue > d->plotYMax) d->baseValue = d->plotYMin;
    return true;
}

bool grfParseInt(const char* text, bool allowSign, int32_t* out)
{
    if (!text || !out) return false;
    while (isBlank(*text)) ++text;
    const char* p = text;
    bool negative = false;
    if (allowSign && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (!isdigit(static_cast<unsigned char>(*p))) return false;
    int64_t v = 0;
    while (isdigit(static_cast<unsigned char>(*p))) {
        v = v * 10 + (*p++ - '0');
        // Checked at every digit, so v cannot overflow 64 bits however long the text is.
        if (v > int64_t(1) << 32) return false;
    }
    while (isBlank(*p)) ++p;
    if (*p) return false;
    if (negative) v = -v;
    // The sign is applied in 64 bits before this test, so "-2147483648" passes and "2147483648"
    // does not.
    if (allowSign ? (v < INT32_MIN || v > INT32_MAX) : v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}
