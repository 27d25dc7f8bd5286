// Thin version: entering and leaving boxes and the status text, until the
// typing work lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibaccess.h"
#include "fillin/ibrec.h"

// The box under the point (page units); -1 none.
int16_t ibHitTest(HWND w, PagePoint p);
// The box whose list button is under the point; -1 none.
int16_t ibListButtonAt(HWND w, PagePoint p);
// The topmost visible object of the current page under the point that
// reacts to clicks (types 43, 40, 45, 138 and 52); none when none.
GmHandle ibObjectAt(HWND w, PagePoint p);
// A new text block (the caller frees it) with the command of the link of
// the object under the point; none when none.
GmHandle obCommandAt(HWND w, GmHandle obj, PagePoint p);
// Writes the text into the message line (none or empty clears it): the
// frame's "kz_kzmsg" window keeps it as its window text. The engine's
// callers show status texts with fisSetStatusText.
void fisShowMsgText(HWND w, const char* text);
// The text the message line shows now (size bytes).
void fisGetMsgText(char* out, size_t size);
// Ends the open in-place edit; false when it refuses (never without boxes).
bool ibEndTextEdit(HWND w);
// Makes box n current and shows its name in the message line (a table
// cell: the table's name and the cell's column and row from 0); false for
// an invalid n, which clears the current box.
bool ibActivate(HWND w, int16_t n, PagePoint click);
// Leaves box n: 1 (no checks run yet).
int ibLeaveEx(HWND w, int16_t n);
// Leaves the current box: 1 left (or none was current), -1 refused.
int ibLeave(HWND w);
// Ends the open in-place edit into its box and refreshes the counter
// boxes; true.
bool fisCommitValues(HWND w);
// Links the box to its field's database: none are linked yet; false.
bool ibInitLinkedDb(HWND w, InputBoxRec* box);
