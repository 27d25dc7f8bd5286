// The page window's box range: made by a rubber band over empty page area,
// framed in blue, offered in a right-click popup, copied, cleared and, for a
// block of table cells, moved a row up or down ("Switch Up" 9270, "Switch
// Down" 9271). The window's cell selection mirrors the range, so Clear and
// Undo work on its boxes.
#pragma once
#include <windows.h>
#include "foundation/geo.h"

// After a rubber band: the boxes inside become the range (the current box
// is left first); true when a range was made.
bool rwsSelectRange(HWND view, const PageRect* band);
// Drops the range and its frame (nothing without one).
void rwsDropRange(HWND view);
// Right button released inside the range: the range popup with the moves it
// allows; true when the point was inside a range (handled).
bool rwsRangePopup(HWND view, POINT client, PagePoint at);
// 9270 and 9271: 1 when the block moved (the page recalculated and the old
// and new areas repainted), 0 otherwise.
int rwsMoveRowsUp(HWND view, LPARAM arg);
int rwsMoveRowsDown(HWND view, LPARAM arg);
