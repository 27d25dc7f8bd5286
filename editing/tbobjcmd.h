// The table commands on a table or report table selected as an object (not
// in table edit mode): Align, Border Style and Edit Option for every cell
// at once, the tab sequence, the frame, and the page view's dispatcher of
// the Table menu for such a table. Each records the page view's undo step
// before the table changes and drops it again when nothing changed.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

struct UndoStep;

// The page view's Table menu commands on the selection: 631 Frame, 665/666
// Tab Sequence, 2050 a report table's data-source link, 2052 drop a report
// table's rows. 0 always.
LRESULT tbCommand(HWND view, GmHandle sel, int id, LPARAM lp);

// Each answers 1 when the table changed (undo step kept, form modified,
// table repainted), 0 when it was cancelled at the dialog or the question,
// or nothing could be changed (no step kept).
// 522: "Cell Align" on the default alignment, then "Change all the cell
// align?"; the default and every cell take the word and the texts are laid
// out again. Types 45 and 54.
int tbAllCellsAlign(HWND view, GmHandle table);
// 467: the cell style dialog on the default border word, then "Change all
// the cell style?". Types 45 and 54.
int tbAllCellsBorder(HWND view, GmHandle table);
// 529: the edit-option dialog on the default edit-option word, then "Change
// the edit style of all the cells?". Type 45 only.
int tbAllCellsEditOpt(HWND view, GmHandle table);
// 665 (1) / 666 (0): the tab-sequence byte, with the table-data undo step;
// 0 and no step when it already has the value.
int tbTabSequenceCmd(HWND view, GmHandle table, int value);
// 631: the frame dialog of the table ("tbf", or the report table's) with
// the table-data undo step recorded first and dropped on Cancel.
int tbFrameCmd(HWND view, GmHandle table);

// Undo of the table-data step (kind 3, argument 130): the kept data back
// into the current table. Installed with the table hooks.
GmHandle tbUndoTableData(HWND view, GmHandle current, const UndoStep* step);
