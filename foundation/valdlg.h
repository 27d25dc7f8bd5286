// Small modal dialogs that ask for one value: a choice among up to four
// answers (the design program's), line spacing, one number, and a column
// and row count. Each keeps its values in module state while it runs (not
// re-entrant) and hands them back only on OK.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/valtext.h"

enum { kValPrompt = 99, kValFirstRadio = 100, kValEdit = 100, kValSpin = 101, kValCombo = 100,
       kValOk = 999, kValCancel = 998, kColEdit = 120, kColSpin = 121, kRowEdit = 140,
       kRowSpin = 141 };
// Value kinds of dlgValue are those of value blocks: kValShort (int16),
// kValLong (int32) and kValDouble (double).

// The value of the chosen answer, 0 on Cancel. n is 1 to 4; the first answer
// starts selected and the unused buttons are hidden.
int32_t dlgChoice(HWND owner, const char* prompt, const char* const* texts, const int32_t* values,
                  int16_t n);
// Spacing in quarter lines (4 single, 20 five lines), offered 1.00 to 5.00.
// 1 on OK with a choice (stored), 0 on Cancel (left as it was).
int dlgLineSpacing(HWND owner, uint8_t* spacing);
// One number of the kind; the spin bar steps it and wraps at the limits,
// which OK does not test. step, minimum, maximum and value point at values
// of the kind. 1 on OK with a readable value.
int dlgValue(HWND owner, const char* caption, const char* label, int16_t kind, const void* step,
             const void* minimum, const void* maximum, void* value, int16_t width,
             int16_t precision);
int dlgEditValue(HWND owner, const char* caption, const char* label, int16_t kind,
                 const void* step, const void* minimum, const void* maximum, void* value);
// Columns and rows, each an integer above 0 (the maxima bound only the spin
// bars); the caption "Grid" unless one is given.
int dlgColRow(HWND owner, const char* caption, int16_t maxCols, int16_t* cols, int16_t maxRows,
              int16_t* rows);
int dlgColRowInt(HWND owner, const char* caption, int32_t maxCols, int32_t* cols,
                 int32_t maxRows, int32_t* rows);
