// Questions about one input box of the current page, by its index: its
// rectangle, kind, data type and format, object and tab stop, and the boxes
// found by tab stop or object. Every getter answers 0, false, none or -1 for
// an invalid index or a window without boxes.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

bool ibGetRect(HWND w, int16_t n, PageRect* out);
int16_t ibGetKind(HWND w, int16_t n);
int16_t ibGetDataType(HWND w, int16_t n);
// The data type, with the number format code into *format.
int16_t ibGetTypeFormat(HWND w, int16_t n, int32_t* format);
GmHandle ibGetObject(HWND w, int16_t n);
bool ibIsTabStop(HWND w, int16_t n);
// An entry field, list field or table cell that is a tab stop.
bool ibIsTabStopEntry(HWND w, int16_t n);
// The same for the first box of that name.
bool ibIsTabStopEntryByName(HWND w, const char* name);
// The lowest index of a tab stop; -1 none.
int16_t ibFirstTabStop(HWND w);
// The box whose field object is obj; -1 none.
int16_t ibFindByObject(HWND w, GmHandle obj);
// Sets box n's changed byte.
void ibSetChanged(HWND w, int16_t n, uint8_t changed);
