// Chart arithmetic without a device context: axis divisions, positions and
// label texts, the value-to-position scales, pie angles and radius, bar
// layout, the time-series x positions, margin fitting and resize factors.
// Everything is in page units (twips) unless it says points.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"

// Limits applied when drawing; the stored values are kept as they are.
const int32_t kGrfMaxDecimals = 15;
const int32_t kGrfMaxDivisions = 1000;
const int32_t kGrfMaxSecondary = 100;
// Label buffers hold at most this many bytes with the NUL.
const int32_t kGrfLabelMax = 64;
// Positions further out than this are pulled in, since the platform draws
// 27-bit coordinates.
const int32_t kGrfMaxCoord = 1 << 26;

// Main divisions as drawn: 0 (or less) means 4, at most 1000.
int32_t grfAxisDivisions(int32_t stored);
// Secondary divisions as drawn: 0 ... 100.
int32_t grfSecondaryDivisions(int32_t stored);
// Decimals as drawn: 0 ... 15.
int32_t grfLabelDecimals(int32_t stored);

// Tick i of m between a and b: a + (b - a) * i / m, integer division.
int32_t grfAxisTickPos(int32_t a, int32_t b, int32_t i, int32_t m);
// Secondary tick j of k after main tick p: p + ((b - a) / m) * j / k.
int32_t grfAxisSecondaryPos(int32_t p, int32_t a, int32_t b, int32_t m, int32_t j, int32_t k);
// Value of tick i of m from v0 to v1; exactly v1 for i = m.
double grfAxisValue(double v0, double v1, int32_t i, int32_t m);
// The value as "%-12.*f" with the decimals (clamped), trailing blanks
// removed, into out (size bytes, at least 1); the text is cut to fit.
// Answers its length.
int32_t grfFormatValue(char* out, size_t size, double value, int32_t decimals);

// Scales of the plot area x0..x1, y0..y1 (Y max on the top edge), rounded
// and pulled into the drawable range. Callers check that the range is not
// empty first.
int32_t grfScaleX(double v, double xmin, double xmax, int32_t x0, int32_t x1);
int32_t grfScaleY(double v, double ymin, double ymax, int32_t y0, int32_t y1);
// x of time-series value i: u x (d + c x (i + shift)) + x0 with
// u = (x1 - x0) / (X max - X min), d = first x - X min, c the increment;
// shift 0 for points, 0.5 and 1.5 for the edges of a step or bar.
int32_t grfTSPointX(int32_t x0, int32_t x1, double xmin, double xmax, double firstX, double increment,
                    int32_t i, double shift);

// Pie radius: min(width - (l + r) x 20, height - (t + b) x 20) / 2, margins
// in points.
int32_t grfPieRadius(int32_t width, int32_t height, int32_t l, int32_t t, int32_t r, int32_t b);
// Angles of n slices from their values: running starts, ends by the rounded
// share of 3600, the last end 3600. Answers false (nothing written) when the
// values sum to 0 or n is 0.
bool grfPieAngles(const double* values, int32_t n, int16_t* starts, int16_t* ends, double* fractions);
// True when the margins (points) leave room inside the rectangle.
bool grfMarginsFit(int32_t width, int32_t height, int32_t l, int32_t t, int32_t r, int32_t b);

// Bar width in points for count bars on a plot area of the width: half a
// slot, rounded to the nearest point; 0 for no bars.
int32_t grfBarDefaultWidth(int32_t plotWidth, int32_t count);
// Layout of count bars of o page units: gap t = (W - count x o) / (count + 1);
// centre of bar i.
int32_t grfBarGap(int32_t plotWidth, int32_t count, int32_t o);
int32_t grfBarCentre(int32_t x0, int32_t o, int32_t gap, int32_t i);

// Shrinks margins (points) that do not fit the rectangle: when the two
// horizontal margins in page units, less 40, exceed the width, both become
// margin x (width / 2) / (left + right), truncated; the vertical ones
// likewise with the height. A width or height of 0 (or less) changes
// nothing. Answers 1 when a margin changed.
int grfFitMargins(int32_t width, int32_t height, int32_t* l, int32_t* t, int32_t* r, int32_t* b);
// A point value times the factor, rounded (halves away from zero).
int32_t grfScalePoints(int32_t points, double factor);
// The rectangle moved inwards by the margins (points).
void grfInsetMargins(PageRect* rect, int32_t l, int32_t t, int32_t r, int32_t b);
// A rounded frame's corner word rescaled from the old to the new rectangle;
// 0 for other frame kinds; unchanged when the old rectangle has no size.
uint32_t grfScaleCorner(uint32_t corner, int kind, const PageRect* oldRect, const PageRect* newRect);
