// The "Image Fill Option" dialog ("filloptn"): how a picture fills a
// rectangle. The option word is 0 for "Entire Rectangle", else the sum of
// 1 "Align Left and Fill Down", 2 "Align Right and Fill Down", 4 "Align Top
// and Fill Right", 8 "Align Bottom and Fill Right", 16 "Align Center and
// Fill Down" and 32 "Align Center and Fill Right".
#pragma once
#include <windows.h>
#include <cstdint>

enum { kFoIdEntire = 100, kFoIdFirst = 101, kFoIdLast = 107 };

// 1 on OK with the word changed (its other bits kept), 0 on Cancel; a
// non-empty title replaces the caption.
int imgFillOptDialog(HWND owner, const char* title, int16_t* option);
