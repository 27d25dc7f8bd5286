// The program's default fonts: the frame's screen font and the font for
// text the shell draws on pages (captions of fields, labels of entry references).
#pragma once
#include <windows.h>

// The frame's default font of the face ("Arial" when none) and size (9
// outside 6 ... 14 points), remembered as the program's default face and size.
HFONT mwCreateFont(HWND frame, const char* face, int points);
// A new font of the remembered face and size (height in page units); the
// caller deletes it; the system font when it cannot be made.
HFONT mwCreateDefaultFont();
// Deletes a font unless it is the stock system font.
void mwDeleteFont(HFONT font);
// Zeros, the remembered face and the height of 10 points in twips.
void mwFillDefaultLogFont(LOGFONTA* out);
// DrawText with the frame's default font and the colour, both restored.
int mwDrawText(HDC dc, const char* text, int length, RECT* rect, UINT format, COLORREF colour);
