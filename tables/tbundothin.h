// Thin version: the table-edit undo record keeps only the pending kind,
// until the table's own undo step lands.
#pragma once
#include <windows.h>

// Records the step of the kind before a change; true.
bool tbUndoRecord(HWND view, int kind);
void tbUndoClear();
bool tbUndoPending();
// The kind pending, 0 for none.
int tbUndoPendingKind();
// Applies the pending step; the thin record holds nothing to apply, so it
// is dropped and nothing changes (false).
bool tbUndo(HWND view);
