// 3-D frames and small marks that the program's own controls draw for
// themselves: raised and sunken rings in the system 3-D colours or in fixed
// greys, frames in the not-xor mix for feedback, a push-button face with a
// drop-down arrow, and a down-pointing mark set pixel by pixel.
//
// Rectangles are in the context's units (pixels on a device context) and
// each ring is drawn as two three-point edges, so the far end of each edge
// is left to the other edge. The caller's pen and mix mode are put back.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// n rings from the outside in; ring i uses topLeft[i] and bottomRight[i]
// (two entries each, so at most 2 rings).
void drw3DRings(HDC dc, const RECT* r, int32_t n, const COLORREF* topLeft,
                const COLORREF* bottomRight);
// One ring (depth 1) or two in the system 3-D colours; depth 0 or less draws
// nothing, above 2 counts as 2.
void drw3DFrame(HDC dc, const RECT* r, int raised, int32_t depth);
// Raised frame of depth 2 with the right edge 1 and the bottom edge 2 in.
void drw3DButton(HDC dc, const RECT* r);
// Rings in fixed greys under R2_NOTXORPEN: drawing twice takes them away.
void drw3DFrameXor(HDC dc, const RECT* r, int raised, int32_t depth);
void drw3DPairXor(HDC dc, const RECT* r, COLORREF colour);
// As drw3DPairXor with the bottom-right a third of the way from the inverse
// of the colour towards white.
void drw3DPairXorSoft(HDC dc, const RECT* r, COLORREF colour);
// Two rings in page units, pens one pixel wide, one device pixel apart.
void drw3DRaisedPage(HDC dc, const PageRect* r);
void drw3DSunkenPage(HDC dc, const PageRect* r);
void rcShrink3(RECT* r);

// Button face in COLOR_BTNFACE with its edges and a centred down arrow.
void drwDropButton(HDC dc, const RECT* r, int32_t arrowWidth, int32_t arrowHeight);
// Down-pointing triangle of rows w, w - 2, ... drawn with the current pen; an
// even width ends in a single black pixel.
void drwDropArrow(HDC dc, const RECT* r, int32_t w, int32_t h);
// Kind 1: rows from p.y - n to p.y + n, row r covering p.x - 2n + r to
// p.x + 2n - r, set pixel by pixel in the colour. Other kinds draw nothing.
void drwDropMark(HDC dc, POINT p, int32_t n, COLORREF colour, int16_t kind);
