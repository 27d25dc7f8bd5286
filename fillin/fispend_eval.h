// Thin version: a box's equation evaluated with the fields of the current
// page and its tables, without error messages or report entries.
#pragma once
#include <windows.h>
#include <cstdint>

// The evaluator's code for the equation of box n (0 for no text): 0 or 1
// with the number, a negative code with 0.
int ibEvalEquation(HWND w, int16_t n, const char* equation, double* number);
