// The runtime frame's recent files: an entry of the list opened through command 111.
#pragma once
#include <windows.h>
#include <cstdint>
// Posts command 111 with the recent entry of the command id; 1 when posted.
int rmwOpenRecent(HWND frame, int16_t commandId);
