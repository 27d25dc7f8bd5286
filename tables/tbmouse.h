// The mouse work of table edit mode: clicks and double clicks on cells,
// Shift-clicks taking whole columns and rows, dragging a selection with
// autoscroll, the right button, the cursor over the table, and scrolling a
// new current cell into view. Positions come in client pixels (packed as in
// the mouse messages) and are turned into page units.
#pragma once
#include <windows.h>
#include <cstdint>
#include "tables/tbblock.h"

// Message the edit mode takes as "finish" (wParam 0: leave the mode).
enum { kTbMsgEndMode = 1025, kTbCmdAllProps = 527 };

void tbOnLButtonDown(HWND view, UINT msg, WPARAM wp, LPARAM lp);
void tbOnDblClk(HWND view, POINT client);
void tbOnRButtonDown(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// Follows the mouse from the press until the left button comes up, moving
// the end corner (a whole column or row for hit kTbHitColumn, kTbHitRow) and
// scrolling when the mouse leaves the window; true when the selection
// changed. The XOR frame stays drawn around the final range.
bool tbDragSelect(HWND view, LPARAM lp, int hit, const TbCell* anchor, TbCell* end);
// Scrolls so that the new current cell shows; true when it scrolled.
bool tbScrollToCell(HWND view, int16_t oldColumn, int16_t oldRow, int16_t newColumn, int16_t newRow);
// The table-edit popup menu, for a click inside the selection.
void tbCellPopup(HWND view, POINT client);
// The view's cursor for the mouse at the client point: I-beam over the open
// text, sizing arrows on a column or row border, else the "edit" cursor.
HCURSOR tbSetEditCursor(HWND view, LPARAM lp);
