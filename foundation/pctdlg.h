// The "Percent" dialog: one whole percent above 0 and at most 800, stepped
// by 5 between 0 and 400 by its spin bar (wrapping).
#pragma once
#include <windows.h>
#include <cstdint>

enum { kPctEdit = 100, kPctSpin = 101, kPctMax = 800 };
enum { kPctOk = 0, kPctNotInteger = 945, kPctNotPositive = 946, kPctTooLarge = -800 };
extern const char kPctTooLargeText[];   // "Must not be greater than 800"
// The check of OK: kPctOk with the value, else the text that refuses it.
int dlgPercentCheck(const char* text, int16_t* value);
// Non-zero with the value on OK; the caption replaces "Percent" when given.
int dlgPercent(HWND owner, int16_t* percent, const char* caption);
