// Drawing primitives on a context prepared for page units. Apart from the
// sheet shadow and the dotted drawing they select nothing and save nothing:
// the caller's pen, brush, mix mode and colours apply.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// Lines (the end point is not drawn).
void drwLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void drwFrame(HDC dc, const PageRect* r);
