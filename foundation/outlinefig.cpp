// Rotated rectangles, regular polygons and stars, and random point sets.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include "foundation/drw.h"
#include "foundation/outlinelist.h"

namespace {
// Builds figures as point blocks and draws them. Polygons and stars are made about the origin, and
// drawAt moves them to the rectangle's centre, draws them and frees the block; the rotated
// rectangle is built in place. Random points come from the C runtime's rand, scaled to the
// rectangle.
const double kTwoPi = 6.283185308;

// Draws a figure built about the origin at a centre, then frees it.
void drawAt(HDC dc, GmHandle h, int16_t n, PagePoint centre)
{
    if (!h) return;
    {
        GmLock<PagePoint> p(h);
        ptOffsetList(p.get(), n, centre.x, centre.y);
        drwPolygon(dc, p.get(), n);
    }
    gmFree(h);
}
}  // namespace

GmHandle geoRotatedRectPts(const PageRect* r, int16_t rotation, int16_t* count)
{
    *count = 0;
    GmHandle h = outNewPts(4);
    if (!h) return nullptr;
    GmLock<PagePoint> p(h);
    rcToCorners(r, p.get());
    PagePoint c;
    rcCenter(r, &c);
    geoRotatePtsAbout(p.get(), 4, c, outRotationAngle(rotation));
    *count = 4;
    return h;
}

GmHandle geoPolygonPts(int16_t n, int32_t radius, int16_t* count)
{
    *count = 0;
    if (n < 3) return nullptr;
    GmHandle h = outNewPts(n);
    if (!h) return nullptr;
    GmLock<PagePoint> lock(h);
    PagePoint* p = lock.get();
    double r = radius;
    // Four corners make an upright square whose half side is radius; for other counts the corners
    // lie on a circle of that radius.
    if (n == 4) {
        p[0] = {-radius, -radius};
        p[1] = {-radius, radius};
        p[2] = {radius, radius};
        p[3] = {radius, -radius};
    } else {
        double g = kTwoPi / n;
        int d = (n + 1) / 2;
        for (int i = 0; i < d; ++i) {
            double th = i * g;
            if (n % 2) {
                p[i] = {geoRound(r * std::sin(th)), geoRound(-r * std::cos(th))};
                // Odd counts start at the top and mirror left to right: for n = 5, points 1 and 2
                // give 4 and 3. Copying keeps the rounded figure symmetrical.
                if (i > 0) p[n - i] = {-p[i].x, p[i].y};
            } else {
                p[i] = {geoRound(-r * std::cos(th)), geoRound(r * std::sin(th))};
                // Even counts start at the left, and each point gives its opposite: for n = 6,
                // point 0 gives 3.
                p[i + d] = {-p[i].x, -p[i].y};
            }
        }
    }
    *count = n;
    return h;
}

GmHandle geoStarPts(int16_t n, int32_t outer, int32_t inner, int16_t* count)
{
    *count = 0;
    // 2 * 0x3FFF = 32766 is the largest even count an int16 holds.
    if (n < 3 || n > 0x3FFF) return nullptr;
    GmHandle h = outNewPts(2 * n);
    if (!h) return nullptr;
    GmLock<PagePoint> lock(h);
    PagePoint* p = lock.get();
    for (int i = 0; i < n; ++i) {
        double th = i * kTwoPi / n, th2 = th + kGeoPi / n;
        // Tips sit at even indices from the top, clockwise; each inner point follows half a step
        // later, 36 degrees for n = 5.
        p[2 * i] = {geoRound(outer * std::sin(th)), -geoRound(outer * std::cos(th))};
        p[2 * i + 1] = {geoRound(inner * std::sin(th2)), -geoRound(inner * std::cos(th2))};
    }
    *count = static_cast<int16_t>(2 * n);
    return h;
}

void drwPolygonShape(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     int16_t corners)
{
    int16_t n;
    // Only the width sets the size; the height just moves the centre.
    GmHandle h = geoPolygonPts(corners, static_cast<int16_t>(right - left) / 2, &n);
    drawAt(dc, h, n, outCentre(left, top, right, bottom));
}

void drwStarShape(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  int16_t points, int16_t innerPercent)
{
    int32_t half = (right - left) / 2;
    int16_t n;
    GmHandle h = geoStarPts(points, half, half * innerPercent / 100, &n);
    drawAt(dc, h, n, outCentre(left, top, right, bottom));
}

void rndSeedTime() { srand(static_cast<unsigned>(time(nullptr)) & 0x249); }

int16_t rndScaled(int16_t n)
{
    // rand gives 0 to 32767 in the Windows runtime, so the result runs from 0 to n, both included.
    int16_t v = static_cast<int16_t>(geoRound(rand() * n / 32767.0));
    return static_cast<int16_t>(v < 0 ? -v : v);
}

int16_t rndRange(int16_t a, int16_t b)
{
    return static_cast<int16_t>(a + rndScaled(static_cast<int16_t>(b - a + 1)));
}

int32_t rndScaled32(int32_t n)
{
    // The product is taken in double, as it could overflow an int for large n.
    int32_t v = geoRound(rand() * static_cast<double>(n) / 32767.0);
    return v < 0 ? -v : v;
}

int32_t rndRange32(int32_t a, int32_t b) { return a + rndScaled32(b - a + 1); }

GmHandle geoRandomPts(const PageRect* r, int16_t n)
{
    if (n <= 0) return nullptr;
    GmHandle h = outNewPts(n);
    if (!h) return nullptr;
    int16_t w = static_cast<int16_t>(r->right - r->left), ht = static_cast<int16_t>(r->bottom - r->top);
    // Restarts the rand sequence that all callers of rand share.
    rndSeedTime();
    GmLock<PagePoint> p(h);
    for (int i = 0; i < n; ++i) p.get()[i] = {r->left + rndScaled(w), r->top + rndScaled(ht)};
    return h;
}
