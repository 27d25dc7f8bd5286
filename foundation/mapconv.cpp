// Conversions between page units and device pixels at the current mapping,
// snapping to the display-unit grid, handle sizes and pixel-exact moves.
#include "foundation/mapstate.h"
#include <algorithm>

namespace {
// Converts lengths, points and rectangles between page units and device pixels with the shared
// mapping state, which is read afresh on each use, so results follow whichever mapping is current.
// Length conversions use the extents alone; position conversions also apply the window origin in
// page units and the scroll origin in device pixels. Snapping works on device pixels, so page
// points are converted, snapped and converted back. The handle and pixel-growth helpers build on
// the length conversions.
const MappingState& st() { return mapState(); }

// Snaps device points to the grid of 1/n display units, counted from the
// page origin (the scroll origin undone).
void snapDevPts(PagePoint* pts, int16_t count, int32_t n)
{
    int32_t ux = st().pixelsPerUnitX, uy = st().pixelsPerUnitY;
    // Below half a pixel per unit there is no grid to snap to.
    if (n == 0 || ux <= 0 || uy <= 0) return;
    // Half a grid step, added before the division below so that it rounds to the nearest grid line
    // instead of always down.
    int32_t hx = (ux / n) / 2, hy = (uy / n) / 2;
    for (int i = 0; i < count; ++i) {
        // With ux = 96, n = 4 and no scroll, x = 130 gives r = 34, k = (34 + 12) * 4 / 96 = 1, and
        // x = 130 - 34 + 24 = 120. For x = 90, k becomes 4 and the point moves on to the next
        // whole unit, 96.
        int32_t r = (pts[i].x + st().scrollOrgX) % ux;
        int32_t k = ((r + hx) * n) / ux;
        // Multiplying before dividing keeps the grid lines from drifting when n does not divide
        // ux: with 100 and 3 they lie at 33 and 66, and the next is at 100 again.
        pts[i].x = pts[i].x - r + (k * ux) / n;
        r = (pts[i].y + st().scrollOrgY) % uy;
        k = ((r + hy) * n) / uy;
        pts[i].y = pts[i].y - r + (k * uy) / n;
    }
}

void unpackMouse(LPARAM packed, PagePoint* out)
{
    // The cast keeps the sign, so a word of 0xFFFF becomes -1 and not 65535. Such positions occur
    // when the mouse is captured and moves left of or above the window.
    out->x = static_cast<int16_t>(LOWORD(packed));
    out->y = static_cast<int16_t>(HIWORD(packed));
}
}  // namespace

int32_t dcDevToPageCX(int32_t n) { return geoMulDiv(n, st().windowExtX, st().viewportExtX); }
int32_t dcDevToPageCY(int32_t n) { return geoMulDiv(n, st().windowExtY, st().viewportExtY); }
int32_t dcPageToDevCX(int32_t n) { return geoMulDiv(n, st().viewportExtX, st().windowExtX); }
int32_t dcPageToDevCY(int32_t n) { return geoMulDiv(n, st().viewportExtY, st().windowExtY); }

// The context's own pixels per logical inch replace the viewport extent, but the window extent
// still comes from the shared mapping.
int32_t dcPageToDevCXOn(HDC dc, int32_t n)
{
    return geoMulDiv(n, GetDeviceCaps(dc, LOGPIXELSX), st().windowExtX);
}

int32_t dcDevToPageCXOn(HDC dc, int32_t n)
{
    return geoMulDiv(n, st().windowExtX, GetDeviceCaps(dc, LOGPIXELSX));
}

// The scroll origin is in pixels and so is added before scaling; the window origin is in page
// units and is added after. With extents 1440 to 96, scroll 10 and window origin 0, pixel 86 gives
// 96 * 1440 / 96 = 1440.
int32_t dcDevToPageX(int32_t d)
{
    return geoMulDiv(d + st().scrollOrgX, st().windowExtX, st().viewportExtX) + st().windowOrgX;
}

int32_t dcDevToPageY(int32_t d)
{
    return geoMulDiv(d + st().scrollOrgY, st().windowExtY, st().viewportExtY) + st().windowOrgY;
}

// Undoes dcDevToPageX step by step in reverse order: with the same numbers, 1440 scales to 96, and
// less the scroll of 10 is pixel 86.
int32_t dcPageToDevX(int32_t p)
{
    return geoMulDiv(p - st().windowOrgX, st().viewportExtX, st().windowExtX) - st().scrollOrgX;
}

int32_t dcPageToDevY(int32_t p)
{
    return geoMulDiv(p - st().windowOrgY, st().viewportExtY, st().windowExtY) - st().scrollOrgY;
}

void dcDevToPagePts(PagePoint* pts, int16_t count)
{
    for (int i = 0; i < count; ++i) pts[i] = {dcDevToPageX(pts[i].x), dcDevToPageY(pts[i].y)};
}

void dcPageToDevPts(PagePoint* pts, int16_t count)
{
    for (int i = 0; i < count; ++i) pts[i] = {dcPageToDevX(pts[i].x), dcPageToDevY(pts[i].y)};
}

void dcDevToPagePt(LPARAM packed, PagePoint* out)
{
    unpackMouse(packed, out);
    dcDevToPagePts(out, 1);
}

void dcDevToPagePtSnap(LPARAM packed, int snap, int32_t subdivisions, PagePoint* out)
{
    unpackMouse(packed, out);
    // Snapping has to come before the conversion, because the grid is laid out in device pixels.
    if (snap) snapDevPts(out, 1, subdivisions);
    dcDevToPagePts(out, 1);
}

// The points pass through whole pixels, so even where no grid applies they can come back slightly
// moved.
void dcSnapPts(PagePoint* pts, int16_t count, int32_t subdivisions)
{
    dcPageToDevPts(pts, count);
    snapDevPts(pts, count, subdivisions);
    dcDevToPagePts(pts, count);
}

void dcSnapDevPts(PagePoint* pts, int16_t count, int32_t subdivisions)
{
    snapDevPts(pts, count, subdivisions);
}

// The zoom is changed only between push and pop; without the pop, all later conversions would run
// at 100 percent.
void dcPageToDevPtsAt100(PagePoint* pts, int16_t count)
{
    dcPushMapping();
    dcSetZoom(nullptr, 100);
    dcPageToDevPts(pts, count);
    dcPopMapping();
}

void dcDevToPagePtsAt100(PagePoint* pts, int16_t count)
{
    dcPushMapping();
    dcSetZoom(nullptr, 100);
    dcDevToPagePts(pts, count);
    dcPopMapping();
}

// The vectors are lengths, so neither origin is applied. Null means either a count below 1 or a
// failed allocation.
GmHandle dcPageToDevLensNew(const PagePoint* vectors, int16_t count)
{
    if (count <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, count * static_cast<int32_t>(sizeof(PagePoint)));
    if (!h) return nullptr;
    GmLock<PagePoint> p(h);
    for (int i = 0; i < count; ++i)
        p.get()[i] = {dcPageToDevCX(vectors[i].x), dcPageToDevCY(vectors[i].y)};
    return h;
}

void rcPageToDev(const PageRect* in, PageRect* out)
{
    // Built in a local first, so in and out may be the same rectangle.
    PageRect r = {dcPageToDevX(in->left), dcPageToDevY(in->top), dcPageToDevX(in->right),
                  dcPageToDevY(in->bottom)};
    *out = r;
}

void rcDevToPage(const PageRect* in, PageRect* out)
{
    PageRect r = {dcDevToPageX(in->left), dcDevToPageY(in->top), dcDevToPageX(in->right),
                  dcDevToPageY(in->bottom)};
    *out = r;
}

// Uses the same formula as dcPageToDevX and dcPageToDevY but takes the values from the given
// record, leaving the shared mapping alone. A change to one formula must be made in the other too.
void rcPageToDevWith(const MappingState* s, const PageRect* in, PageRect* out)
{
    auto x = [s](int32_t p) {
        return geoMulDiv(p - s->windowOrgX, s->viewportExtX, s->windowExtX) - s->scrollOrgX;
    };
    auto y = [s](int32_t p) {
        return geoMulDiv(p - s->windowOrgY, s->viewportExtY, s->windowExtY) - s->scrollOrgY;
    };
    PageRect r = {x(in->left), y(in->top), x(in->right), y(in->bottom)};
    *out = r;
}

int32_t dcPixelWidth() { return st().pixelWidth; }
int32_t dcPixelHeight() { return st().pixelHeight; }
int32_t dcPixelSize() { return st().pixelSize; }

// Three device pixels as a page length, plus one unit: at 15 units per pixel that is 46.
void dcHandleSize(int32_t* width, int32_t* height)
{
    *width = dcDevToPageCX(3) + 1;
    *height = dcDevToPageCY(3) + 1;
}

int rcAddHandleMargin(PageRect* r)
{
    int32_t hw, hh;
    dcHandleSize(&hw, &hh);
    int32_t mx = std::max(hw + st().pixelSize, st().twoPixelLength);
    int32_t my = std::max(hh + st().pixelSize, st().twoPixelLength);
    rcInflate(r, mx, my);
    return 1;
}

// Moves p by a signed number of device pixels, correcting for rounding until the scaled difference
// fits. At 15 units per pixel, p = 0 and n = 2 start at 30, which is already 2 pixels away, so
// neither loop runs.
int32_t dcAddPixels(int32_t p, int32_t n)
{
    // Without a usable horizontal scale no page step moves a device pixel;
    // the search below would never end.
    if (st().viewportExtX <= 0 || st().windowExtX <= 0) return p;
    int32_t s = st().pixelSize;
    // Where one pixel is one page unit or less, stepping by the pixel size
    // less one would not move at all: step by at least one unit.
    int32_t step = std::max(s - 1, 1);
    // Compared as scaled lengths, so window and scroll origins play no part.
    int32_t d0 = dcPageToDevCX(p);
    p += n * s;
    // The first loop of each branch makes up a shortfall in the direction of n, the second takes
    // back an overshoot. For n = 0 the difference is 0 at once and p comes back unchanged.
    if (n > 0) {
        while (dcPageToDevCX(p) - d0 < n) p += step;
        while (dcPageToDevCX(p) - d0 > n) p -= step;
    } else {
        while (dcPageToDevCX(p) - d0 > n) p -= step;
        while (dcPageToDevCX(p) - d0 < n) p += step;
    }
    return p;
}

// Left and top move by the negated counts, so positive counts push all four edges outwards and
// negative ones pull them in.
void rcGrowPixels(PageRect* r, int32_t nx, int32_t ny)
{
    r->left = dcAddPixels(r->left, -nx);
    r->top = dcAddPixels(r->top, -ny);
    r->right = dcAddPixels(r->right, nx);
    r->bottom = dcAddPixels(r->bottom, ny);
}

void rcGrowPixelsBR(PageRect* r, int32_t n)
{
    r->right = dcAddPixels(r->right, n);
    r->bottom = dcAddPixels(r->bottom, n);
}
