// Typing into the open edit.
#pragma once
#include <windows.h>
#include <cstdint>

// 1 when the character was entered, 0 when refused.
int16_t txTypeChar(HWND window, int16_t ch);
