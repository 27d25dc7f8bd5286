// Thin version: the "value" dialog that asks for one number, until the small value dialogs land.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kValPrompt = 99, kValEdit = 100, kValSpin = 101, kValOk = 999, kValCancel = 998 };
// Value kinds of dlgValue: int16, int32, double.
enum { kValShort = 4, kValLong = 5, kValDouble = 7 };

// One number of the kind; the spin bar steps it and wraps at the limits,
// which OK does not test. step, minimum, maximum and value point at values
// of the kind. 1 on OK with a readable value.
int dlgValue(HWND owner, const char* caption, const char* label, int16_t kind, const void* step,
             const void* minimum, const void* maximum, void* value, int16_t width,
             int16_t precision);
int dlgEditValue(HWND owner, const char* caption, const char* label, int16_t kind,
                 const void* step, const void* minimum, const void* maximum, void* value);
