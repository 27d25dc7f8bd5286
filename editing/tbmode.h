// Table edit mode (view mode 21): cells of a table or report table edited in
// place. Entering and leaving it, its window procedure, the keys and cursor
// without an open cell text, the paint overlay, undo inside the mode and the
// routing of commands to the cell operations. One table is edited at a time
// in the whole program.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kTbEditMode = 21 };
// Status prompts of the table modes.
enum { kTbPromptEdit = 9011 };

// Enters mode 21 on the table; pos is the packed client position of the
// double click that asked for it, or 0. False (and the mode unchanged) when
// the edit state cannot be built.
bool tbBeginEdit(HWND view, GmHandle table, LPARAM pos);
LRESULT CALLBACK tbEditModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// Writes the cells back and leaves the mode; keepCurrent non-zero makes the
// table current, zero selects it in selection mode.
void tbEndEdit(HWND view, uint16_t keepCurrent);
// 0 when the command was handled here, non-zero when the view's base
// procedure is to handle it.
int tbEditCommand(HWND view, int id, LPARAM lp);
// Draws the edit table over the page, its entry marks and the open text or
// the selection frame.
void tbEditPaint(HWND view, HDC dc, const RECT* update);
// Keys without an open cell text: true when taken.
bool tbTranslateKey(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// Undo inside the mode (commands 200 and 2350).
void tbEditUndo(HWND view);
