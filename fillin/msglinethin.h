// Thin version: the runtime's message line (class "kz_kzmsg") as a plain
// window that shows its text, until the fill-in engine's message line lands.
#pragma once
#include <windows.h>

ATOM msgLineRegister(HINSTANCE inst);
// A child of the frame over the rectangle, with the font; none on failure.
HWND msgLineCreate(HWND frame, const RECT* r, HFONT font);
