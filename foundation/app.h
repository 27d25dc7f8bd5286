// Program-wide switches that shared code asks: which program runs, the
// program level and switches nothing sets.
#pragma once
#include <windows.h>
#include <cstdint>

void appSetRuntime(int on);
int appIsRuntime();
// Program level: 0 at load, 1 in both programs once their entry ran.
void appSetLevel(int16_t level);
int16_t appGetLevel();
bool appIsLevelSet();
bool appIsLevel2();
// Documents are always MDI children.
int appIsMdiMode();
// Switches nothing sets: 0 in both programs.
int appGetFlag1();
int appGetFlag2();
int appIsMasterMode();

// The main frame and its MDI client (none before the frame exists).
HWND mwGetFrame();
HWND mwGetMDIClient();
