// Colour codes inside rich text that give way to an object's own colour.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Removes the text's own foreground (role 6) or background (role 10) colour
// codes so that the object colour shows.
void txResetColor(HWND frame, GmHandle textObj, int32_t color, int role);
// The same for the simple text block of a label.
void txResetSimpleColor(HWND frame, GmHandle labelObj, int32_t color, int role);
