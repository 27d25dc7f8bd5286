// "Field Alignment" ("entalign"): the horizontal and vertical parts of an
// alignment word, for fields, notes and table cells.
#pragma once
#include <windows.h>
#include <cstdint>

enum {
    kAlnLeft = 200, kAlnCentre = 201, kAlnRight = 202, kAlnTop = 203, kAlnMiddle = 204, kAlnBottom = 205,
};
// The word's parts: horizontal bits 0x103, vertical bits 0x1C.
enum : uint16_t { kAlnHorzMask = 0x103, kAlnVertMask = 0x1C, kAlnHorzNone = 0x100 };

// The caption replaces "Field Alignment" when given and not empty. On OK
// (true) *align becomes the horizontal part | the vertical part.
bool fldAlignDlg(HWND owner, const char* caption, uint16_t* align);
