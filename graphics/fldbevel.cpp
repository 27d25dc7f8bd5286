// 3-D bevels: two tinted bands and an outline.
#include "graphics/fldbevel.h"
#include "graphics/fldcorner.h"
#include "foundation/drw.h"
#include "foundation/map.h"
#include "foundation/outline.h"
#include "foundation/rgb.h"
#include "model/obdraw.h"

namespace {
void fillPoly(HDC dc, const PagePoint* pts, int16_t n, COLORREF colour)
{
    // Declared before the two selections, so it is destroyed after them: GDI must not delete a
    // brush that is still selected.
    ObGdiOwn brush(CreateSolidBrush(colour));
    ObGdiSelect b(dc, brush.get());
    ObGdiSelect p(dc, GetStockObject(NULL_PEN));
    drwPolygon(dc, pts, n);
}

// Paints both bands without an outline. They meet along the lower-left and upper-right diagonals;
// the middle of the rectangle is left untouched.
void bands(HDC dc, const PageRect* r, int32_t w, int32_t h, COLORREF topLeft, COLORREF bottomRight)
{
    PagePoint tl[6], br[6];
    bvlTopLeftPts(r, w, h, tl);
    bvlBottomRightPts(r, w, h, dcPixelWidth(), br);
    fillPoly(dc, tl, 6, topLeft);
    fillPoly(dc, br, 6, bottomRight);
}

// Four lines round the rectangle, 1 point wide, in the line colour.
void bvlDrawOutline(HDC dc, const PageRect* r, COLORREF colour)
{
    ObGdiOwn pen(CreatePen(PS_SOLID, 20, colour));
    ObGdiSelect p(dc, pen.get());
    MoveToEx(dc, r->left, r->top, nullptr);
    LineTo(dc, r->right, r->top);
    LineTo(dc, r->right, r->bottom);
    LineTo(dc, r->left, r->bottom);
    LineTo(dc, r->left, r->top);
}

// One open path up the left side and along the top, so a recessed bevel can give these two sides a
// colour of their own.
void bvlDrawEdgeTL(HDC dc, const PageRect* r, COLORREF colour)
{
    ObGdiOwn pen(CreatePen(PS_SOLID, 20, colour));
    ObGdiSelect p(dc, pen.get());
    MoveToEx(dc, r->left, r->bottom, nullptr);
    LineTo(dc, r->left, r->top);
    LineTo(dc, r->right, r->top);
}

void bvlDrawEdgeBR(HDC dc, const PageRect* r, COLORREF colour)
{
    ObGdiOwn pen(CreatePen(PS_SOLID, 20, colour));
    ObGdiSelect p(dc, pen.get());
    MoveToEx(dc, r->right, r->top, nullptr);
    LineTo(dc, r->right, r->bottom);
    LineTo(dc, r->left, r->bottom);
}

// Both tints are derived from the background, the third colour of the triple.
COLORREF bg(const int32_t c[3]) { return static_cast<COLORREF>(c[2]); }
}  // namespace

int32_t bvlBevelWidth() { return 40; }

// An L-shaped band with mitred ends. For a rectangle 0, 0, 400, 200 and w = h = 40 the points are
// (0,0), (400,0), (360,40), (40,40), (40,160), (0,200).
void bvlTopLeftPts(const PageRect* r, int32_t w, int32_t h, PagePoint out[6])
{
    out[0] = {r->left, r->top};
    out[1] = {r->right, r->top};
    out[2] = {r->right - w, r->top + h};
    out[3] = {r->left + w, r->top + h};
    out[4] = {r->left + w, r->bottom - h};
    out[5] = {r->left, r->bottom};
}

// The matching lower-right band, its inner edges moved outwards by p. With the same rectangle and
// p = 15 the inner corner is (375,175), so the band is 25 thick instead of 40.
void bvlBottomRightPts(const PageRect* r, int32_t w, int32_t h, int32_t p, PagePoint out[6])
{
    out[0] = {r->left, r->bottom};
    out[1] = {r->left + w, r->bottom - h + p};
    out[2] = {r->right - w + p, r->bottom - h + p};
    out[3] = {r->right - w + p, r->top + h};
    out[4] = {r->right, r->top};
    out[5] = {r->right, r->bottom};
}

// Light falls from the upper left: the lighter tint goes there and the darker one opposite. The
// outline comes last so that it lies over the bands.
void bvlDrawRaised(HDC dc, const PageRect* r, int32_t w, int32_t h, const int32_t colours[3])
{
    if (!dc || !r || !colours) return;
    bands(dc, r, w, h, rgbLighter(bg(colours)), rgbDarker(bg(colours)));
    bvlDrawOutline(dc, r, static_cast<COLORREF>(colours[0]));
}

// The raised tints swapped. The edges use softened versions of the two tints, so the line colour
// is not used here.
void bvlDrawRecessed(HDC dc, const PageRect* r, int32_t w, int32_t h, const int32_t colours[3])
{
    if (!dc || !r || !colours) return;
    const COLORREF dark = rgbDarker(bg(colours)), light = rgbLighter(bg(colours));
    bands(dc, r, w, h, dark, light);
    bvlDrawEdgeTL(dc, r, rgbLighter(dark));
    bvlDrawEdgeBR(dc, r, rgbDarker(light));
}

void bvlDrawRect(HDC dc, const PageRect* r, int32_t w, int32_t h, const int32_t colours[3], int16_t style)
{
    if (!dc || !r || !colours) return;
    ObGdiOwn brush(CreateSolidBrush(bg(colours)));
    // Must come before the bevel: it covers the whole rectangle, and the bands then paint over its
    // rim.
    drwFillRect(dc, r, static_cast<HBRUSH>(brush.get()));
    if (style == 6) bvlDrawRecessed(dc, r, w, h, colours);
    else bvlDrawRaised(dc, r, w, h, colours);
}

// Draws two equal shapes, a dark one moved by w and h and the face over it, so the dark one shows
// just at the lower right. For 400 by 200 and w = h = 40 both are 360 by 160.
void bvlDrawRound(HDC dc, const PageRect* r, int32_t packed, int32_t w, int32_t h, const int32_t colours[3])
{
    if (!dc || !r || !colours) return;
    const PageRect shade = {r->left + w, r->top + h, r->right, r->bottom};
    int32_t cx, cy;
    // The corner is worked out once and used for both shapes, so their curves match. With packed 0
    // a 360 by 160 shape gets 160 / 6 = 26.
    fldFrameCorner(&shade, packed, &cx, &cy);
    {
        // This block puts its brush and pen out of scope before the face selects its own.
        ObGdiOwn brush(CreateSolidBrush(rgbDarker(bg(colours))));
        ObGdiSelect b(dc, brush.get());
        ObGdiSelect p(dc, GetStockObject(NULL_PEN));
        drwRoundRect(dc, shade.left, shade.top, shade.right, shade.bottom, cx, cy);
    }
    ObGdiOwn brush(CreateSolidBrush(bg(colours)));
    ObGdiOwn pen(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(colours[0])));
    ObGdiSelect b(dc, brush.get());
    ObGdiSelect p(dc, pen.get());
    drwRoundRect(dc, r->left, r->top, r->right - w, r->bottom - h, cx, cy);
}

// The same two-layer drawing as bvlDrawRound, with ellipses: the dark one first, without a pen,
// then the outlined face partly over it.
void bvlDrawEllipse(HDC dc, const PageRect* r, int32_t w, int32_t h, const int32_t colours[3])
{
    if (!dc || !r || !colours) return;
    {
        ObGdiOwn brush(CreateSolidBrush(rgbDarker(bg(colours))));
        ObGdiSelect b(dc, brush.get());
        ObGdiSelect p(dc, GetStockObject(NULL_PEN));
        drwEllipse(dc, r->left + w, r->top + h, r->right, r->bottom);
    }
    ObGdiOwn brush(CreateSolidBrush(bg(colours)));
    ObGdiOwn pen(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(colours[0])));
    ObGdiSelect b(dc, brush.get());
    ObGdiSelect p(dc, pen.get());
    drwEllipseRotated(dc, r->left, r->top, r->right - w, r->bottom - h, 0);
}
