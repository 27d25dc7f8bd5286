// Whole-table font, font size and alignment (design program): the header's
// default and every cell take the new value, the cell texts lose the font
// codes the new value replaces, and every text is laid out again.
//
// Each works through the edit table and writes the object in one step, so
// a table that cannot be opened, or memory that runs out on the way, leaves
// the object exactly as it was (*done false). While another table is being
// edited the object is left alone as well (opening would drop that table's
// working copies). Each answers the object (handles are stable).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The whole font; every font code leaves the texts.
GmHandle tbSetFont(HWND view, GmHandle obj, const LOGFONTA* font, bool* done = nullptr);
// Only lfHeight; only the size codes leave the texts.
GmHandle tbSetFontSize(HWND view, GmHandle obj, int32_t height, bool* done = nullptr);
// The default alignment word and every cell's; the texts keep their codes.
GmHandle tbSetAlign(HWND view, GmHandle obj, int16_t align, bool* done = nullptr);
