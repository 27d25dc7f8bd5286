// Mouse-wheel messages of systems without native wheel support: an outside
// wheel driver's window (class "MouseZ", title "Magellan MSWHEEL") answers
// registered messages instead of WM_MOUSEWHEEL.
#pragma once
#include <windows.h>

// Registers the three messages, finds the wheel window and asks it whether
// wheel support is present and how many lines one notch scrolls (3 when it
// cannot be asked).
void mwheelInitLegacy();
UINT mwheelRollMsg();            // "MSWHEEL_ROLLMSG"; 0 before the set-up
UINT mwheelSupportMsg();         // "MSH_WHEELSUPPORT_MSG"
UINT mwheelScrollLinesMsg();     // "MSH_SCROLL_LINES_MSG"
bool mwheelIsSupported();
int mwheelScrollLines();
