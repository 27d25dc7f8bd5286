// Colour values (0x00BBGGRR, red in the low byte): shades derived from a
// colour, the colour names that chart data texts may use, and the "rgb"
// triple form. Every shade works on the three components separately with
// integer arithmetic and answers a value whose top byte is 0.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

COLORREF rgbHalf(COLORREF c);                       // each component / 2
COLORREF rgbDarker(COLORREF c);                     // c * 2 / 3
COLORREF rgbLighter(COLORREF c);                    // 255 - (255 - c) / 4
COLORREF rgbPaler(COLORREF c);                      // 255 - (255 - c) / 8
// Keeps 100 - percent of each component; the kept share is brought into
// 0 ... 100, so a negative percent changes nothing and 100 or more is black.
COLORREF rgbDarkenPercent(COLORREF c, int16_t percent);
COLORREF rgbInvert(COLORREF c);                     // 255 - c
// Step i of n from a towards b: a + ((b - a) / n) * i per component, the
// difference divided (truncating) before it is multiplied, modulo 256. So
// step n of n may fall short of b. n of 0 or less answers a.
COLORREF rgbBlend(COLORREF a, COLORREF b, int32_t n, int32_t i);

// The colour of a name ("red", "[red]", "RED]", compared ignoring case) or of
// an "rgb" triple ("rgb(0,128,255)", "RGB 0 128 255"); -1 for anything else.
// Reads at most 64 characters and never past the text's NUL.
int32_t rgbFromName(const char* text);
// The colour of "(r g b)" or "(r, g, b)": the first character is taken as
// the opening parenthesis whatever it is, the rest is cut at ")" and split
// at blanks and commas. -1 unless there are three numbers within 0 ... 255.
// The text is changed in place.
int32_t rgbParseTriple(char* text);
// New list (the caller frees it) of the 22 colour names, each followed by the
// delimiter, in the order colour choosers offer them.
GmHandle rgbNameList(char delim);
