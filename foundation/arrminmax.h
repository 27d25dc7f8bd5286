// Smallest and largest of an array of doubles.
#pragma once
#include <cstdint>

// Nothing is written for a count below 1.
void arrMinMax(const double* values, int32_t count, double* minimum, double* maximum);
