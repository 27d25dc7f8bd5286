// The mapping state, its saved-state stack, zoom and display units, and
// preparing a context for page units.
#include "foundation/mapstate.h"
#include <algorithm>
#include "foundation/outline.h"

namespace {
// The values are positional, so they have to follow the field order of MappingState.
MappingState g_map = {MM_ANISOTROPIC, 100, kUnitInches, 1.0, 0, 0, 0, 0, 1440, 1440,
                      0, 0, 0, 0, 0, 0, 0, 0};
// Holds g_stackCount states end to end. It grows by one state per push and is freed when the last
// one is popped.
GmHandle g_stack = nullptr;
int16_t g_stackCount = 0;

// Inches per display unit; pixels are worked out from the zoom in force.
double inchesPerUnit(int16_t unit)
{
    switch (unit) {
    case kUnitPixels:
        // The viewport extent is the number of pixels per inch at the current zoom, so 96 gives
        // 1/96. Before a context has been prepared it is 0, and 1.0 stands in.
        return g_map.viewportExtX > 0 ? 1.0 / g_map.viewportExtX : 1.0;
    case kUnitLogicalInches:
    case kUnitInches: return 1.0;
    // The reciprocal of feet per inch, which is about 12 inches.
    case kUnitFeet: return 1.0 / 0.08333333;
    case kUnitMetres: return 1.0 / 0.0254;
    case kUnitCentimetres: return 1.0 / 2.54;
    default: return 1.0;
    }
}

// The context is fetched for its side effect: dcGetPage recalculates the recorded extents, pixel
// sizes and pixels per unit. It is not needed afterwards and goes straight back.
void prepareWindow(HWND window)
{
    HDC dc = dcGetPage(window);
    if (dc) ReleaseDC(window, dc);
}
}  // namespace

MappingState& mapState() { return g_map; }

// Zoom and mode come first because preparing a window reads them. At zoom 100 the viewport extents
// equal the device's pixels per inch, and these are what unSetScreenRes receives.
void dcInitMapping(HWND window)
{
    g_map.zoom = 100;
    g_map.mapMode = MM_ANISOTROPIC;
    unSetUnit(window, kUnitInches);
    prepareWindow(window);
    unSetScreenRes(g_map.viewportExtX, g_map.viewportExtY);
    geoOutlineStart();
    g_map.twoPixelLength = dcDevToPageCX(2);
}

// States still on the stack are dropped, not restored.
void dcExitMapping()
{
    gmFree(g_stack);
    g_stack = nullptr;
    g_stackCount = 0;
    geoOutlineStop();
}

// Codes outside the table are taken as a percentage without sign: -150 gives 150, and 0 gives 1.
int16_t dcZoomFromCode(int16_t code)
{
    struct MenuZoom {
        int16_t code, zoom;
    };
    static const MenuZoom kMenu[] = {{-1, 100}, {-2, 80},  {-3, 66},  {-4, 50},   {-5, 33},
                                     {-6, 25},  {-7, 20},  {-20, 400}, {-21, 200}, {-100, 1}};
    for (const MenuZoom& m : kMenu)
        if (m.code == code) return m.zoom;
    // Negated as int, since -32768 has no positive int16 counterpart; it ends as 32767.
    int v = code < 0 ? -static_cast<int>(code) : code;
    return static_cast<int16_t>(std::min(std::max(v, 1), 32767));
}

int16_t dcGetZoom() { return g_map.zoom; }

// At least 1, because a zoom of 0 would make the viewport extents 0. The window is prepared again
// so that the recorded extents follow the new zoom.
void dcSetZoom(HWND window, int16_t percent)
{
    g_map.zoom = std::max<int16_t>(percent, 1);
    prepareWindow(window);
}

void dcSetZoomOnDC(HDC dc, int16_t percent)
{
    g_map.zoom = std::max<int16_t>(percent, 1);
    dcPreparePage(dc);
}

void dcResetZoom()
{
    // Cleared before the zoom is set, as preparing the context turns the scroll origin into its
    // viewport origin.
    g_map.scrollOrgX = g_map.scrollOrgY = 0;
    dcSetZoom(nullptr, 100);
}

void dcResetZoomOnDC(HDC dc)
{
    g_map.scrollOrgX = g_map.scrollOrgY = 0;
    dcSetZoomOnDC(dc, 100);
}

void dcSetScrollOrg(int32_t x, int32_t y)
{
    g_map.scrollOrgX = x;
    g_map.scrollOrgY = y;
}

void dcGetScrollOrg(int32_t* x, int32_t* y)
{
    *x = g_map.scrollOrgX;
    *y = g_map.scrollOrgY;
}

// Lays down the page mapping and records it: 1440 units, one inch, cover the device's pixels per
// inch times the zoom. At 96 pixels per inch and zoom 50 that is 48 pixels, so one pixel is 30
// units. Origin and extents replace whatever was recorded before.
void dcPrepareOrg(HDC dc, int32_t originX, int32_t originY)
{
    // The mode precedes the extents, which GDI ignores in fixed-scale modes.
    SetMapMode(dc, g_map.mapMode);
    g_map.windowExtX = g_map.windowExtY = 1440;
    SetWindowExtEx(dc, 1440, 1440, nullptr);
    g_map.windowOrgX = originX;
    g_map.windowOrgY = originY;
    SetWindowOrgEx(dc, originX, originY, nullptr);
    int lpx = GetDeviceCaps(dc, LOGPIXELSX), lpy = GetDeviceCaps(dc, LOGPIXELSY);
    double f = g_map.zoom / 100.0;
    g_map.viewportExtX = geoRound(lpx * f);
    g_map.viewportExtY = geoRound(lpy * f);
    if (g_map.unit == kUnitPixels) {
        g_map.pixelsPerUnitX = g_map.pixelsPerUnitY = 1;
    } else {
        // Whole pixels per display unit: with an extent of 96, a centimetre is 96 / 2.54 = 37.8,
        // kept as 38.
        g_map.pixelsPerUnitX = geoRound(g_map.viewportExtX * g_map.inchesPerUnit);
        g_map.pixelsPerUnitY = geoRound(g_map.viewportExtY * g_map.inchesPerUnit);
    }
    SetViewportExtEx(dc, g_map.viewportExtX, g_map.viewportExtY, nullptr);
    SetViewportOrgEx(dc, -g_map.scrollOrgX, -g_map.scrollOrgY, nullptr);
    // These come last, once the extents they depend on are recorded.
    g_map.pixelWidth = dcDevToPageCX(1);
    g_map.pixelHeight = dcDevToPageCY(1);
    g_map.pixelSize = std::max(g_map.pixelWidth, g_map.pixelHeight);
}

void dcPreparePage(HDC dc) { dcPrepareOrg(dc, 0, 0); }

// The caller releases the context. If none is available the answer is null and the record stays
// untouched.
HDC dcGetPage(HWND window)
{
    HDC dc = GetDC(window);
    if (dc) dcPreparePage(dc);
    return dc;
}

void dcPushMapping()
{
    uint32_t needed = (static_cast<uint32_t>(g_stackCount) + 1) * sizeof(MappingState);
    // The count limit keeps the increment below from overflowing int16.
    if (needed > 0x7FFFFFFF || g_stackCount == INT16_MAX) return;
    // On failure the allocator reports it and keeps the old block, so the
    // states pushed before stay available to later pops.
    GmHandle grown = gmReAlloc(g_stack, static_cast<int32_t>(needed));
    if (!grown) return;
    g_stack = grown;
    GmLock<MappingState> p(g_stack);
    if (!p) return;
    p.get()[g_stackCount++] = g_map;
}

// Brings back the latest pushed state, or answers 0 and changes nothing when there is none. It
// restores the record alone; a context that should match has to be prepared or set separately.
int dcPopMapping()
{
    if (g_stackCount <= 0 || !g_stack) return 0;
    {
        GmLock<MappingState> p(g_stack);
        if (!p) return 0;
        g_map = p.get()[--g_stackCount];
    }
    // The lock went out of scope above, so the block is unlocked before it is freed.
    if (g_stackCount == 0) {
        gmFree(g_stack);
        g_stack = nullptr;
    }
    return 1;
}

void dcSaveMapping(MappingState* out) { *out = g_map; }

void dcRestoreMapping(const MappingState* in)
{
    // A map mode of 0 marks a structure that was never filled, for example a zeroed one; it is
    // refused so it cannot replace a working state.
    if (!in || in->mapMode == 0) return;
    g_map = *in;
    if (g_map.zoom < 1) g_map.zoom = 1;
}

// Answers the former unit so that a caller can switch back, as UnitScope does. A unit outside the
// known range becomes inches.
int16_t unSetUnit(HWND window, int16_t unit)
{
    int16_t previous = g_map.unit;
    if (unit < kUnitPixels || unit > kUnitCentimetres) unit = kUnitInches;
    g_map.unit = unit;
    // Set ahead of prepareWindow, which multiplies by it to get pixels per unit.
    g_map.inchesPerUnit = inchesPerUnit(unit);
    prepareWindow(window);
    return previous;
}

int16_t unGetUnit() { return g_map.unit; }
double unGetInchesPerUnit() { return g_map.inchesPerUnit; }
int32_t unPixelsPerUnitX() { return g_map.pixelsPerUnitX; }
int32_t unPixelsPerUnitY() { return g_map.pixelsPerUnitY; }

// Units to inches to page units: 2 cm with an extent of 1440 is 2 / 2.54 * 1440 = 1133.9, so 1134.
int32_t unToPageX(double length) { return geoRound(g_map.inchesPerUnit * length * g_map.windowExtX); }
int32_t unToPageY(double length) { return geoRound(g_map.inchesPerUnit * length * g_map.windowExtY); }

// A zero window extent (a picture being set up) or zero pixels per unit
// (a unit smaller than half a pixel) give 0 instead of a division by zero.
double unFromPageX(int32_t length)
{
    double d = g_map.windowExtX * g_map.inchesPerUnit;
    return d != 0 ? length / d : 0.0;
}

double unFromPageY(int32_t length)
{
    double d = g_map.windowExtY * g_map.inchesPerUnit;
    return d != 0 ? length / d : 0.0;
}

double unDevToUnitX(int32_t length)
{
    // Uses the rounded pixels per unit, as unUnitToDevX does, so the two agree: at 38 pixels per
    // centimetre, 76 pixels are 2 cm and 2 cm are 76 pixels.
    return g_map.pixelsPerUnitX != 0 ? static_cast<double>(length) / g_map.pixelsPerUnitX : 0.0;
}

double unDevToUnitY(int32_t length)
{
    return g_map.pixelsPerUnitY != 0 ? static_cast<double>(length) / g_map.pixelsPerUnitY : 0.0;
}

int32_t unUnitToDevX(double length) { return geoRound(g_map.pixelsPerUnitX * length); }
int32_t unUnitToDevY(double length) { return geoRound(g_map.pixelsPerUnitY * length); }
