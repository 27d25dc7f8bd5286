// Thin version: the input boxes of a page window, until the fill-in
// engine's boxes land. No boxes are built, so every box query answers none;
// the objects that react to clicks are found on the page itself.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibaccess.h"
#include "fillin/ibrec.h"

// Builds the boxes of the current page (none yet); answers 1.
int fisBuildPage(HWND w);
// Binds the boxes of the page to the window (none yet); answers 1.
int ibBindPage(HWND w);
// The box under the point (page units); -1 none.
int16_t ibHitTest(HWND w, PagePoint p);
// The box whose list button is under the point; -1 none.
int16_t ibListButtonAt(HWND w, PagePoint p);
// The object kind of a box (the type of its field object); 0 none.
int16_t ibKind(HWND w, int16_t box);
// The topmost visible object of the current page under the point that
// reacts to clicks (types 43, 40, 45, 138 and 52); none when none.
GmHandle ibObjectAt(HWND w, PagePoint p);
// A new text block (the caller frees it) with the command of the link of
// the object under the point; none when none.
GmHandle obCommandAt(HWND w, GmHandle obj, PagePoint p);
// Writes the text into the message line (none or empty clears it). The
// engine's callers show status texts with fisSetStatusText.
void fisShowMsgText(HWND w, const char* text);
// The text the message line shows now (size bytes).
void fisGetMsgText(char* out, size_t size);
// Ends the open in-place edit; false when it refuses (never without boxes).
bool ibEndTextEdit(HWND w);
// Leaves the current box: 1 left (or none was current), -1 refused.
int ibLeave(HWND w);
// Rebinds the boxes to the reloaded objects of the page; boxes are not
// built from objects yet, so they keep what they hold. True.
bool ibRebindObjects(HWND w, GmHandle page, GmHandle boxes, int16_t count);
// Ends the open in-place edit into its box; true.
bool fisCommitValues(HWND w);
// Frees the box's value and leaves it empty.
void ibFreeValue(InputBoxRec* box);
// Fits a value just stored to its box; values are kept as they come.
void ibFitValue(InputBoxRec* box);
