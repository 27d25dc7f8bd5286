// Lines, closed shapes and composite figures in page units.
#include "foundation/drw.h"
#include "foundation/map.h"

void drwLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void drwFrame(HDC dc, const PageRect* r)
{
    MoveToEx(dc, r->left, r->top, nullptr);
    LineTo(dc, r->right, r->top);
    LineTo(dc, r->right, r->bottom);
    LineTo(dc, r->left, r->bottom);
    LineTo(dc, r->left, r->top);
}
