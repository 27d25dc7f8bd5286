// The script executor: runs a command text line by line on a page window,
// or without one, acting on each line's result code, and hands the
// redirected rest of a script over to a window that a command opens.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Runs the script (taken over in every case) on the page window for its
// source box or object (-1 none); answers the last line's code, 3 when the
// focus moved at the end, 0 when no line ran, 1 for no window, no text or
// a display-only form.
int16_t rcmdRunScript(HWND w, int16_t source, GmHandle text);
// The same for a text made from values at run time (a command buffer, a
// field's text, a link inside a value): its lines, and the lines of the
// scripts they run, are data, and ask before they start a program, open a
// link or write a file.
int16_t rcmdRunDataScript(HWND w, int16_t source, GmHandle text);
// Runs a text that belongs to no page window (freed after the run); 1 and
// nothing freed for a null frame or text.
int16_t rcmdRunText(HWND frame, GmHandle text);
// Runs the commands the frame holds for the newly opened page window (none:
// they are dropped) and clears the hand-over; answers 1.
int rcmdRunHandOver(HWND frame, HWND page);

// True while the running line was taken from data.
bool rcmdFromData();
// The line being run, as written (empty between lines).
const char* rcmdCurrentLine();
// Asks before a line taken from data starts a program, opens a link or
// writes a file, whatever the confirmation setting; true when it may (the
// form's own lines always may).
bool rcmdDataMayAct(HWND owner);
