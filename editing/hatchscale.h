// Hatch spacing: scaling with an object, and the "hthspacing" dialog that
// edits the spacing of a hatch byte (low 4 bits the style, high 4 bits the
// line spacing in points, 0 meaning 6).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kHatchDefaultSpacing = 6, kHatchMinSpacing = 2, kHatchMaxSpacing = 15 };

// The spacing a hatch byte stands for (6 for 0).
int hatchSpacingOf(uint8_t hatch);
// The hatch byte with its spacing scaled by percent (at least 2, at most
// 15); the style stays.
uint8_t hatchScaledByte(uint8_t hatch, int percent);
// Scales the spacing of every hatch-filled object of the tree (members,
// following siblings, attached objects and obj itself).
void hatchScale(GmHandle obj, int percent);

// What the dialog makes of the text of its edit field.
enum HatchEntry { kHatchEntryOk, kHatchEntryNotNumber, kHatchEntryZero };
// Reads the field's text: a spacing above 15 is taken as 15.
HatchEntry hatchReadSpacing(const char* text, int* spacing);
// Edits the spacing in the hatch byte; true on OK (the byte changed only
// then).
bool hatchSpacingDlg(HWND wnd, uint8_t* hatch);
