// The editor's commands: the map from command id to editing operation.
#pragma once
#include <windows.h>

// 0 when the command was handled, 1 when the host should handle it.
int txOnCommand(HWND window, int id, LPARAM lp);
// The popup of the link commands at a screen point.
void txLinkMenu(HWND window, POINT screen);
