// Corner editing of a table's rounded frame: a mode of the page view (31)
// in which the corner tool works on a temporary rounded rectangle laid over
// the table; the corner it ends with goes into the table's packed corner.
// It starts from selection mode on a selected table or from inside table
// edit mode, and always ends back in the mode it came from. Module state,
// UI thread only; one corner edit at a time.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum : int16_t { kTbCornerMode = 31 };
// The mode's status prompt (string-table id) and its edit-tool button.
enum : int { kTbCornerPrompt = 9013 };
enum : int16_t { kTbCornerToolButton = 401 };

// Command 525, Edit Corner: enters the mode on the table (45 or 54).
// Nothing for none or another type, while a corner edit runs, or when the
// temporary shape cannot be made. On the edit table the open cell edit is
// ended and the working copies are written back first.
void tbEditCorner(HWND view, GmHandle table);
LRESULT CALLBACK tbCornerModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// Stores the temporary shape's corner in the table: height in the high
// 16 bits, width in the low 16 bits of the packed corner.
void tbApplyCorner(HWND view);
// Applies the corner and frees the temporary shape. Back to table edit
// mode when the table is the edit table (its working header takes the
// corner too); otherwise to no mode, the table then current (keepCurrent
// non-zero) or selected in selection mode.
void tbEndCorner(HWND view, int16_t keepCurrent);
// The table whose corner is being edited; none outside the mode.
GmHandle tbCornerTable();
