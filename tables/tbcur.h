// The current cell of the edit table: the one cell whose text is open in
// the in-place text editor, the text object it is edited through, and
// storing the edited text back into the cell. Module state, UI thread only.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

bool tbHasCurCell();
void tbClearCurCell();
bool tbIsCurCell(int16_t column, int16_t row);
// row x columns + column, or -1 without a current cell.
int32_t tbCurCellIndex();
bool tbGetCurCell(int16_t* column, int16_t* row);

// Makes the cell current and opens its text (a negative column or row: no
// cell is current afterwards and nothing opens). True.
bool tbBeginCellEdit(HWND view, int16_t column, int16_t row);
// A new text object (the caller or the editor owns it) for the current
// cell: its rectangle as drawn, format, colours and working text; none
// without a current cell.
GmHandle tbCellEditObj(HWND view);
// Stores the text and closes the edit; false without a current cell.
bool tbEndCellEdit(HWND view);
// Stores the edited text into the cell and keeps the edit open; *changed
// (may be null) tells whether the editor changed it.
void tbStoreCellEdit(HWND view, bool* changed);
void tbFlushCellEdit(HWND view);
// The open edit follows its cell's rectangle.
void tbMoveCellEdit(HWND view);
void tbClearCellEdit(HWND view);
void tbEditSetColors(HWND view, const int32_t colours[3]);
void tbEditSetAlign(HWND view, uint16_t align);
// The rectangle of the text object being edited (any text edit).
bool tbGetEditTextRect(PageRect* out);
