// Thin version: the runtime's recent-file opening, until the runtime page commands land.
#pragma once
#include <windows.h>
#include <cstdint>
// Posts command 111 with the recent entry of the command id; 1 when posted.
int rmwOpenRecent(HWND frame, int16_t commandId);
