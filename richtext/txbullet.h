// Bullets: small geometric glyphs drawn with pens and brushes in place of a
// font character (symbol codes in text, the calendar's arrow buttons, the
// input-box marker, the bullet chooser).
#pragma once
#include <windows.h>
#include <cstdint>

// Draws one bullet of the kind centred in the rectangle (page units), turned
// by the angle (tenths of a degree) about the rectangle's bottom-left
// corner, in the colour. Kinds without a glyph draw nothing. Answers 1.
int txDrawBullet(HDC dc, const RECT* rect, int32_t angle, int kind, COLORREF colour);
// Half-size of a bullet of the kind for the R of its rectangle (R = the
// smaller half side): R / 3, 2R / 3 or 7R / 8 by the kind's size class.
int32_t txBulletHalfSize(int kind, int32_t r);
// Whether the kind draws anything.
bool txIsBulletKind(int kind);

// Device mode: the choosers draw their items in device pixels; the pen is
// then one pixel wide and the markers take one unit as a pixel.
void txSetBulletDevMode(bool on);
bool txGetBulletDevMode();
