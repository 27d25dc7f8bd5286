/*
 * Holds one shadow setting for the whole process and applies it to points, rectangles and brushes.
 * Until shdSetCurrent installs a setting, the offset and colour are all 0. The helpers read the
 * setting at the moment of the call, so shdUnoffsetPoints undoes shdOffsetPoints only if no other
 * setting was installed in between.
 */
#include "model/shadow.h"

namespace {
ShadowSpec g_current = {0, 0, 0};

void offsetPoints(PagePoint* pts, int16_t count, int32_t dx, int32_t dy)
{
    if (!pts) return;
    for (int16_t i = 0; i < count; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
}

// Deletes its brush on leaving the scope; copying is barred because two guards would delete the
// same brush.
class BrushGuard {
public:
    explicit BrushGuard(HBRUSH b) : b_(b) {}
    ~BrushGuard() { if (b_) DeleteObject(b_); }
    BrushGuard(const BrushGuard&) = delete;
    BrushGuard& operator=(const BrushGuard&) = delete;
    HBRUSH get() const { return b_; }
private:
    HBRUSH b_;
};
}  // namespace

void shdSetDefault(ShadowSpec* out)
{
    if (!out) return;
    out->dx = 100;
    out->dy = 100;
    out->color = 0x808080;
}

ShadowSpec shdSetCurrent(ShadowSpec* setting)
{
    ShadowSpec previous = g_current;
    if (!setting) return previous;
    // The default goes into the caller's own record too. Black without an offset therefore cannot
    // be installed, while black with an offset stays black.
    if (setting->dx == 0 && setting->dy == 0 && setting->color == 0) shdSetDefault(setting);
    g_current = *setting;
    return previous;
}

int32_t shdGetColor() { return g_current.color; }

void shdGetOffset(int32_t* dx, int32_t* dy)
{
    if (dx) *dx = g_current.dx;
    if (dy) *dy = g_current.dy;
}

HBRUSH shdCreateBrush() { return CreateSolidBrush(static_cast<COLORREF>(g_current.color)); }

void shdOffsetPoints(PagePoint* pts, int16_t count)
{
    offsetPoints(pts, count, g_current.dx, g_current.dy);
}

void shdUnoffsetPoints(PagePoint* pts, int16_t count)
{
    offsetPoints(pts, count, -g_current.dx, -g_current.dy);
}

void shdExtendRect(PageRect* r)
{
    if (!r) return;
    // Only the side the shadow falls on moves: dx = -100 takes left from 500 to 400 and leaves
    // right alone.
    if (g_current.dx < 0)
        r->left += g_current.dx;
    else
        r->right += g_current.dx;
    if (g_current.dy < 0)
        r->top += g_current.dy;
    else
        r->bottom += g_current.dy;
}

void shdFillShadowRect(HDC dc, const PageRect* r)
{
    if (!dc || !r) return;
    BrushGuard brush(shdCreateBrush());
    if (!brush.get()) return;
    // Filled one page unit past the right and bottom edges, as every filled
    // page rectangle is.
    RECT box = {r->left + g_current.dx, r->top + g_current.dy,
                r->right + g_current.dx + 1, r->bottom + g_current.dy + 1};
    FillRect(dc, &box, brush.get());
}
