// Caption geometry of the input boxes, as the object model's invalidation
// asks for it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// Shrinks the rectangle by the input-box focus margin (fillin/ibdraw.cpp).
void ibInsetRect(PageRect* r);
// The rectangle becomes the space the caption takes inside it, laid out by
// the alignment flags with the context's current font.
void ibCaptionRect(HDC dc, PageRect* r, const char* caption, int16_t flags);
