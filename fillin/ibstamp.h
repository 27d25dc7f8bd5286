// Time and date stamps: boxes of the time and date data types filled with
// "now" rather than typed.
//
//   data type  stored value
//   8          the time as text, time style 1
//   9          today as text, stamp style 1
//   15, 16     stamp styles 2 and 3
//   18, 19     stamp styles 25 and 26
//   17         a Long value: seconds since 1970-01-01 UTC
//   10 to 14 and every type outside 8 to 19 are no stamps.
#pragma once
#include <windows.h>
#include <cstdint>
#include <ctime>

// Whether the data type is a stamp type.
bool ibIsStampType(int16_t dataType);
// Stamps box n with the moment: a changed value repaints the box, and marks
// the form modified when the box was not empty before. False when the data
// type is no stamp type.
bool ibStampValueAt(HWND w, int16_t n, time_t moment);
bool ibStampValue(HWND w, int16_t n);
// Stamps every stamp box of the current page, repainting each; 1.
int ibStampAll(HWND w);
// Stamps the stamp boxes of the current page that hold no value yet (those
// of a new record, a page shown for the first time); a box that holds a
// value, one typed or retrieved, keeps it. The count stamped.
int ibStampEmptyAt(HWND w, time_t moment);
int ibStampEmpty(HWND w);
