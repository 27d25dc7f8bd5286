// Picking a colour off the screen: the window captures the mouse and shows
// the "trkcolor" cursor; the pixel under the pointer is read as it moves
// and shown in the status window as "(rrr ggg bbb)".
#pragma once
#include <windows.h>

// Until a mouse button is released. The left button takes the last colour
// read and answers 1 when the pointer had moved; the right button cancels
// (0). Capture, cursor and screen context are given back.
int bmpPickScreenColor(HWND window, COLORREF* colour);

// The reader of the screen pixel at a screen point (GetPixel on the screen
// by default); null restores it. Answers the reader it replaces.
typedef COLORREF (*BmpScreenReader)(POINT screen);
BmpScreenReader bmpSetScreenReader(BmpScreenReader reader);

// The status text of a colour: "(%03d %03d %03d)" of red, green and blue;
// out holds at least 16 bytes.
void bmpColorText(COLORREF colour, char* out);
