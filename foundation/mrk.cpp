// Marker shapes and selection handles.
#include "foundation/mrk.h"
#include "foundation/drw.h"
#include "foundation/map.h"

namespace {
// When not 0, mrkPixelSize reports a pixel as 1 x 1 unit and does not ask the mapping.
int g_deviceRes = 0;

// Apex and base distances of an equilateral triangle of side 1 from its
// centre, as the glyph tables keep them.
const double kApex = 0.57735;
// Apex and base distance add up to 0.866, the height of a triangle of side 1.
const double kBase = 0.288675;

struct PixelPair {
    int32_t w, h;
};

// Splits the packed size from mrkPixelSize: width in the low word, height in the high word.
PixelPair pixels(HDC dc)
{
    uint32_t p = mrkPixelSize(dc);
    return {static_cast<int16_t>(p & 0xFFFF), static_cast<int16_t>(p >> 16)};
}

void rotateAbout(PagePoint* pts, int16_t count, PagePoint centre, double angle)
{
    // Skipping angle 0 leaves upright shapes on their exact coordinates.
    if (angle != 0.0) geoRotatePtsAbout(pts, count, centre, angle);
}

// Points are taken in pairs, 0 to 1 and 2 to 3; an odd last one is not drawn. The caller's array
// is rotated in place.
void strokes(HDC dc, PagePoint* pts, int16_t count, PagePoint centre, double angle)
{
    rotateAbout(pts, count, centre, angle);
    for (int16_t i = 0; i + 1 < count; i += 2) drwLinePts(dc, pts[i], pts[i + 1]);
}
}  // namespace

void mrkSetDeviceRes(int flag) { g_deviceRes = flag; }

uint32_t mrkPixelSize(HDC)
{
    if (g_deviceRes) return 1u | (1u << 16);
    // Cut to 16 bits each so the height cannot spill into the width: 15 x 15 packs as 0x000F000F.
    uint32_t w = static_cast<uint16_t>(dcPixelWidth()), h = static_cast<uint16_t>(dcPixelHeight());
    return w | (h << 16);
}

void mrkDot(HDC dc, PagePoint c, int32_t r)
{
    if (r <= 0) return;
    int32_t pw = pixels(dc).w;
    // GDI leaves out the right and bottom edge of an ellipse, so one pixel width is added there.
    // With centre 100, radius 30 and a pixel of 15 units it spans 70 to 145.
    drwEllipse(dc, c.x - r, c.y - r, c.x + r + pw, c.y + r + pw);
}

void mrkCross(HDC dc, PagePoint c, int32_t hw, int32_t hh, double angle)
{
    if (hw <= 0 || hh <= 0) return;
    PixelPair px = pixels(dc);
    // A GDI line stops short of its end point, so each end reaches one pixel further. The second
    // stroke runs upwards, which is why its height is subtracted.
    PagePoint pts[4] = {{c.x - hw, c.y - hh},
                        {c.x + hw + px.w, c.y + hh + px.h},
                        {c.x - hw, c.y + hh},
                        {c.x + hw + px.w, c.y - hh - px.h}};
    strokes(dc, pts, 4, c, angle);
}

void mrkPlus(HDC dc, PagePoint c, int32_t hw, int32_t hh, double angle)
{
    if (hw <= 0 || hh <= 0) return;
    PixelPair px = pixels(dc);
    PagePoint pts[4] = {{c.x, c.y - hh}, {c.x, c.y + hh + px.h}, {c.x - hw, c.y},
                        {c.x + hw + px.w, c.y}};
    strokes(dc, pts, 4, c, angle);
}

void mrkDash(HDC dc, PagePoint c, int32_t hw, double angle)
{
    if (hw <= 0) return;
    PixelPair px = pixels(dc);
    PagePoint pts[2] = {{c.x - hw, c.y}, {c.x + hw + px.w, c.y}};
    strokes(dc, pts, 2, c, angle);
}

void mrkDivide(HDC dc, PagePoint c, int32_t hw, double angle)
{
    if (hw <= 0) return;
    mrkDash(dc, c, hw, angle);
    int32_t pw = pixels(dc).w;
    // The dots sit three pixels from the dash, and at least 2 units. Their radius is an eighth of
    // the half width but no less than a pixel: with a pixel of 15 units, 200 gives 25, while 80
    // gives 15 instead of 10.
    int32_t gap = 3 * pw > 2 ? 3 * pw : 2;
    int32_t radius = hw / 8 > pw ? hw / 8 : pw;
    mrkDot(dc, {c.x, c.y - gap}, radius);
    mrkDot(dc, {c.x, c.y + gap}, radius);
}

// Gives offsets from the centre, not positions, for a triangle of side s. Kinds outside 44 to 49
// point right. Up with s = 100 gives (0, -58), (-50, 29), (50, 29), as y grows downwards.
void mrkTrianglePts(PagePoint out[3], int32_t s, int16_t kind)
{
    static const double kLeft[3][2] = {{-kApex, 0}, {kBase, 0.5}, {kBase, -0.5}};
    static const double kUp[3][2] = {{0, -kApex}, {-0.5, kBase}, {0.5, kBase}};
    static const double kDown[3][2] = {{0, kApex}, {0.5, -kBase}, {-0.5, -kBase}};
    static const double kRight[3][2] = {{kApex, 0}, {-kBase, -0.5}, {-kBase, 0.5}};
    const double(*unit)[2] = kRight;
    if (kind == 44 || kind == 45) unit = kLeft;
    else if (kind == 46 || kind == 47) unit = kUp;
    else if (kind == 48 || kind == 49) unit = kDown;
    for (int i = 0; i < 3; ++i) out[i] = {geoRound(unit[i][0] * s), geoRound(unit[i][1] * s)};
}

void mrkTriangle(HDC dc, PagePoint c, int32_t size, double angle, int16_t kind)
{
    if (size <= 0) return;
    PagePoint pts[3];
    mrkTrianglePts(pts, size, kind);
    // Rotated while the points are still offsets around 0, 0, then moved to the centre. The other
    // order would swing the triangle away from c.
    if (angle != 0.0) geoRotatePts(pts, 3, angle);
    ptOffsetList(pts, 3, c.x, c.y);
    drwPolygon(dc, pts, 3);
}

void drwDiamond(HDC dc, int32_t x, int32_t y, int32_t hw, int32_t hh)
{
    if (hw <= 0 || hh <= 0) return;
    // Through the device and back, so centre and half sizes sit on whole
    // pixels and the diamond keeps its symmetry at every zoom.
    POINT snap[2] = {{x, y}, {hw, hh}};
    LPtoDP(dc, snap, 2);
    DPtoLP(dc, snap, 2);
    int32_t cx = snap[0].x, cy = snap[0].y, w = snap[1].x, h = snap[1].y;
    // Listed around the outline, so that the sides do not cross.
    POINT pts[4] = {{cx - w, cy}, {cx, cy + h}, {cx + w, cy}, {cx, cy - h}};
    Polygon(dc, pts, 4);
}

void mrkDiamond(HDC dc, PagePoint c, int32_t hw, int32_t hh, double angle)
{
    if (hw <= 0 || hh <= 0) return;
    // The upright diamond takes the pixel-snapping path; a turned one is built from page points
    // and rotated about its centre.
    if (angle == 0.0) {
        drwDiamond(dc, c.x, c.y, hw, hh);
        return;
    }
    PagePoint pts[4] = {{c.x - hw, c.y}, {c.x, c.y + hh}, {c.x + hw, c.y}, {c.x, c.y - hh}};
    geoRotatePtsAbout(pts, 4, c, angle);
    drwPolygon(dc, pts, 4);
}

void drwDiamondRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Sums in 64 bits: the halves of far-off rectangles stay where they are.
    int32_t cx = static_cast<int32_t>((static_cast<int64_t>(left) + right) / 2);
    int32_t cy = static_cast<int32_t>((static_cast<int64_t>(top) + bottom) / 2);
    // The corners are the midpoints of the rectangle's four sides.
    POINT pts[4] = {{cx, top}, {left, cy}, {cx, bottom}, {right, cy}};
    Polygon(dc, pts, 4);
}

void mrkCheck(HDC dc, PagePoint c, int32_t w, int32_t h, double angle)
{
    if (w <= 0 || h <= 0) return;
    PagePoint pts[3] = {{c.x - w / 2, c.y - h / 2}, {c.x, c.y + h / 2}, {c.x + w, c.y - h}};
    // Centres the tick on c before it is turned. With w = h = 40 the points reach from -20 to 40
    // across and -40 to 20 down; after the shift by -10 and 10 both run from -30 to 30.
    ptOffsetList(pts, 3, -w / 4, h / 4);
    rotateAbout(pts, 3, c, angle);
    drwPolyline(dc, pts, 3);
}

void mrkGreaterEqual(HDC dc, PagePoint c, int32_t w, int32_t h, int flag)
{
    if (w <= 0 || h <= 0) return;
    PixelPair px = pixels(dc);
    int32_t a = w - px.w, v = h - px.h;
    // A negative a mirrors the chevron: its tip points right with the flag and left without.
    if (!flag) a = -a;
    PagePoint chevron[3] = {{c.x - a, c.y - v / 2}, {c.x + a, c.y}, {c.x - a, c.y + v / 2}};
    drwPolyline(dc, chevron, 3);
    // Adding the pixel height back puts the bar exactly h below the centre, clear of the chevron,
    // which reaches down about half of v.
    int32_t yu = c.y + v + px.h;
    MoveToEx(dc, c.x - a, yu, nullptr);
    LineTo(dc, c.x + a, yu);
}

void drwHandle(HDC dc, PagePoint p, int kind)
{
    // Kind 0 is a rectangular handle and 1 a round one; other kinds draw nothing.
    if (kind != 0 && kind != 1) return;
    int32_t w = 0, h = 0;
    dcHandleSize(&w, &h);
    PageRect r;
    rcAroundPoint(&r, p, w, h);
    if (kind == 0) drwRect(dc, r.left, r.top, r.right, r.bottom);
    else drwEllipse(dc, r.left, r.top, r.right, r.bottom);
}
