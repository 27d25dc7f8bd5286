// Lines, closed shapes, composite figures and the sheet shadow in page units.
#include "foundation/drw.h"
#include "foundation/map.h"

static_assert(sizeof(POINT) == sizeof(PagePoint) && offsetof(POINT, y) == offsetof(PagePoint, y),
              "point lists go to the platform as they are");

namespace {
int16_t g_shadowWidth = 5;  // points
int16_t g_shadowBrushIndex = GRAY_BRUSH;
COLORREF g_shadowColour = 0;

// The cast rests on the layout assertion above; a change to PagePoint's fields must keep that
// true.
const POINT* asPoints(const PagePoint* p) { return reinterpret_cast<const POINT*>(p); }
}  // namespace

// The current position is left at the second point, so a following drwLineToPt continues from
// there.
void drwLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void drwLineXY(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) { drwLine(dc, x1, y1, x2, y2); }
void drwLinePts(HDC dc, PagePoint p1, PagePoint p2) { drwLine(dc, p1.x, p1.y, p2.x, p2.y); }
void drwMoveToPt(HDC dc, PagePoint p) { MoveToEx(dc, p.x, p.y, nullptr); }
void drwLineToPt(HDC dc, PagePoint p) { LineTo(dc, p.x, p.y); }

COLORREF drwSetPixel(HDC dc, int32_t x, int32_t y, COLORREF colour)
{
    return SetPixel(dc, x, y, colour);
}

void drwCross(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    drwLine(dc, x1, y1, x2, y2);
    drwLine(dc, x2, y1, x1, y2);
}

// Four points give six lines, and the closing call draws first to last a seventh time. Under an
// xor mix that repeat takes the line away again, so the mix mode in force matters here.
int drwMesh(HDC dc, const PagePoint* pts, int16_t count)
{
    // Fewer than two points make no line; nothing outside the list is read.
    if (!pts || count < 2) return 1;
    for (int i = 0; i < count - 1; ++i)
        for (int j = i + 1; j < count; ++j) drwLinePts(dc, pts[i], pts[j]);
    drwLinePts(dc, pts[0], pts[count - 1]);
    return 1;
}

// With a pixel of 15 page units, a right edge of 1000 is passed as 1015, which brings the outline
// onto the asked-for edge.
BOOL drwRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return Rectangle(dc, left, top, right + dcPixelWidth(), bottom + dcPixelHeight());
}

BOOL drwRectPlain(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return Rectangle(dc, left, top, right, bottom);
}

// Draws the outline alone, without the brush that Rectangle would fill with. Each line leaves out
// its end point and the next one starts there, so the corners come out complete.
void drwFrame(HDC dc, const PageRect* r)
{
    MoveToEx(dc, r->left, r->top, nullptr);
    LineTo(dc, r->right, r->top);
    LineTo(dc, r->right, r->bottom);
    LineTo(dc, r->left, r->bottom);
    LineTo(dc, r->left, r->top);
}

// The two points may be any opposite corners, as no order of left and right or top and bottom is
// assumed.
void drwFramePts(HDC dc, PagePoint a, PagePoint b)
{
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, a.x, b.y);
    LineTo(dc, b.x, b.y);
    LineTo(dc, b.x, a.y);
    LineTo(dc, a.x, a.y);
}

BOOL drwEllipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return Ellipse(dc, left, top, right, bottom);
}

BOOL drwRoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  int32_t cornerWidth, int32_t cornerHeight)
{
    // The box alone is widened; the corner sizes go through unchanged.
    return RoundRect(dc, left, top, right + dcPixelWidth(), bottom + dcPixelHeight(), cornerWidth,
                     cornerHeight);
}

BOOL drwRoundRectPlain(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       int32_t cornerWidth, int32_t cornerHeight)
{
    return RoundRect(dc, left, top, right, bottom, cornerWidth, cornerHeight);
}

// Neither start nor end has to lie on the curve: the platform uses the points where lines from the
// centre through them cross the ellipse.
BOOL drwArcPlain(HDC dc, const PageRect* b, PagePoint start, PagePoint end)
{
    return Arc(dc, b->left, b->top, b->right, b->bottom, start.x, start.y, end.x, end.y);
}

BOOL drwPiePlain(HDC dc, const PageRect* b, PagePoint start, PagePoint end)
{
    return Pie(dc, b->left, b->top, b->right, b->bottom, start.x, start.y, end.x, end.y);
}

BOOL drwPolyline(HDC dc, const PagePoint* pts, int16_t count)
{
    if (!pts || count < 1) return FALSE;
    return Polyline(dc, asPoints(pts), count);
}

// The platform joins the last point to the first, so the list need not repeat it. The current
// brush fills the inside.
BOOL drwPolygon(HDC dc, const PagePoint* pts, int16_t count)
{
    if (!pts || count < 1) return FALSE;
    return Polygon(dc, asPoints(pts), count);
}

int drwFillRect(HDC dc, const PageRect* r, HBRUSH brush)
{
    // FillRect leaves out the right and bottom edges; the added unit brings those coordinates into
    // the fill.
    RECT rc = {r->left, r->top, r->right + 1, r->bottom + 1};
    return FillRect(dc, &rc, brush);
}

void drwBulletBox(HDC dc, PagePoint c, int32_t a, int32_t b, double angle)
{
    // An upright box goes through drwRect and so gets its pixel of widening, which the turned
    // polygon does not. For a centre of (100, 100), a = 20 and b = 10 it spans 80 to 120 by 90 to
    // 110.
    if (angle == 0.0) {
        drwRect(dc, c.x - a, c.y - b, c.x + a, c.y + b);
        return;
    }
    // Corners are listed in order round the box; any other order would make the polygon cross
    // itself.
    PagePoint p[4] = {{c.x - a, c.y + b}, {c.x + a, c.y + b}, {c.x + a, c.y - b}, {c.x - a, c.y - b}};
    geoRotatePtsAbout(p, 4, c, angle);
    drwPolygon(dc, p, 4);
}

BOOL drwTextOut(HDC dc, int32_t x, int32_t y, const char* text, int count)
{
    return TextOutA(dc, x, y, text, count);
}

BOOL drwExtTextOut(HDC dc, int32_t x, int32_t y, UINT options, const RECT* r, const char* text,
                   UINT count, const INT* advances)
{
    return ExtTextOutA(dc, x, y, options, r, text, count, advances);
}

void drwSetSheetShadow(int16_t widthPoints, int16_t brushIndex, COLORREF colour)
{
    g_shadowWidth = widthPoints;
    drwSetSheetShadowBrush(brushIndex, colour);
}

// Index 0 stands for a solid brush in the given colour, so the stock brush numbered 0,
// WHITE_BRUSH, cannot be chosen; white is asked for as a colour. With another index the colour is
// ignored and the earlier one is kept.
void drwSetSheetShadowBrush(int16_t brushIndex, COLORREF colour)
{
    g_shadowBrushIndex = brushIndex;
    if (brushIndex == 0) g_shadowColour = colour;
}

void drwSheetShadow(HDC dc, const PageRect* r)
{
    // The width is set in points and drawn at 20 page units to the point, so the initial 5 gives
    // 100.
    int32_t w = g_shadowWidth * 20, px = dcPixelWidth(), py = dcPixelHeight();
    bool made = g_shadowBrushIndex == 0;
    HBRUSH brush = made ? CreateSolidBrush(g_shadowColour)
                        : static_cast<HBRUSH>(GetStockObject(g_shadowBrushIndex));
    if (!brush) return;
    // Both strips start one device pixel outside the sheet and are shifted by w along it. For a
    // sheet from 0 to 1000 each way, w = 100 and 15-unit pixels, they are (1015, 100, 1115, 1100)
    // and (100, 1015, 1115, 1115), overlapping in the corner.
    PageRect right = {r->right + px, r->top + w, r->right + px + w, r->bottom + w};
    PageRect bottom = {r->left + w, r->bottom + py, r->right + w + px, r->bottom + py + w};
    drwFillRect(dc, &right, brush);
    drwFillRect(dc, &bottom, brush);
    // Stock brushes belong to the system, so just a brush created here is deleted.
    if (made) DeleteObject(brush);
}
