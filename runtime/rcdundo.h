// The data-entry undo snapshot of a runtime page window: taking one of a
// kind and freeing one by its kind. The snapshot itself lives in the
// window's fill-in state (fisSetUndo), which lets go of a replaced one
// through rcdFreeUndo.
//
// Kinds: 1 the record image of the form, 2 the page record of the current
// page, 3 a report table's previous row order (stored by the table itself),
// 4 {int16 count, count handles}: copies of the values of the selected cells,
// 6 a text of two paths separated by a line feed, the file and its backup.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Discards the old snapshot, then takes the new one of the kind (data is
// the text of kind 6, taken over); any other kind only discards. 1.
int rcdSaveUndo(HWND view, int16_t kind, int16_t n, GmHandle data);
// Frees a snapshot by its kind: 4 every value and the array, 6 the backup
// file named after the line feed (when it exists) and the text, others the
// block.
void rcdFreeUndo(HWND view, GmHandle data, int16_t kind);
// Discards the snapshot (freed by its kind).
void rcdClearUndo(HWND view);
// Moves the snapshot out of the window, unfreed: the caller frees it with
// rcdFreeUndo. None (kind 0) without one.
GmHandle rcdTakeUndo(HWND view, int16_t* kind);
