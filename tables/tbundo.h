// The table's own undo step while its cells are edited: one step at a time,
// kept beside the page view's object undo. The kind names the family of the
// command that recorded it and what was saved for it.
#pragma once
#include <windows.h>

// Kinds of the step.
enum {
    kTbUdHeader = 1,                          // copy of the working header
    kTbUdSwitchLeft = 2, kTbUdSwitchRight, kTbUdSwitchUp, kTbUdSwitchDown,   // nothing
    kTbUdWidths = 6, kTbUdHeights = 7,        // copy of the widths (heights)
    kTbUdLines = 8, kTbUdCut = 9,             // the range, put back with its lines
    kTbUdCells = 10, kTbUdPaste = 11, kTbUdClear = 12,   // the range
    kTbUdInsert = 13,                         // nothing: the inserted lines go out again
    kTbUdJoin = 14, kTbUdUnjoin = 15,         // the range, pasted back at its own size
    kTbUdDeleteCols = 16, kTbUdDeleteRows = 17,   // whole columns (rows)
    kTbUdAllWidths = 18, kTbUdAllHeights = 19,    // {int32 default, int32 values[n]}
    kTbUdFillLeft = 20, kTbUdFillRight, kTbUdFillUp, kTbUdFillDown,   // the range
    kTbUdEditRow = 24,                        // heights; only the current cell's row
    kTbUdLastKind = 24,
};

// Discards the previous step and records one of the kind for the selection
// as it is now. Except for kind 24 the text editor's undo is discarded
// first. False (and no step) for a kind above 24 or when what the kind keeps
// could not be saved.
bool tbUndoRecord(HWND view, int kind);
void tbUndoClear();
bool tbUndoPending();
// The kind pending, 0 for none.
int tbUndoPendingKind();
// Applies the pending step and empties it; false when nothing was undone.
bool tbUndo(HWND view);
// Kinds 8, 9, 16 and 17: the saved range back in its place, with the whole
// columns or rows it had inserted again.
bool tbUndoLines(HWND view);
