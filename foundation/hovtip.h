// Off-screen copies of a window's (or the screen's) pixels, and the hover
// label drawn straight onto a window or the screen: the pixels under it are
// kept in an off-screen bitmap and put back when it goes.
//
// At most one hover label exists at a time (module state, UI thread only).
// A window of none means the screen.
#pragma once
#include <windows.h>
#include <cstdint>

// New bitmap (the caller deletes it) compatible with the context holding a
// copy of the rectangle's pixels; its dimension records the width and height.
HBITMAP offCaptureRect(HDC dc, const RECT* r);
HBITMAP offCaptureWindowRect(HWND window, const RECT* r);
// Copies the bitmap, at its recorded dimension, back to (x, y) of the window's
// client area.
BOOL offRestore(HWND window, int32_t x, int32_t y, HBITMAP bitmap);

// Selects the font into the context (it stays selected) and lays the label
// out at (x, y), moved to lie within the device with a margin of 4; answers
// the text origin, x in the low 16 bits and y in the high 16 bits.
uint32_t hovTipLayout(HDC dc, int32_t x, int32_t y, const char* text, HFONT font, RECT* out);
// Shows the label: 0 and nothing done while one is shown already.
int hovTipShow(HWND window, int32_t x, int32_t y, const char* text, HFONT font,
               COLORREF textColour, COLORREF background);
int hovTipShowBlack(HWND window, int32_t x, int32_t y, const char* text, HFONT font,
                    COLORREF background);
// Puts the saved pixels back and forgets the label; 0 when none was shown.
int hovTipHide(HWND window);
