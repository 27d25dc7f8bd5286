/*
 * Draws rows of rating stars in a rectangle. starDrawRow leads: starSlotCount turns the style into
 * a number of slots, starRowLayout fits star size and pitch to the rectangle, starPolygon builds
 * the first star and drawStars repeats it along the row. Nothing is kept between calls. A style
 * without slots, or a value of zero or less, draws nothing.
 */
#include "graphics/grstar.h"
#include "foundation/drw.h"
#include <cmath>

namespace {
// Inner corners sit at this share of the outer radius.
const double kInnerShare = 0.38;
const int kStarPoints = 10;

// Halves go away from zero on both sides (2.5 to 3, -2.5 to -3), so the corners left and right of
// the centre mirror each other.
int32_t roundAway(double v) { return static_cast<int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

struct GdiGuard {
    HDC dc;
    HGDIOBJ made, old;
    GdiGuard(HDC d, HGDIOBJ o) : dc(d), made(o), old(o ? SelectObject(d, o) : nullptr) {}
    // The old object goes back first, because GDI cannot properly delete a pen or brush that is
    // still selected.
    ~GdiGuard()
    {
        if (old) SelectObject(dc, old);
        if (made) DeleteObject(made);
    }
};
// Draws count copies of the star, each pitch further along the row.
void drawStars(HDC dc, const PagePoint* p, int16_t count, int32_t pitch, const int32_t colours[3])
{
    GdiGuard brush(dc, CreateSolidBrush(static_cast<COLORREF>(colours[1])));
    GdiGuard pen(dc, CreatePen(PS_SOLID, 1, static_cast<COLORREF>(colours[0])));
    POINT q[kStarPoints];
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < kStarPoints; ++k) {
            // The pitch is negative for a right-aligned row, which then grows leftwards from its
            // first star.
            q[k].x = static_cast<LONG>(p[k].x + static_cast<int64_t>(i) * pitch);
            q[k].y = p[k].y;
        }
        Polygon(dc, q, kStarPoints);
    }
}
}  // namespace

int starSlotCount(int16_t style)
{
    switch (style) {
    case 0: case 10: case 20: case 30: case 40: return 5;
    case 1: case 11: case 21: case 31: case 41: return 10;
    default: return 0;
    }
}

bool starRowLayout(const PageRect* rect, int16_t style, StarRowLayout* out)
{
    int n = starSlotCount(style);
    if (!rect || !out || n == 0) return false;
    int64_t w = static_cast<int64_t>(rect->right) - rect->left;
    int64_t h = static_cast<int64_t>(rect->bottom) - rect->top;
    // The slots take n stars and n - 1 quarter-star gaps.
    double cell = static_cast<double>(w) / (n + (n - 1) / 4.0);
    // With 300 units and 5 slots the divisor is 5 + 4 / 4 = 6, so the cell is 50, the star 40 and
    // the pitch 50.
    out->cell = static_cast<int32_t>(cell);
    int32_t s = out->cell * 4 / 5;
    if (s >= h) s = static_cast<int32_t>(h);
    out->size = s;
    out->pitch = s + s / 4;
    return true;
}

GmHandle starPolygon(const PageRect* square)
{
    if (!square) return nullptr;
    GmHandle h = gmReAlloc(nullptr, kStarPoints * static_cast<int32_t>(sizeof(PagePoint)));
    if (!h) return nullptr;
    GmLock<PagePoint> lock(h);
    PagePoint* pts = lock.get();
    if (!pts) return h;
    int32_t outer = static_cast<int32_t>((static_cast<int64_t>(square->right) - square->left) / 2);
    // The share is rounded once, before the angles: an outer radius of 20 gives 7.6, so 8 for all
    // five inner corners.
    int32_t inner = roundAway(outer * kInnerShare);
    int64_t cx = (static_cast<int64_t>(square->left) + square->right) / 2;
    int64_t cy = (static_cast<int64_t>(square->top) + square->bottom) / 2;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < kStarPoints; ++i) {
        double theta = 36.0 * i * pi / 180.0;
        int32_t r = (i % 2 == 0) ? outer : inner;
        pts[i].x = static_cast<int32_t>(cx + roundAway(r * std::sin(theta)));
        pts[i].y = static_cast<int32_t>(cy + roundAway(-r * std::cos(theta)));
    }
    return h;
}

void starDrawRow(HDC dc, const PageRect* rect, int16_t style, int16_t value, const int32_t colours[3],
                 uint16_t align)
{
    StarRowLayout lay;
    if (!dc || !colours || value <= 0 || !starRowLayout(rect, style, &lay)) return;
    int n = starSlotCount(style);
    int32_t s = lay.size, pitch = lay.pitch;
    PageRect first{rect->left, static_cast<int32_t>((static_cast<int64_t>(rect->top) + rect->bottom - s) / 2), 0, 0};
    // Only exactly 1 or 2 selects a case. A mask result of 3, or one with 0x100 set, stays
    // left-aligned.
    switch (align & 0x103) {
    case kStarAlignRight:
        first.left += (n - 1) * pitch;
        pitch = -pitch;
        break;
    case kStarAlignCentre: {
        // Width of the drawn stars alone. With size 40, pitch 50, 5 slots and value 3 it is 120 +
        // 20 = 140, and the row starts (250 - 140) / 2 = 55 further right.
        int64_t t = static_cast<int64_t>(value) * s + (value - 1) * static_cast<int64_t>(s / 4);
        first.left += static_cast<int32_t>((n * static_cast<int64_t>(pitch) - t) / 2);
        break;
    }
    default: break;
    }
    first.right = first.left + s;
    first.bottom = first.top + s;
    GmHandle pts = starPolygon(&first);
    if (!pts) return;
    {
        // The inner scope ends the lock before the block is freed.
        GmLock<PagePoint> lock(pts);
        const PagePoint* p = lock.get();
        if (p) drawStars(dc, p, value, pitch, colours);
    }
    gmFree(pts);
}

void starDrawRatingRow(HDC dc, const PageRect* rect, int16_t style, int16_t value, const int32_t colours[3])
{
    starDrawRow(dc, rect, style, value, colours, 0);
}
