// Dotted lines and frames: pixels set one by one in device units, the
// pattern running on across the corners of a frame.
#include "foundation/drw.h"
#include "foundation/map.h"

namespace {
int32_t g_spacing = 3;
int32_t g_counter = 0;
COLORREF g_colour = 0;

// Switches a context to device units for its lifetime, keeping each value it
// replaces and putting them back in the same order.
class DeviceUnits {
public:
    explicit DeviceUnits(HDC dc) : dc_(dc)
    {
        SetViewportOrgEx(dc, 0, 0, &vpOrg_);
        SetViewportExtEx(dc, 1, 1, &vpExt_);
        SetWindowOrgEx(dc, 0, 0, &winOrg_);
        SetWindowExtEx(dc, 1, 1, &winExt_);
    }
    ~DeviceUnits()
    {
        SetViewportOrgEx(dc_, vpOrg_.x, vpOrg_.y, nullptr);
        SetViewportExtEx(dc_, vpExt_.cx, vpExt_.cy, nullptr);
        SetWindowOrgEx(dc_, winOrg_.x, winOrg_.y, nullptr);
        SetWindowExtEx(dc_, winExt_.cx, winExt_.cy, nullptr);
    }
    DeviceUnits(const DeviceUnits&) = delete;
    DeviceUnits& operator=(const DeviceUnits&) = delete;
private:
    HDC dc_;
    POINT vpOrg_, winOrg_;
    SIZE vpExt_, winExt_;
};
}  // namespace

void dotSetGap(int32_t gap) { g_spacing = gap + 2; }
void dotSetColor(COLORREF colour) { g_colour = colour; }
void dotReset() { g_counter = g_spacing; }

void CALLBACK dotPixel(int x, int y, LPARAM dc)
{
    if (g_counter == g_spacing) {
        SetPixel(reinterpret_cast<HDC>(dc), x, y, g_colour);
        g_counter = 1;
    } else {
        ++g_counter;
    }
}

void dotLineDev(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    LineDDA(x1, y1, x2, y2, dotPixel, reinterpret_cast<LPARAM>(dc));
}

void dotFrameDev(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    dotLineDev(dc, left, top, right, top);
    dotLineDev(dc, right, top, right, bottom);
    dotLineDev(dc, right, bottom, left, bottom);
    dotLineDev(dc, left, bottom, left, top);
}

void dotLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int32_t dx1 = dcPageToDevX(x1), dy1 = dcPageToDevY(y1);
    int32_t dx2 = dcPageToDevX(x2), dy2 = dcPageToDevY(y2);
    dotReset();
    DeviceUnits units(dc);
    dotLineDev(dc, dx1, dy1, dx2, dy2);
}

void dotFrame(HDC dc, const PageRect* r)
{
    PageRect d;
    rcPageToDev(r, &d);
    dotReset();
    DeviceUnits units(dc);
    dotFrameDev(dc, d.left, d.top, d.right, d.bottom);
}
