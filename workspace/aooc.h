// The animated library control (class "aooc"): the objects of an object
// library shown one after another on a timer, like a flip book. The window
// text is the library file, "::" and the interval in milliseconds.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct AoocState {
    int32_t size;           // 38
    GmHandle library;       // the library descriptor
    GmHandle directory;     // a cursor on the library, holding its directory as read
    int32_t interval;
    int32_t timer;
    uint8_t halted;
    int32_t count;
    int32_t current;
    unsigned char reserved29[9];
};
#pragma pack(pop)
enum { kAoocStateSize = 38, kAoocLongState = 0, kAoocDefaultInterval = 1000 };
static_assert(sizeof(AoocState) == kAoocStateSize, "control state is 38 bytes");
static_assert(offsetof(AoocState, halted) == 20, "halted");
static_assert(offsetof(AoocState, current) == 25, "current entry");

extern const char kAoocClass[];   // "aooc"
// The test dialog's items and the developer command that opens it.
enum { kAoocTestControl = 200, kAoocTestHalt = 101, kAoocTestReset = 102, kAoocTestContinue = 103,
       kAoocTestRestart = 104, kAoocTestCmd = 861 };

// Splits the window text at the first "::": the library name and the
// interval (1000 without "::").
void aoocParseText(const char* text, std::string* library, int32_t* interval);
// A name without drive or folder is taken from the program folder.
std::string aoocResolvePath(const std::string& name);
// The entry after current of count (back to 0 after the last).
int32_t aoocNextEntry(int32_t current, int32_t count);
bool aoocRegister(HINSTANCE inst);
void aoocHalt(HWND control);
void aoocContinue(HWND control);
void aoocReset(HWND control);
void aoocRestart(HWND control);
// The state, locked until aoocUnlock; null for a blank control.
AoocState* aoocLock(HWND control);
void aoocUnlock(HWND control);
// The entry the last paint drew; -1 when it drew none.
int32_t aoocLastDrawn(HWND control);
// The "aooctest" dialog ("OLB Animation test").
int aoocTestDialog(HWND owner);
