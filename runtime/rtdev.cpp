// Developer mode: fixed for the run once the start has asked.
#include "runtime/rtdev.h"
#include "foundation/appenv.h"

namespace {
int g_devMode = 0;
// The name the marker test is given; the test itself reads a setting.
const char kDevMarkerName[] = "143927pm";
}  // namespace

int rtDevModeCheck()
{
    g_devMode = appHasDevMarker(kDevMarkerName) ? 1 : 0;
    return g_devMode;
}

int rtIsDevMode() { return g_devMode; }
