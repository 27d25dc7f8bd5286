// Line and dot grids.
#include "foundation/grd.h"
#include <algorithm>
#include "foundation/drw.h"
#include "foundation/map.h"

namespace {
// Draws a design grid by walking an area in device pixels, splitting each unit into cells and
// snapping each point before it is drawn in page units. Both painters take the cell count from
// gridDivisor, so lines and dots agree on spacing at a given zoom. They draw nothing for a null
// area, a subdivision count of 0 or less, or a unit below one pixel.
const COLORREF kDotColour = 255;

// One grid point in device pixels, snapped there and answered in page units.
PagePoint snapToPage(int32_t x, int32_t y, int32_t d)
{
    PagePoint p = {x, y};
    dcSnapDevPts(&p, 1, d);
    dcDevToPagePts(&p, 1);
    return p;
}

int32_t gridDivisor(int16_t n, int32_t px, int32_t py)
{
    // The smaller of the two scales decides, so cells are wide enough on both axes.
    int32_t d = grdDivisor(n, std::min(px, py));
    return d < 1 ? 1 : d;
}

class GridPens {
public:
    GridPens(HDC dc, COLORREF sub, COLORREF unit)
        : dc_(dc), sub_(CreatePen(PS_SOLID, 1, sub)), unit_(CreatePen(PS_DOT, 1, unit))
    {
        // A pen is selected even when creation failed, so that old_ holds the context's own pen
        // for the destructor to put back.
        old_ = SelectObject(dc_, sub_ ? static_cast<HGDIOBJ>(sub_) : GetStockObject(BLACK_PEN));
    }
    ~GridPens()
    {
        // The old pen goes back first, since a pen still selected in a context must not be
        // deleted.
        SelectObject(dc_, old_);
        if (sub_) DeleteObject(sub_);
        if (unit_) DeleteObject(unit_);
    }
    GridPens(const GridPens&) = delete;
    GridPens& operator=(const GridPens&) = delete;
    bool ok() const { return sub_ && unit_; }
    void pick(bool unitLine) { SelectObject(dc_, unitLine ? unit_ : sub_); }
private:
    HDC dc_;
    HPEN sub_, unit_;
    HGDIOBJ old_;
};
}  // namespace

int16_t grdDivisor(int16_t n, int32_t p)
{
    // For n = 10 and 46 pixels, 5 gives (46 + 3) / 5 = 9, too small, and 4 and 3 do not divide 10,
    // so 2 is chosen.
    for (int16_t d = 7; d >= 2; --d)
        if (n % d == 0 && (p + (d + 1) / 2) / d >= 10) return d;
    return 1;
}

void grdDrawLines(HDC dc, const PageRect* r, int16_t n, COLORREF subColour, COLORREF unitColour)
{
    if (!r || n <= 0) return;
    int32_t px = unPixelsPerUnitX(), py = unPixelsPerUnitY();
    // At extreme zooms a unit is less than a pixel: there is no grid to show.
    if (px <= 0 || py <= 0) return;
    GridPens pens(dc, subColour, unitColour);
    if (!pens.ok()) return;
    int32_t d = gridDivisor(n, px, py);
    PagePoint corners[2] = {{r->left, r->top}, {r->right, r->bottom}};
    dcPageToDevPts(corners, 2);
    dcSnapDevPts(corners, 2, d);
    int32_t half = (d + 1) / 2;
    for (int64_t y0 = corners[0].y; y0 < corners[1].y; y0 += py)
        for (int32_t i = 0; i < d; ++i) {
            // Each line is rounded from the unit's start, so errors do not add up: 96 pixels in 5
            // cells give offsets 0, 19, 39, 58 and 77.
            int32_t y = static_cast<int32_t>(y0 + (static_cast<int64_t>(i) * py + half) / d);
            PagePoint p = snapToPage(corners[0].x, y, d);
            if (r->top < p.y && p.y < r->bottom) {
                pens.pick(i == 0);
                drwLine(dc, r->left, p.y, r->right, p.y);
            }
        }
    for (int64_t x0 = corners[0].x; x0 < corners[1].x; x0 += px)
        for (int32_t i = 0; i < d; ++i) {
            int32_t x = static_cast<int32_t>(x0 + (static_cast<int64_t>(i) * px + half) / d);
            PagePoint p = snapToPage(x, corners[0].y, d);
            if (r->left < p.x && p.x < r->right) {
                pens.pick(i == 0);
                drwLine(dc, p.x, r->top, p.x, r->bottom);
            }
        }
}

void grdDrawDots(HDC dc, const PageRect* r, int16_t n)
{
    if (!r || n <= 0) return;
    int32_t px = unPixelsPerUnitX(), py = unPixelsPerUnitY();
    if (px <= 0 || py <= 0) return;
    int32_t d = gridDivisor(n, px, py);
    PagePoint corners[2] = {{r->left, r->top}, {r->right, r->bottom}};
    dcPageToDevPts(corners, 2);
    // Grid points are numbered from the origin, and none below 0 is drawn. With 96 pixels and 5
    // cells, a corner at 192 starts at index 10, which maps back to 192.
    int64_t j0 = std::max(0, geoRound(static_cast<double>(corners[0].x) * d / px));
    int64_t i0 = std::max(0, geoRound(static_cast<double>(corners[0].y) * d / py));
    int64_t j1 = geoRound(static_cast<double>(corners[1].x) * d / px);
    int64_t i1 = geoRound(static_cast<double>(corners[1].y) * d / py);
    for (int64_t i = i0; i < i1; ++i)
        for (int64_t j = j0; j < j1; ++j) {
            PagePoint p = snapToPage(static_cast<int32_t>(j * px / d),
                                     static_cast<int32_t>(i * py / d), d);
            SetPixel(dc, p.x, p.y, kDotColour);
        }
}
