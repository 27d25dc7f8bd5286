// The popup calendar window (class "qzcalendar") of both programs: a
// calendar object in its client area; a double click on a day sends the
// owner WM_COMMAND 944 with a date block and then 946 with the date text.
// Its colours and date style are remembered for the run and kept in the
// setting "Calendar_Win" ("%ld %ld %ld %d": foreground, background, line
// colour, date style).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Commands the popup sends its owner.
enum { kPcalCmdDateBlock = 944, kPcalCmdDateText = 946 };

// The remembered settings.
struct PcalSettings {
    COLORREF foreground;   // 0
    COLORREF background;   // 0x0000FFFF
    COLORREF line;         // 0x00800000
    int16_t dateStyle;     // 25
};

ATOM pcalRegister(HINSTANCE instance);
// Opens the popup (x = y = -1: centred on the work area); registers the
// class when needed. The window, none when it could not be made.
HWND pcalOpen(HWND owner, int x, int y);
// The remembered settings from their text; anything unreadable leaves the
// defaults. Answers true when the text was taken.
bool pcalLoadSettings(const char* text);
// The text of the remembered settings (buffer holds 64).
void pcalSaveSettings(char* buffer);
void pcalGetSettings(PcalSettings* out);
void pcalResetSettings();
// "Calendar_Win" read at start-up and written at shutdown.
void pcalLoadFromConfig();
void pcalStoreToConfig();
// A new date block {12, 97, day, month 0-11, year}; the caller frees it.
GmHandle calDateBlock(int16_t day, int16_t month, int16_t year);
// True while a popup sends its owner the picked date (944, 946), so the
// frames take those from command 946 of the text editor apart.
bool pcalIsSending();
// The popup's calendar object (none without one); for the window's own
// drawing and for tests.
GmHandle pcalCalendarOf(HWND w);
