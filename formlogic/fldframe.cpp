// Thin version: every frame kind is its rectangle's outline until the field frames land.
#include "formlogic/fldframe.h"
#include "foundation/drw.h"
#include "model/shadow.h"
#include <cmath>

namespace {

HPEN framePen(int16_t frameStyle, COLORREF colour)
{
    int32_t width = 0;
    int16_t style = PS_SOLID;
    geoLineStyleToPen(frameStyle, &width, &style);
    // GDI draws dashed and dotted pens only at width 1; a wider one would come out solid.
    if (style != PS_SOLID) width = 1;
    return CreatePen(style, width > 0 ? width : 1, colour);
}

void corners(const PageRect* r, int32_t angle, PagePoint out[4])
{
    // The corners go round in order from the top left, so joining them gives the outline without
    // crossing lines.
    out[0] = {r->left, r->top};
    out[1] = {r->right, r->top};
    out[2] = {r->right, r->bottom};
    out[3] = {r->left, r->bottom};
    if (angle == 0) return;
    PagePoint c = {r->left + (r->right - r->left) / 2, r->top + (r->bottom - r->top) / 2};
    // The angle is in tenths of a degree and its sign is turned: 900 becomes -90 degrees, about
    // -1.571 radians.
    geoRotatePtsAbout(out, 4, c, -angle * 0.1 * 3.141592654 / 180.0);
}

} // namespace

void fldDrawFrameRotated(HDC dc, const PageRect* rect, int32_t angle, int16_t frameStyle, int32_t,
                         const int32_t colours[3])
{
    // Only the low byte holds the frame kind, so kind 0 draws nothing even with higher bits set.
    if ((frameStyle & 0xFF) == 0) return;
    HPEN pen = framePen(frameStyle, static_cast<COLORREF>(colours[0]));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    PagePoint pts[4];
    corners(rect, angle, pts);
    drwPolygon(dc, pts, 4);
    // The old objects go back first, because a pen must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void fldDrawFrame(HDC dc, const PageRect* rect, int16_t frameStyle, int, const int32_t colours[3])
{
    fldDrawFrameRotated(dc, rect, 0, frameStyle, 0, colours);
}

void fldDrawFrameBk(HDC dc, const PageRect* rect, int16_t, int32_t, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    drwFillRect(dc, rect, brush);
    DeleteObject(brush);
}

void fldFillFrame(HDC dc, const PageRect* rect, int16_t frameStyle, int32_t)
{
    int kind = frameStyle & 0xFF;
    // Kinds 7, 8, 12 and everything from 14 up get no shadow; 13 does.
    if (kind == 7 || kind == 8 || (kind >= 12 && kind != 13)) return;
    int32_t dx = 0, dy = 0;
    shdGetOffset(&dx, &dy);
    PageRect r = *rect;
    rcOffset(&r, dx, dy);
    HBRUSH brush = shdCreateBrush();
    drwFillRect(dc, &r, brush);
    DeleteObject(brush);
}
