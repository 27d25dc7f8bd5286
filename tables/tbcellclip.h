// The cell clipboard of table edit mode: the selected range goes onto the
// clipboard as a table object in the private object format, and a table of
// the edited table's type comes back into the selection.
#pragma once
#include <windows.h>

// Copy (202) and the copy before Cut (201): false without a selection, when
// the copy cannot be made or the clipboard did not take it.
bool tbCopyRangeToClip(HWND view);
// Whether the clipboard holds the private format with a table or report
// table at its root; says nothing.
bool tbCanPasteCells(HWND view);
// Paste (203): the clipboard's table into the selection, the selection
// giving the size. False when the clipboard cannot be opened, holds no
// sound table of the edited type, or the paste was refused.
bool tbPasteCells(HWND view);
