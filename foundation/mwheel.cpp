// The older systems' wheel driver is asked once, at start-up.
#include "foundation/mwheel.h"

namespace {
UINT g_roll = 0, g_support = 0, g_lines = 0;
bool g_supported = false;
int g_scrollLines = 3;
}  // namespace

void mwheelInitLegacy()
{
    // The window is found by class and title together; without it no message is sent and the
    // defaults stand.
    HWND wheel = FindWindowA("MouseZ", "Magellan MSWHEEL");
    g_roll = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    g_support = RegisterWindowMessageA("MSH_WHEELSUPPORT_MSG");
    g_lines = RegisterWindowMessageA("MSH_SCROLL_LINES_MSG");
    // RegisterWindowMessageA answers 0 when it fails, so a zero id counts as no support and
    // nothing is sent.
    g_supported = wheel && g_support && SendMessageA(wheel, g_support, 0, 0) != 0;
    // SendMessageA waits for the answer, so the line count is known on return.
    g_scrollLines = wheel && g_lines ? static_cast<int>(SendMessageA(wheel, g_lines, 0, 0)) : 3;
}

UINT mwheelRollMsg() { return g_roll; }
UINT mwheelSupportMsg() { return g_support; }
UINT mwheelScrollLinesMsg() { return g_lines; }
bool mwheelIsSupported() { return g_supported; }
int mwheelScrollLines() { return g_scrollLines; }
