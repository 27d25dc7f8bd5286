// Extremes of double pairs.
#include "foundation/dblpair.h"

// Finds the largest or smallest x and y in one pass, each axis on its own: (1, 5) and (3, 2) give
// maxima 3 and 5, a pair not in the array.
void dblMaxXY(const double* pairs, int32_t n, double* maxX, double* maxY)
{
    if (!pairs || n < 1 || !maxX || !maxY) return;
    double x = pairs[0], y = pairs[1];
    for (int32_t i = 1; i < n; ++i) {
        if (pairs[2 * i] > x) x = pairs[2 * i];
        if (pairs[2 * i + 1] > y) y = pairs[2 * i + 1];
    }
    *maxX = x;
    *maxY = y;
}

void dblMinXY(const double* pairs, int32_t n, double* minX, double* minY)
{
    if (!pairs || n < 1 || !minX || !minY) return;
    // Starting from the first pair, not 0, keeps all-positive input right.
    double x = pairs[0], y = pairs[1];
    for (int32_t i = 1; i < n; ++i) {
        if (pairs[2 * i] < x) x = pairs[2 * i];
        if (pairs[2 * i + 1] < y) y = pairs[2 * i + 1];
    }
    *minX = x;
    *minY = y;
}
