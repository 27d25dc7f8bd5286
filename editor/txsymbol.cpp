// Drawing symbol glyphs.
#include "editor/txsymbol.h"
#include <algorithm>
#include "foundation/mrk.h"
#include "richtext/txbullet.h"

namespace {

bool isFilled(int16_t kind)
{
    switch (kind) {
    case 3: case 7: case 11: case 21: case 43: case 45: case 47: case 49: return true;
    default: return false;
    }
}

// The pen and brush of a glyph, put back on every return.
class GlyphTools {
public:
    // A hollow glyph gets the stock null brush, and so does a filled one whose brush could not be
    // made.
    GlyphTools(HDC dc, COLORREF colour, int width, bool filled) : dc_(dc)
    {
        pen_ = CreatePen(PS_SOLID, width, colour);
        brush_ = filled ? CreateSolidBrush(colour) : nullptr;
        oldPen_ = pen_ ? SelectObject(dc, pen_) : nullptr;
        oldBrush_ = SelectObject(dc, brush_ ? brush_ : GetStockObject(NULL_BRUSH));
    }
    ~GlyphTools()
    {
        // The old objects are selected back first, because GDI does not delete a pen or brush that
        // is still selected into a DC.
        if (oldPen_) SelectObject(dc_, oldPen_);
        if (oldBrush_) SelectObject(dc_, oldBrush_);
        if (pen_) DeleteObject(pen_);
        if (brush_) DeleteObject(brush_);
    }
    // A copy would delete the same pen and brush a second time.
    GlyphTools(const GlyphTools&) = delete;
    GlyphTools& operator=(const GlyphTools&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_, oldBrush_;
};

}  // namespace

int txDrawSymbol(HDC dc, const PageRect* rect, int16_t kind, COLORREF colour)
{
    if (!dc || !rect) return 1;
    const int32_t w = rect->right - rect->left, h = rect->bottom - rect->top;
    // Half the glyph's width: a 400 by 200 rectangle gives 50, so the glyph is 100 across. A side
    // under 4 units gives 0, and nothing is drawn.
    const int32_t half = std::min(w / 2, h / 2) / 2;
    if (half <= 0) return 1;
    // The centre sits one device pixel below the rectangle's centre.
    POINT c = {static_cast<LONG>((static_cast<int64_t>(rect->left) + rect->right) / 2),
               static_cast<LONG>((static_cast<int64_t>(rect->top) + rect->bottom) / 2)};
    // The centre goes to device units and back so that the shift is one pixel under whatever
    // mapping the DC has.
    LPtoDP(dc, &c, 1);
    c.y += 1;
    DPtoLP(dc, &c, 1);
    const PagePoint centre = {c.x, c.y};
    // Two thirds of a point in page units on a page; one unit in a chooser.
    const int pen = txGetBulletDevMode() ? 1 : 13;
    GlyphTools tools(dc, colour, pen, isFilled(kind));
    switch (kind) {
    case 1: case 3: Ellipse(dc, c.x - half, c.y - half, c.x + half, c.y + half); break;
    case 5: case 7: Rectangle(dc, c.x - half, c.y - half, c.x + half, c.y + half); break;
    case 9: case 11: drwDiamond(dc, c.x, c.y, half, half); break;
    case 13: mrkCross(dc, centre, half, half, 0.0); break;
    case 15: mrkPlus(dc, centre, half, half, 0.0); break;
    case 19: mrkDash(dc, centre, half, 0.0); break;
    // These two kinds are drawn in two parts, and the kind also picks the last argument of the
    // first part.
    case 33: case 34:
        mrkGreaterEqual(dc, centre, half, half, kind == 33 ? 1 : 0);
        mrkTriangle(dc, centre, half, 0.0, kind);
        break;
    default:
        if (kind >= 42 && kind <= 49) mrkTriangle(dc, centre, half, 0.0, kind);
        break;
    }
    return 1;
}
