// The effect module: gradient bands and raised (3-D) lettering drawn with
// plain GDI on any DC, in device units. Used by the 3-D text object and its
// dialog's preview.
#pragma once
#include <windows.h>
#include <cstdint>

// Gradient kinds: the direction in which the colour runs from start to end.
enum EfxGradient : int32_t {
    kEfxVertical = 0,          // top to bottom
    kEfxHorizontal = 2,        // left to right
    kEfxWrap = 5,              // from the edges to the centre
    kEfxDiagBackward = 6,      // top right to bottom left
    kEfxDiagForward = 8,       // top left to bottom right
    kEfxDiagBackCenter = 10,   // both back corners to the backward diagonal
    kEfxDiagForwardCenter = 12,// both corners to the forward diagonal
    kEfxEllipse = 15,          // from the rectangle's corners to its centre
};
const int32_t kEfxDefaultSteps = 64;
const int32_t kEfxMaxSteps = 256;

// Fills the rectangle of the DC with steps bands from start to end (steps
// below 1 count as the default, above kEfxMaxSteps as that many). An unknown
// kind fills as kEfxVertical. Answers 1, 0 when the rectangle is empty.
int efxGradientFill(HDC dc, const RECT* r, int32_t kind, COLORREF start, COLORREF end, int32_t steps);

// Shadow kinds in the low 4 bits of a 3-D text style.
enum : int32_t { kEfxNoShadow = 0, kEfxDropShadow = 5, kEfxBlockShadow = 6, kEfxBlockOutline = 7 };

// Shadow depths beyond this many pixels are not drawn.
const int32_t kEfxMaxDepth = 1 << 15;

// Draws one line of text as raised lettering centred in the rectangle,
// turned by the rotation (tenths of a degree, counter-clockwise) about the
// rectangle's centre: the shadow of the style at (dx, dy), the face filled
// in the face colour or, with a gradient DC, with that DC's bitmap (laid
// over the rectangle), and the edge stroked in the edge colour. The DC's
// state is restored. Answers 1, 0 when nothing could be drawn.
int efx3dText(HDC dc, const char* text, const RECT* r, int32_t rotation, int32_t style, int32_t dx,
              int32_t dy, COLORREF face, COLORREF shadow, COLORREF edge, HFONT font, HDC gradient);
