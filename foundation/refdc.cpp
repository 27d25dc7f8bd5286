// The reference DC and the pixel steps: one of each per program, module state.
#include "foundation/refdc.h"
#include "foundation/map.h"

namespace {
struct RefContext {
    HDC ref = nullptr;
    HDC kept = nullptr;
    bool useRef = false;
    int32_t pixel = 1;
    int32_t pixel4 = 4;
};
RefContext g_ref;
}  // namespace

void txRefreshPixelSteps()
{
    int32_t p = dcPixelWidth();
    // Never below 1, so a step always moves forward.
    g_ref.pixel = p > 0 ? p : 1;
    g_ref.pixel4 = 4 * g_ref.pixel;
}

// Passing null leaves the pixel steps at their last values.
void txSetRefDC(HDC dc)
{
    g_ref.ref = dc;
    g_ref.useRef = dc != nullptr;
    if (!dc) return;
    dcPushMapping();
    dcSetZoomOnDC(dc, 100);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // Done before the pop, while the mapping set above is still in force.
    txRefreshPixelSteps();
    dcPopMapping();
}

HDC txGetRefDC() { return g_ref.ref; }
bool txUseRefDC() { return g_ref.useRef; }
HDC txKeptRefDC() { return g_ref.kept; }

// Keeps one DC only, so pushes must not nest. Neither direction touches the mapping or pixel
// steps.
void txPushRefDC(HDC dc, bool on)
{
    if (on) {
        g_ref.kept = g_ref.ref;
        g_ref.ref = dc;
        g_ref.useRef = dc != nullptr;
    } else {
        g_ref.ref = g_ref.kept;
        g_ref.useRef = g_ref.ref != nullptr;
        g_ref.kept = nullptr;
    }
}

int32_t txPixelStep() { return g_ref.pixel; }
int32_t txPixelStep4() { return g_ref.pixel4; }
