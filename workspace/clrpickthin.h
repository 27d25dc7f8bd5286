// Thin version: the system colour chooser with a caption until the palette's own colour dialogs land.
#pragma once
#include <windows.h>
#include <cstdint>

// Asks for a colour (0x00BBGGRR) starting from *color; a non-empty title
// becomes the caption. Non-zero and *color set on OK; 0 and *color kept.
int clrPickColor(HWND owner, const char* title, int32_t* color);
