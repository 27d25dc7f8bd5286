/*
 * Turns stored chart settings and data values into drawable numbers, without touching a device or
 * a record. Stored counts are first brought into range, then positions, values and label texts are
 * computed from them, so the axis code calls the clamping functions before the tick functions.
 * Margins are in points and become page units by a factor of 20, while plot positions are already
 * in page units. Products and differences of coordinates are mostly widened to 64 bits or to
 * double first, and many results are clamped before they return to 32 bits. No state is kept
 * between calls.
 */
#include "graphics/grfcalc.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
int32_t clampCoord(int32_t v) { return std::max(-kGrfMaxCoord, std::min(kGrfMaxCoord, v)); }
}  // namespace

int32_t grfAxisDivisions(int32_t stored)
{
    if (stored <= 0) return 4;
    return std::min(stored, kGrfMaxDivisions);
}

int32_t grfSecondaryDivisions(int32_t stored) { return std::max(0, std::min(stored, kGrfMaxSecondary)); }

int32_t grfLabelDecimals(int32_t stored) { return std::max(0, std::min(stored, kGrfMaxDecimals)); }

// Each position is computed from the start rather than by adding steps, so truncation does not
// build up: 0 to 1000 in 3 parts gives 0, 333, 666 and exactly 1000. b may be less than a.
int32_t grfAxisTickPos(int32_t a, int32_t b, int32_t i, int32_t m)
{
    if (m == 0) return a;
    return static_cast<int32_t>(a + (static_cast<int64_t>(b) - a) * i / m);
}

int32_t grfAxisSecondaryPos(int32_t p, int32_t a, int32_t b, int32_t m, int32_t j, int32_t k)
{
    if (m == 0 || k == 0) return p;
    // The main step is truncated before it is divided: 0 to 1000 with m = 3 and k = 4 has step
    // 333, so j = 3 lies 249 after p.
    int64_t step = (static_cast<int64_t>(b) - a) / m;
    return static_cast<int32_t>(p + step * j / k);
}

double grfAxisValue(double v0, double v1, int32_t i, int32_t m)
{
    // The last label is the range end itself, never a sum that drifted.
    if (m == 0 || i >= m) return v1;
    return v0 + i * (v1 - v0) / m;
}

int32_t grfFormatValue(char* out, size_t size, double value, int32_t decimals)
{
    if (!out || size == 0) return 0;
    // snprintf cuts a huge value (1e300 has 301 digits) to the buffer, so
    // no stored value can overrun a label.
    int n = std::snprintf(out, size, "%-12.*f", static_cast<int>(grfLabelDecimals(decimals)), value);
    if (n < 0) {
        out[0] = 0;
        return 0;
    }
    // snprintf answers the length the whole text would have had, so the length is measured again
    // in case the text was cut.
    int32_t len = static_cast<int32_t>(std::strlen(out));
    while (len > 0 && out[len - 1] == ' ') out[--len] = 0;
    return len;
}

// Linear map of xmin to x0 and xmax to x1: 25 in 0..100 on 1000..5000 gives 2000. An empty range
// would divide by zero and answers x0 instead.
int32_t grfScaleX(double v, double xmin, double xmax, int32_t x0, int32_t x1)
{
    if (xmax == xmin) return x0;
    return clampCoord(geoRound((v - xmin) * (static_cast<double>(x1) - x0) / (xmax - xmin) + x0));
}

int32_t grfScaleY(double v, double ymin, double ymax, int32_t y0, int32_t y1)
{
    if (ymax == ymin) return y0;
    return clampCoord(geoRound((v - ymax) * (static_cast<double>(y1) - y0) / (ymin - ymax) + y0));
}

int32_t grfTSPointX(int32_t x0, int32_t x1, double xmin, double xmax, double firstX, double increment,
                    int32_t i, double shift)
{
    if (xmax == xmin) return x0;
    // Page units per unit of x. With u = 10, d = 10 and increment 5, value 2 lies 200 from x0, and
    // with shift 0.5 it lies 225 from it.
    double u = (static_cast<double>(x1) - x0) / (xmax - xmin);
    double d = firstX - xmin;
    return clampCoord(geoRound(u * (d + increment * (i + shift)) + x0));
}

// A 4000 by 3000 rectangle with margins of 10 leaves 3600 by 2600 and a radius of 1300. Margins
// that do not fit give a zero or negative radius, so test with grfMarginsFit first.
int32_t grfPieRadius(int32_t width, int32_t height, int32_t l, int32_t t, int32_t r, int32_t b)
{
    int64_t w = width - (static_cast<int64_t>(l) + r) * 20;
    int64_t h = height - (static_cast<int64_t>(t) + b) * 20;
    int64_t m = std::min(w, h) / 2;
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, m)));
}

// starts and ends must hold n entries each; fractions may be null. Each slice starts where the one
// before it ended, which leaves no gaps.
bool grfPieAngles(const double* values, int32_t n, int16_t* starts, int16_t* ends, double* fractions)
{
    if (!values || n <= 0) return false;
    double total = 0;
    for (int32_t i = 0; i < n; ++i) total += values[i];
    // Only NaN differs from itself, so the second test stops a list containing one before anything
    // is written.
    if (total == 0 || total != total) return false;
    // The running angle is kept in 32 bits and each stored angle clamped, so
    // a damaged list of mixed signs cannot wrap the 16-bit fields.
    int64_t a = 0;
    for (int32_t i = 0; i < n; ++i) {
        double f = values[i] / total;
        if (fractions) fractions[i] = f;
        int64_t e = a + geoRound(f * 3600);
        e = std::max<int64_t>(-32768, std::min<int64_t>(32767, e));
        // The last slice absorbs the rounding: seven equal values give 514 each for six slices,
        // ending at 3084, and the last one runs on to 3600.
        if (i == n - 1) e = 3600;
        starts[i] = static_cast<int16_t>(a);
        ends[i] = static_cast<int16_t>(e);
        a = e;
    }
    return true;
}

// The comparison is strict, so margins that use up the whole width or height do not fit.
bool grfMarginsFit(int32_t width, int32_t height, int32_t l, int32_t t, int32_t r, int32_t b)
{
    return (static_cast<int64_t>(l) + r) * 20 < width && (static_cast<int64_t>(t) + b) * 20 < height;
}

// Five bars on 9000 page units get slots of 1800, bars of 900 and so a width of 45 points.
int32_t grfBarDefaultWidth(int32_t plotWidth, int32_t count)
{
    if (count <= 0) return 0;
    int32_t px = static_cast<int32_t>(plotWidth / (2 * static_cast<int64_t>(count)));
    return geoRound(px / 20.0);
}

// Five bars of 900 on 9000 leave 4500 for six gaps of 750, one on either side of every bar. Bars
// too wide for the plot give a negative gap and overlap.
int32_t grfBarGap(int32_t plotWidth, int32_t count, int32_t o)
{
    int64_t g = (plotWidth - static_cast<int64_t>(count) * o) / (static_cast<int64_t>(count) + 1);
    return static_cast<int32_t>(std::max<int64_t>(-kGrfMaxCoord, std::min<int64_t>(kGrfMaxCoord, g)));
}

// With bars of 900 and gaps of 750, bar 0 is centred 1200 from x0 and each next one 1650 further
// on. Bar 4 is at 7800, which leaves 450 for its half and 750 for the last gap.
int32_t grfBarCentre(int32_t x0, int32_t o, int32_t gap, int32_t i)
{
    int64_t c = static_cast<int64_t>(x0) + o / 2 + gap + static_cast<int64_t>(i) * (static_cast<int64_t>(gap) + o);
    return static_cast<int32_t>(std::max<int64_t>(-kGrfMaxCoord, std::min<int64_t>(kGrfMaxCoord, c)));
}

int grfFitMargins(int32_t width, int32_t height, int32_t* l, int32_t* t, int32_t* r, int32_t* b)
{
    if (!l || !t || !r || !b || width <= 0 || height <= 0) return 0;
    int changed = 0;
    // Each margin times (W / 2) / (L + R), done in whole numbers so that the
    // truncation is exact: m x W / (2 x (L + R)).
    int64_t lr = (static_cast<int64_t>(*l) + *r) * 20;
    // An excess of up to 40 page units, or two points, is tolerated. Beyond that the pair shrinks
    // to about half the width: 60 and 60 points on a width of 2000 become 25 each, 1000 page units
    // together.
    if (lr - 40 > width && lr != 0) {
        int32_t nl = static_cast<int32_t>(static_cast<int64_t>(*l) * width / (2 * lr));
        int32_t nr = static_cast<int32_t>(static_cast<int64_t>(*r) * width / (2 * lr));
        changed |= nl != *l || nr != *r;
        *l = nl;
        *r = nr;
    }
    int64_t tb = (static_cast<int64_t>(*t) + *b) * 20;
    if (tb - 40 > height && tb != 0) {
        int32_t nt = static_cast<int32_t>(static_cast<int64_t>(*t) * height / (2 * tb));
        int32_t nb = static_cast<int32_t>(static_cast<int64_t>(*b) * height / (2 * tb));
        changed |= nt != *t || nb != *b;
        *t = nt;
        *b = nb;
    }
    return changed;
}

int32_t grfScalePoints(int32_t points, double factor) { return geoRound(points * factor); }

// Edges are clamped to 32 bits, but left may still pass right when the margins do not fit, so the
// result can be an inverted rectangle.
void grfInsetMargins(PageRect* rect, int32_t l, int32_t t, int32_t r, int32_t b)
{
    if (!rect) return;
    auto move = [](int32_t edge, int64_t by) {
        int64_t v = edge + by;
        return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v)));
    };
    rect->left = move(rect->left, static_cast<int64_t>(l) * 20);
    rect->top = move(rect->top, static_cast<int64_t>(t) * 20);
    rect->right = move(rect->right, -static_cast<int64_t>(r) * 20);
    rect->bottom = move(rect->bottom, -static_cast<int64_t>(b) * 20);
}

uint32_t grfScaleCorner(uint32_t corner, int kind, const PageRect* oldRect, const PageRect* newRect)
{
    // The same rule as the form fields' frames, which live a floor above.
    const int64_t ow = static_cast<int64_t>(oldRect->right) - oldRect->left;
    const int64_t oh = static_cast<int64_t>(oldRect->bottom) - oldRect->top;
    // This comes before the kind test, so an old rectangle without width or height returns the
    // corner unchanged for every kind.
    if (ow == 0 || oh == 0) return corner;
    if (kind != 3 || corner == 0) return 0;
    const int64_t nw = static_cast<int64_t>(newRect->right) - newRect->left;
    const int64_t nh = static_cast<int64_t>(newRect->bottom) - newRect->top;
    // The low half holds the horizontal size and the high half the vertical one. A horizontal size
    // of 100 becomes 150 when the width grows from 1000 to 1500.
    int64_t cx = corner & 0xFFFF, cy = corner >> 16;
    if (nw != ow) cx = cx * nw / ow;
    if (nh != oh) cy = cy * nh / oh;
    return static_cast<uint32_t>(cx & 0xFFFF) | (static_cast<uint32_t>(cy & 0xFFFF) << 16);
}
