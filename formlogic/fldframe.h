// Thin version: field frames drawn as a plain outline and fill of their rectangle, until the field frames land.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// Colours are the object's triple: line colour first. A frame style of 0
// draws nothing.
void fldDrawFrame(HDC dc, const PageRect* rect, int16_t frameStyle, int flags, const int32_t colours[3]);
void fldDrawFrameRotated(HDC dc, const PageRect* rect, int32_t angle, int16_t frameStyle, int32_t corner,
                         const int32_t colours[3]);
void fldDrawFrameBk(HDC dc, const PageRect* rect, int16_t frameStyle, int32_t corner, COLORREF colour);
// The frame's drop shadow in the shadow brush of the page being drawn.
void fldFillFrame(HDC dc, const PageRect* rect, int16_t frameStyle, int32_t corner);
