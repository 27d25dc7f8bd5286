// Thin version: the colour rich-text drawing gives runs that carry the
// special colour flag, until the text drawing of those runs lands.
#pragma once
#include <windows.h>
#include <cstdint>

// Takes the second colour of a triple {c0, flag colour, c2}; none keeps it.
void rtSetFlagColor(const int32_t* colors);
COLORREF rtGetFlagColor();
