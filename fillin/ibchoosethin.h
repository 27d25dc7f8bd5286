// Thin version: choosing a value from a field's choice list chooses
// nothing until it is written.
#pragma once
#include <windows.h>
#include <cstdint>

// 1 when a choice was stored into box n; 0.
int ibChooseFromList(HWND w, int16_t n);
