// The welcome dialog the design program shows at start when nothing else
// was opened: what to begin with, as a code 0 to 5, -1 for none.
#pragma once
#include <windows.h>
#include <cstdint>

enum {
    kWelcomeTemplate = 100,     // buttons 100 ... 105, codes 0 ... 5
    kWelcomeLabelBase = 1100,   // labels 1100 ... 1105
    kWelcomeDontShow = 110,
};

// Runs "hello" modally over the frame with "Welcome to <title>" as caption;
// *showAgain becomes 0 when "Don't Show This Dialog" was ticked, else 1.
int16_t welcomeShow(HWND frame, const char* title, int* showAgain);
// The code of a command id of the dialog (100 ... 105, 2), -2 for others.
int welcomeCodeOf(int id);
