// Table edit mode: a table or report table edited cell by cell inside the
// page view. Entering and leaving it, its window procedure, the keys it
// takes without an open cell text, its paint overlay and undo inside it.
// One table is edited at a time in the whole program.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum : int16_t { kTbEditMode = 21 };
enum : int { kTbEditPrompt = 9011 };

// Enters the mode on the table; pos is a packed client point (the double
// click that asked for it) or 0. False, and the mode unchanged, when the
// edit state cannot be built.
bool tbBeginEdit(HWND view, GmHandle obj, LPARAM pos);
LRESULT CALLBACK tbEditModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// Writes the working copies back and leaves the mode; a non-zero flag makes
// the table current, zero selects it in selection mode.
void tbEndEdit(HWND view, uint16_t keepCurrent);
// Tab, Shift+Tab, Escape, Ctrl+Up and Ctrl+Down without an open cell text:
// posts the move and answers true; other keys are not taken.
bool tbTranslateKey(HWND view, UINT msg, WPARAM wp);
// The overlay drawn after the page: the working table, entry marks, then the
// open text or the selection frame.
void tbEditPaint(HWND view, HDC dc, const RECT* update);
// Undo inside the mode (200, 2350).
void tbEditUndo(HWND view);
// 0 when the command was handled, non-zero when the base procedure is to
// handle it.
int tbEditCommand(HWND view, int id, LPARAM lp);
