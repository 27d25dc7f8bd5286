// The About box of both programs: the program's title, "Version 5.22  Build
// 014", the program folder and, in the runtime, the user home folder with
// the button that changes it. With an auto-close time it is a splash: no
// buttons, closed by its own timer.
#pragma once
#include <windows.h>
#include <cstddef>

enum {
    kAboutTitle = 146,
    kAboutVersion = 140,
    kAboutIcon = 144,
    kAboutExeDir = 600,
    kAboutHomeDir = 601,
    kAboutHomeBtn = 602,
    kAboutWebBtn = 143,
    kAboutTimer = 1234,
};

// Runs the dialog "about" modally over the owner; 0 ms: no auto-close.
int aboutShow(HWND owner, int autoCloseMs);
// Fills the box's controls and starts the auto-close timer.
void aboutInit(HWND box, int autoCloseMs);
// The version line: "Version 5.22  Build 014" (two blanks).
void aboutVersionLine(char* out, size_t size);
// "Home Path:": the chosen folder is shown and kept; nothing when the
// chooser is cancelled or cannot browse. True when the folder changed.
bool aboutChooseHome(HWND box);
// The address button 143 opens: the setting "WebSite"; false when empty.
bool aboutWebSite(char* out, size_t size);
