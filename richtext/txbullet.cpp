// Bullet glyphs. Each kind has a shape, a size class and a fill; the table
// is indexed by kind and every kind outside it draws nothing.
#include "richtext/txbullet.h"
#include "foundation/drw.h"
#include "foundation/geo.h"
#include "foundation/mrk.h"
#include <cmath>
#include <cstdlib>

namespace {

// Draws a bullet by looking up its kind and sending it down one common path. The centre and half
// side come from the rectangle, the centre is turned about a corner, position and size are fitted
// to device pixels, and the shape is then drawn by GDI or by a marker routine. Device mode is
// state shared with the marker module; it stays in force until it is switched again, so whoever
// turns it on must turn it off after drawing.
enum Shape : uint8_t { kNone, kCircle, kSquare, kDiamond, kCross, kPlus, kDash, kDivide, kPlusMinus, kGreater, kLess, kTriangle };

struct Kind {
    uint8_t shape;
    // 1 is a third of the half side, 3 is seven eighths, and other values mean two thirds.
    uint8_t sizeClass;
    bool filled;
};

// Kinds 0 .. 61; 0 and the gaps are no glyph (class 2, hollow).
const Kind kBulletKinds[62] = {
    {kNone, 2, false},
    {kCircle, 1, false}, {kCircle, 2, false}, {kCircle, 1, true}, {kCircle, 2, true},            // 1-4
    {kSquare, 1, false}, {kSquare, 2, false}, {kSquare, 1, true}, {kSquare, 2, true},            // 5-8
    {kDiamond, 1, false}, {kDiamond, 2, false}, {kDiamond, 1, true}, {kDiamond, 2, true},        // 9-12
    {kCross, 1, false}, {kCross, 2, false}, {kPlus, 1, false}, {kPlus, 2, false},                // 13-16
    {kNone, 2, false}, {kNone, 2, false},                                                        // 17-18
    {kDash, 1, false}, {kDash, 2, false}, {kDivide, 1, true}, {kDivide, 2, true},                // 19-22
    {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, // 23-27
    {kNone, 2, false}, {kNone, 2, false},                                                        // 28-29
    {kPlusMinus, 1, false}, {kNone, 2, false}, {kPlusMinus, 2, false},                           // 30-32
    {kGreater, 2, false}, {kLess, 2, false},                                                     // 33-34
    {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, // 35-39
    {kNone, 2, false}, {kNone, 2, false},                                                        // 40-41
    {kTriangle, 2, false}, {kTriangle, 2, true}, {kTriangle, 2, false}, {kTriangle, 2, true},    // 42-45
    {kTriangle, 2, false}, {kTriangle, 2, true}, {kTriangle, 2, false}, {kTriangle, 2, true},    // 46-49
    {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, // 50-54
    {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, {kNone, 2, false}, // 55-59
    {kSquare, 3, false}, {kSquare, 3, true},                                                     // 60-61
};

const Kind& kindOf(int kind)
{
    // Kinds outside the table share entry 0, so callers need no range check and get a shape that
    // draws nothing.
    return (kind >= 0 && kind < 62) ? kBulletKinds[kind] : kBulletKinds[0];
}

bool g_devMode = false;

// Length in page units of one device pixel across.
int32_t pixelLength(HDC dc)
{
    POINT p[2] = {{0, 0}, {1, 0}};
    DPtoLP(dc, p, 2);
    // The difference of two mapped points cancels the origin of the mapping.
    int32_t d = std::abs(p[1].x - p[0].x);
    // Where a pixel is smaller than one page unit the difference can round to 0, so 1 is the least
    // answer.
    return d > 0 ? d : 1;
}

int32_t toDeviceLength(HDC dc, int32_t n)
{
    POINT p[2] = {{0, 0}, {n, 0}};
    LPtoDP(dc, p, 2);
    // Keeps its sign: it is negative when the horizontal axis is mirrored.
    return p[1].x - p[0].x;
}

int32_t fromDeviceLength(HDC dc, int32_t n)
{
    POINT p[2] = {{0, 0}, {n, 0}};
    DPtoLP(dc, p, 2);
    return p[1].x - p[0].x;
}

} // namespace

int32_t txBulletHalfSize(int kind, int32_t r)
{
    int32_t t;
    // For r = 24 the classes give 8 (class 1), 16 (class 2) and 21 (class 3).
    switch (kindOf(kind).sizeClass) {
    case 1: t = r / 3; break;
    case 3: t = 7 * r / 8; break;
    default: t = 2 * r / 3; break;
    }
    // In page units with y pointing up, bottom minus top is negative and so is r; the half-size
    // must still be positive.
    return std::abs(t);
}

bool txIsBulletKind(int kind) { return kindOf(kind).shape != kNone; }

void txSetBulletDevMode(bool on)
{
    g_devMode = on;
    // The markers keep a setting of their own, so both are switched together here.
    mrkSetDeviceRes(on ? 1 : 0);
}

bool txGetBulletDevMode() { return g_devMode; }

int txDrawBullet(HDC dc, const RECT* rect, int32_t angle, int kind, COLORREF colour)
{
    const Kind& k = kindOf(kind);
    int32_t r = std::min((rect->right - rect->left) / 2, (rect->bottom - rect->top) / 2);
    // Halves are cut to whole units: left 10 and right 31 give a half of 10 and a centre at 20.
    PagePoint c = {rect->left + (rect->right - rect->left) / 2, rect->top + (rect->bottom - rect->top) / 2};
    double rad = 0.0;
    if (angle != 0) {
        // Tenths of a degree to radians with the sense reversed: 900 becomes minus half pi.
        rad = -angle * 0.1 * 3.141592653589793 / 180.0;
        // Moves just the centre. The shape itself is turned by passing rad to the drawing routines
        // that take it.
        geoRotatePtsAbout(&c, 1, PagePoint{rect->left, rect->bottom}, rad);
    }
    HPEN pen = CreatePen(PS_SOLID, g_devMode ? 1 : 13, colour);
    HBRUSH brush = k.filled ? CreateSolidBrush(colour) : nullptr;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Hollow kinds get the stock null brush, which leaves the background inside the outline
    // untouched.
    HGDIOBJ oldBrush = SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
    int32_t t = txBulletHalfSize(kind, r);

    // On the device grid, one pixel down, so glyphs sit alike at every zoom.
    // Coordinates stay 32-bit: a bullet far from the origin keeps its place.
    if (k.shape != kNone) {
        POINT d = {c.x, c.y};
        LPtoDP(dc, &d, 1);
        d.y += 1;
        DPtoLP(dc, &d, 1);
        c = {d.x, d.y};
        // Going to the device and back rounds the half-size to whole pixels.
        t = std::abs(fromDeviceLength(dc, toDeviceLength(dc, t)));
    }

    switch (k.shape) {
    case kCircle: Ellipse(dc, c.x - t, c.y - t, c.x + t, c.y + t); break;
    case kSquare:
        // Rectangle draws upright boxes alone, so a turned square needs its own routine.
        if (angle == 0) Rectangle(dc, c.x - t, c.y - t, c.x + t, c.y + t);
        else drwBulletBox(dc, c, t, t, rad);
        break;
    case kDiamond:
        if (angle == 0) drwDiamond(dc, c.x, c.y, t, t);
        else mrkDiamond(dc, c, t, t, rad);
        break;
    case kCross: mrkCross(dc, c, t, t, rad); break;
    case kPlus: mrkPlus(dc, c, t, t, rad); break;
    case kDash: mrkDash(dc, c, t, rad); break;
    case kDivide: mrkDivide(dc, c, t, rad); break;
    case kPlusMinus: {
        // The plus moves up from the centre by an eighth of r, but at least two pixels, to stay
        // apart from the dash: r = 80 gives 10 units if two pixels are no more than that.
        int32_t a = std::max(r / 8, 2 * pixelLength(dc));
        mrkPlus(dc, PagePoint{c.x, c.y - a}, t, t, rad);
        mrkDash(dc, PagePoint{c.x, c.y + t}, t, rad);
        break;
    }
    case kGreater: mrkGreaterEqual(dc, c, t, t, 1); break;
    case kLess: mrkGreaterEqual(dc, c, t, t, 0); break;
    // The table holds the same entry for 42, 44, 46 and 48, so the kind itself is passed on to
    // tell them apart. The size is the full side, not the half.
    case kTriangle: mrkTriangle(dc, c, 2 * t, rad, static_cast<int16_t>(kind)); break;
    default: break;
    }
    // The old objects go back first, because GDI does not delete a pen or brush properly while it
    // is selected. The stock brush is not ours to delete.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    if (brush) DeleteObject(brush);
    DeleteObject(pen);
    return 1;
}
