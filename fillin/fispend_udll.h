// Thin version: formulas of the form's formula library answer 1.
#pragma once
#include <windows.h>
#include <cstdint>

// Runs the "@n" formula text for box n of the page window.
int fisCallUserFormula(HWND page, int16_t box, const char* text);
