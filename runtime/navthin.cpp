// Thin version: the navigation pane of projects, until the navigation pane
// lands. No pane is ever shown.
#include "runtime/navthin.h"

HWND navPaneWindow() { return nullptr; }
int navPaneWidth() { return 0; }
HWND navPaneCreate(HWND, const char*) { return nullptr; }
HWND navPaneNewProject(HWND) { return nullptr; }
bool navPaneGetPath(char* out)
{
    if (out) out[0] = 0;
    return false;
}
