// Raised lettering: the text becomes a GDI path in a turned world
// transform, which is filled for the shadow, filled or used as a clip for
// the face, and stroked for the edge.
#include "foundation/efx.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

namespace {
struct Letters {
    HDC dc;
    const char* text;
    int count;
    int x, y;   // the face's top left in world units
};

// Makes the text's outline the DC's path at (x + dx, y + dy).
bool makePath(const Letters& l, int dx, int dy)
{
    if (!BeginPath(l.dc)) return false;
    TextOutA(l.dc, l.x + dx, l.y + dy, l.text, l.count);
    return EndPath(l.dc) != 0;
}

void fillAt(const Letters& l, int dx, int dy, HBRUSH b)
{
    if (!makePath(l, dx, dy)) return;
    HGDIOBJ old = SelectObject(l.dc, b);
    FillPath(l.dc);
    SelectObject(l.dc, old);
}

void strokeAt(const Letters& l, int dx, int dy, HPEN p)
{
    if (!makePath(l, dx, dy)) return;
    HGDIOBJ old = SelectObject(l.dc, p);
    StrokePath(l.dc);
    SelectObject(l.dc, old);
}

void turnAbout(HDC dc, int32_t rotation, double cx, double cy)
{
    const double a = (rotation % 3600) * 3.141592654 / 1800.0;
    const double c = std::cos(a), s = std::sin(a);
    // Counter-clockwise on a y-down device.
    XFORM x = {static_cast<FLOAT>(c), static_cast<FLOAT>(-s), static_cast<FLOAT>(s), static_cast<FLOAT>(c),
               static_cast<FLOAT>(cx - c * cx - s * cy), static_cast<FLOAT>(cy + s * cx - c * cy)};
    SetWorldTransform(dc, &x);
}

void shadowOf(const Letters& l, int32_t kind, int32_t dx, int32_t dy, COLORREF shadow, COLORREF edge)
{
    if (kind == kEfxNoShadow || (dx == 0 && dy == 0)) return;
    HBRUSH b = CreateSolidBrush(shadow);
    if (kind == kEfxDropShadow) {
        fillAt(l, dx, dy, b);
    } else {
        // The block: the letters filled at every step from the far end of
        // the shadow back to the face.
        // At most kBlockSteps fills, so a deep shadow stays quick.
        const int kBlockSteps = 256;
        const int n = std::min(std::max(std::abs(dx), std::abs(dy)), kBlockSteps);
        for (int k = n; k >= 1; --k)
            fillAt(l, static_cast<int>(int64_t(dx) * k / n), static_cast<int>(int64_t(dy) * k / n), b);
        if (kind == kEfxBlockOutline) {
            HPEN p = CreatePen(PS_SOLID, 1, edge);
            strokeAt(l, dx, dy, p);
            DeleteObject(p);
        }
    }
    DeleteObject(b);
}
}  // namespace

int efx3dText(HDC dc, const char* text, const RECT* r, int32_t rotation, int32_t style, int32_t dx,
              int32_t dy, COLORREF face, COLORREF shadow, COLORREF edge, HFONT font, HDC gradient)
{
    if (!dc || !text || !r || !font) return 0;
    if (std::abs(dx) > kEfxMaxDepth || std::abs(dy) > kEfxMaxDepth) return 0;
    const int count = static_cast<int>(strlen(text));
    if (count == 0) return 0;
    const int saved = SaveDC(dc);
    SetGraphicsMode(dc, GM_ADVANCED);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SIZE ext = {0, 0};
    GetTextExtentPoint32A(dc, text, count, &ext);
    // The face sits centred with its shadow in the rectangle.
    const int w = r->right - r->left, h = r->bottom - r->top;
    Letters l = {dc, text, count, 0, 0};
    l.x = r->left + (w - ext.cx - std::abs(dx)) / 2 + (dx < 0 ? -dx : 0);
    l.y = r->top + (h - ext.cy - std::abs(dy)) / 2 + (dy < 0 ? -dy : 0);
    if (rotation % 3600) turnAbout(dc, rotation, (r->left + r->right) / 2.0, (r->top + r->bottom) / 2.0);

    shadowOf(l, style & 0xF, dx, dy, shadow, edge);
    if (gradient) {
        // The edge is drawn without the face's clip.
        const int clip = SaveDC(dc);
        if (makePath(l, 0, 0) && SelectClipPath(dc, RGN_AND))
            BitBlt(dc, r->left, r->top, w, h, gradient, 0, 0, SRCCOPY);
        RestoreDC(dc, clip);
    } else {
        HBRUSH b = CreateSolidBrush(face);
        fillAt(l, 0, 0, b);
        DeleteObject(b);
    }
    HPEN p = CreatePen(PS_SOLID, 1, edge);
    strokeAt(l, 0, 0, p);
    DeleteObject(p);
    RestoreDC(dc, saved);
    return 1;
}
