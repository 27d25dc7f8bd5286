// Wheel messages of older wheel drivers, read once at start-up, and the
// millisecond stopwatch.
#include "foundation/wnd.h"
#include <mmsystem.h>

namespace {
// Looks up a wheel driver's window once and keeps its messages and line count, and measures
// milliseconds with a replaceable clock. whlInit has to run before the wheel queries, which answer
// false and 0 while no such window is known. The stopwatch has one shared start, so a new clkStart
// also resets the measure for earlier callers.
struct WheelSettings {
    HWND window;
    UINT rollMsg;
    UINT supportMsg;
    UINT linesMsg;
    LRESULT support;
    int32_t scrollLines;
};
WheelSettings g_wheel = {};
uint32_t g_clockStart = 0;
}  // namespace

void whlInit()
{
    g_wheel = {};
    g_wheel.window = FindWindowA("MouseZ", "Magellan MSWHEEL");
    g_wheel.rollMsg = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    g_wheel.supportMsg = RegisterWindowMessageA("MSH_WHEELSUPPORT_MSG");
    g_wheel.linesMsg = RegisterWindowMessageA("MSH_SCROLL_LINES_MSG");
    g_wheel.scrollLines = 3;
    if (!g_wheel.window) return;
    if (g_wheel.supportMsg) g_wheel.support = SendMessageA(g_wheel.window, g_wheel.supportMsg, 0, 0);
    if (g_wheel.linesMsg)
        g_wheel.scrollLines =
            static_cast<int32_t>(SendMessageA(g_wheel.window, g_wheel.linesMsg, 0, 0));
}

bool whlIsRollMsg(UINT msg)
{
    return g_wheel.window && g_wheel.rollMsg && msg == g_wheel.rollMsg;
}

int32_t whlGetScrollLines() { return g_wheel.window ? g_wheel.scrollLines : 0; }

void whlTerm() {}

namespace {
uint32_t multimediaClock() { return timeGetTime(); }
ClkSourceFn g_clockSource = multimediaClock;
}  // namespace

ClkSourceFn clkSetSource(ClkSourceFn source)
{
    const ClkSourceFn old = g_clockSource;
    g_clockSource = source ? source : multimediaClock;
    // The default clock is reported as null, which restores it when passed back in.
    return old == multimediaClock ? nullptr : old;
}

uint32_t clkStart()
{
    g_clockStart = g_clockSource();
    return g_clockStart;
}

// The unsigned difference stays right across a wrap of the 32-bit clock.
uint32_t clkElapsed() { return g_clockSource() - g_clockStart; }
