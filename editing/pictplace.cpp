// Placing an object by a corner or inside a rectangle, and filled memory
// bitmaps.
#include "editing/pictconv.h"
#include "foundation/map.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "workspace/wsview.h"

// Moves objects to a corner or an alignment, and makes bitmaps filled with a colour. Both
// placement routines read the object's rectangle, work out where it should be and pass the
// difference to obOffsetAlone; a null object or an unknown corner moves nothing. obAlignInView
// only supplies the view's client area to obAlignIn. dcMakeFilledBitmap and dcTakeFilledBitmap
// form a pair: the first returns a context with the bitmap selected, the second separates the two
// and destroys the context.
void obPlaceCorner(GmHandle obj, PagePoint pt, int corner)
{
    if (!obj) return;
    PageRect r;
    obGetRect(obj, &r);
    PagePoint from;
    switch (corner) {
    case kObCornerTopLeft: from = {r.left, r.top}; break;
    case kObCornerTopRight: from = {r.right, r.top}; break;
    case kObCornerBottomLeft: from = {r.left, r.bottom}; break;
    case kObCornerBottomRight: from = {r.right, r.bottom}; break;
    default: return;
    }
    obOffsetAlone(obj, pt.x - from.x, pt.y - from.y);
}

void obAlignIn(GmHandle obj, const PageRect* rect, int flags)
{
    if (!obj || !rect) return;
    PageRect r;
    obGetRect(obj, &r);
    // Widths are taken in 64 bits so that far-apart coordinates cannot overflow the subtraction.
    const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
    const int64_t rw = int64_t(rect->right) - rect->left, rh = int64_t(rect->bottom) - rect->top;
    // Centre wins when both flags are set. In a rectangle from 0 to 1000, an object 300 wide
    // starts at 350; one 1200 wide starts at -100 and overhangs equally on both sides.
    const int64_t left = (flags & kObAlignCentre) ? rect->left + (rw - w) / 2
                         : (flags & kObAlignRight) ? rect->right - w
                                                   : rect->left;
    const int64_t top = (flags & kObAlignMiddle) ? rect->top + (rh - h) / 2
                        : (flags & kObAlignBottom) ? rect->bottom - h
                                                   : rect->top;
    obOffsetAlone(obj, static_cast<int32_t>(left - r.left), static_cast<int32_t>(top - r.top));
}

void obAlignInView(HWND ws, GmHandle obj, int flags)
{
    if (!ws || !obj) return;
    wsSelectMapping(ws);
    PageRect client;
    wndGetClientPage(ws, &client);
    obAlignIn(obj, &client, flags);
}

HDC dcMakeFilledBitmap(HWND wnd, int cx, int cy, COLORREF colour)
{
    if (cx <= 0 || cy <= 0) return nullptr;
    HDC screen = GetDC(wnd);
    if (!screen) return nullptr;
    HDC mem = CreateCompatibleDC(screen);
    // Made from the screen context on purpose: a new memory context holds a monochrome bitmap, and
    // a bitmap compatible with that would be monochrome too.
    HBITMAP bmp = mem ? CreateCompatibleBitmap(screen, cx, cy) : nullptr;
    ReleaseDC(wnd, screen);
    if (!bmp) {
        if (mem) DeleteDC(mem);
        return nullptr;
    }
    SelectObject(mem, bmp);
    RECT all = {0, 0, cx, cy};
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush) {
        FillRect(mem, &all, brush);
        DeleteObject(brush);
    }
    return mem;
}

HBITMAP dcTakeFilledBitmap(HDC dc)
{
    if (!dc) return nullptr;
    // A memory context starts with a one-pixel monochrome bitmap; one like
    // it takes the drawn bitmap's place so the context can go.
    HBITMAP stand = CreateBitmap(1, 1, 1, 1, nullptr);
    // SelectObject answers the bitmap it displaces, which is the drawn one.
    HBITMAP bmp = static_cast<HBITMAP>(SelectObject(dc, stand));
    DeleteDC(dc);
    if (stand) DeleteObject(stand);
    return bmp;
}
