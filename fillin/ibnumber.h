// Numbers of input boxes: a computed number stored into a box by its data
// type, and the numbers equations read from boxes by index, field number or
// name, and values set and read by field reference.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kIbMsgNonNumericField = 6010, kIbMsgWrongPlace = 6017, kIbMsgBadBuffer = 6020 };

// Stores the number into box n of the current page by its data type:
// Short Integer and Rating rounded to 16 bits, Long Integer to 32, Float and
// Double rounded through the display format (Floats compared as floats).
// 1 when the number changed or the box had none, 2 when not. Other data
// types store nothing and record "Non-numeric field in the wrong place." (2).
// A number no integer can hold empties an integer box.
int16_t ibSetNumber(HWND w, int16_t n, double v);
// The same into a box the caller holds locked (of the window's current page).
struct InputBoxRec;
int16_t ibSetNumberRec(HWND w, InputBoxRec* b, double v);
// The number of a box for an equation: 0 with the number, -34 no value,
// -33 (and 6010) a box whose data type is not numeric, -30 (and 6020) a
// value that holds no number, -32 no such field.
int ibNumberForEq(HWND w, int16_t n, double* out);
// The same of a box the caller holds, its errors located there.
int ibNumberOfRec(HWND w, const InputBoxRec* b, double* out);
int ibNumberOnPage(HWND w, int16_t field, double* out);
int ibNumberByName(HWND w, const char* name, double* out);
// The block's number for box n (its errors located there): 0, -34 or -30.
int valNumberForEq(HWND w, GmHandle block, int16_t n, double* out);
// The named field (on any page) set from text converted for its data type;
// repainted on the current page, the form marked modified.
void ibSetTextByRef(HWND w, const char* ref, const char* text);
// The named field's value as text (cut to size); its length, 0 when none.
int32_t ibGetTextByRef(HWND w, const char* ref, char* out, int32_t size);
