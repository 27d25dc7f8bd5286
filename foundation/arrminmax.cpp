// Smallest and largest of an array of doubles.
#include "foundation/arrminmax.h"

void arrMinMax(const double* values, int32_t count, double* minimum, double* maximum)
{
    if (!values || count < 1) return;
    double lo = values[0], hi = values[0];
    for (int32_t i = 1; i < count; ++i) {
        if (values[i] < lo) lo = values[i];
        if (values[i] > hi) hi = values[i];
    }
    if (minimum) *minimum = lo;
    if (maximum) *maximum = hi;
}
