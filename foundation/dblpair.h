// Extremes of arrays of double pairs (x, y).
#pragma once
#include <cstdint>

// n >= 1 pairs; with n below 1 the outputs are left as they are.
void dblMaxXY(const double* pairs, int32_t n, double* maxX, double* maxY);
void dblMinXY(const double* pairs, int32_t n, double* minX, double* minY);
