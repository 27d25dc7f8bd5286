// What the shopping cart's commands ask of its DataView window: the cart
// variant made at a rectangle, its last row selected, its changes marked,
// the fields it shows and their widths, and the record names it lists.
#pragma once
#include <windows.h>
#include <cstdint>
#include "rtdatabase/dv.h"

// The cart variant of a DataView window at the rectangle (screen pixels),
// handing records over with the command given; none when it cannot be made.
HWND dvCreateCartWindow(HWND owner, const char* title, const RECT* rect, int xferCommand);
void dvSelectLastRow(HWND view);
void dvMarkChanged(HWND view);
// Shows only the named fields, in the order given (names separated by the
// delimiter); names the form does not have are skipped, and a list naming
// none leaves the columns as they are.
void dvSetShownFields(HWND view, const char* list, char delimiter);
// Every column the given width in characters.
void dvSetUniformWidth(HWND view, int32_t width);
// The record names of the rows in their order, each followed by a line
// feed (cut to fit out); the number of rows.
int32_t dvListedNames(HWND view, char* out, int32_t size);
