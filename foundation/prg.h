// The modeless progress window ("progress", the design program's) that long
// loops such as page export and link scans keep up to date.
#pragma once
#include <windows.h>
#include <cstdint>

// A loop may call prgSetPos and prgCancelled once a record: the window takes
// an update and looks at its messages at most every kPrgInterval ms (each
// costs tens of ms where the system is emulated); the calls between answer
// at once from what was last seen.
//
// Short work shows nothing: the window is made (and shown) only by the first
// prgSetPos or prgCancelled once kPrgDelay ms have passed since prgOpen, so
// work that ends sooner costs no window at all.
enum { kPrgInterval = 100, kPrgDelay = 500 };
// The clock the window is paced by, in ms; a test installs its own (null
// restores GetTickCount) and answers the previous one.
typedef DWORD (*PrgClockFn)();
PrgClockFn prgSetClock(PrgClockFn fn);

// A progress window of this module, opened or not yet shown. Its values
// name a place in the module's own table: once closed the handle names
// nothing, and every call with it (or with null) does nothing.
struct PrgTag;
typedef PrgTag* PrgWindow;

// Opens a progress window with the bar's range set; a caption replaces
// "Working..." when given. With withCancel the window shows a Cancel button
// that the loop asks about through prgCancelled. The window itself is made
// later (see kPrgDelay); when it cannot be made the work goes on without it.
PrgWindow prgOpen(HWND owner, const char* caption, int32_t low, int32_t high, bool withCancel = false);
void prgSetPos(PrgWindow progress, int32_t position);
// Handles what waits for the window (a click on Cancel, Esc) and answers
// whether the user has asked to stop. A window without Cancel, one not yet
// shown, or none, never has.
bool prgCancelled(PrgWindow progress);
// Destroys the window if it was shown; the handle names nothing after.
void prgClose(PrgWindow progress);
// The window once it is shown; none before, after it was closed (by
// prgClose or by its own commands 1 and 2), or when it could not be made.
HWND prgWindowOf(PrgWindow progress);
