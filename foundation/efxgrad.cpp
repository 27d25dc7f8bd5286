// Gradient fills as bands of solid colour, painted from the start colour to
// the end colour so that later (inner) bands cover earlier ones.
#include "foundation/efx.h"

namespace {
COLORREF mix(COLORREF a, COLORREF b, int32_t i, int32_t n)
{
    if (n <= 1) return a;
    auto ch = [&](int shift) {
        const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return static_cast<COLORREF>(ca + (cb - ca) * i / (n - 1)) << shift;
    };
    return ch(0) | ch(8) | ch(16);
}

void fillPoly(HDC dc, const POINT* p, int n, COLORREF c)
{
    HBRUSH b = CreateSolidBrush(c);
    HGDIOBJ oldBrush = SelectObject(dc, b);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, p, n);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(b);
}

void fillRect(HDC dc, int l, int t, int r, int b, COLORREF c)
{
    RECT rc = {l, t, r, b};
    HBRUSH br = CreateSolidBrush(c);
    FillRect(dc, &rc, br);
    DeleteObject(br);
}

// The band of the diagonal measure s = x / w + y / h (0 at the top left, 2
// at the bottom right) between a and b, in units of 1 / n; mirrored
// left-right for the backward kinds. The band is wider than the rectangle
// and clipped to it.
void diagBand(HDC dc, const RECT* r, int32_t a, int32_t b, int32_t n, bool backward, COLORREF c)
{
    const int w = r->right - r->left, h = r->bottom - r->top;
    const int sa = static_cast<int>(static_cast<int64_t>(a) * w / n);
    const int sb = static_cast<int>(static_cast<int64_t>(b) * w / n) + 1;
    POINT p[4] = {{sa + 2 * w, -2 * h}, {sa - 2 * w, 2 * h}, {sb - 2 * w, 2 * h}, {sb + 2 * w, -2 * h}};
    for (POINT& q : p) {
        if (backward) q.x = w - q.x;
        q.x += r->left;
        q.y += r->top;
    }
    fillPoly(dc, p, 4, c);
}
}  // namespace

int efxGradientFill(HDC dc, const RECT* r, int32_t kind, COLORREF start, COLORREF end, int32_t steps)
{
    if (!dc || !r || r->right <= r->left || r->bottom <= r->top) return 0;
    if (steps < 1) steps = kEfxDefaultSteps;
    if (steps > kEfxMaxSteps) steps = kEfxMaxSteps;
    const int w = r->right - r->left, h = r->bottom - r->top;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r->left, r->top, r->right, r->bottom);
    for (int32_t i = 0; i < steps; ++i) {
        const COLORREF c = mix(start, end, i, steps);
        switch (kind) {
        case kEfxHorizontal:
            fillRect(dc, r->left + w * i / steps, r->top, r->left + w * (i + 1) / steps, r->bottom, c);
            break;
        case kEfxWrap:
            fillRect(dc, r->left + w * i / (2 * steps), r->top + h * i / (2 * steps),
                     r->right - w * i / (2 * steps), r->bottom - h * i / (2 * steps), c);
            break;
        case kEfxEllipse: {
            // The outer ellipse passes through the corners (sqrt 2 of the
            // half sizes, 17/12 here).
            const int rx = w * 17 / 24 * (steps - i) / steps, ry = h * 17 / 24 * (steps - i) / steps;
            const int cx = (r->left + r->right) / 2, cy = (r->top + r->bottom) / 2;
            if (i == 0) fillRect(dc, r->left, r->top, r->right, r->bottom, c);
            HBRUSH b = CreateSolidBrush(c);
            HGDIOBJ oldBrush = SelectObject(dc, b);
            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
            Ellipse(dc, cx - rx, cy - ry, cx + rx + 1, cy + ry + 1);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(b);
            break;
        }
        case kEfxDiagBackward:
        case kEfxDiagForward:
            diagBand(dc, r, 2 * i, 2 * (i + 1), steps, kind == kEfxDiagBackward, c);
            break;
        case kEfxDiagBackCenter:
        case kEfxDiagForwardCenter: {
            const bool back = kind == kEfxDiagBackCenter;
            diagBand(dc, r, i, i + 1, steps, back, c);
            diagBand(dc, r, 2 * steps - i - 1, 2 * steps - i, steps, back, c);
            break;
        }
        default:
            fillRect(dc, r->left, r->top + h * i / steps, r->right, r->top + h * (i + 1) / steps, c);
            break;
        }
    }
    RestoreDC(dc, saved);
    return 1;
}
