// Thin version: the current cell and its in-place text editing; no cell is
// edited yet, until the in-place cell editing lands.
#pragma once
#include <windows.h>
#include <cstdint>

// Stores the text of the cell being edited (none is).
void tbFlushCellEdit();
void tbEndCellEdit(HWND view);
// Makes the cell current (-1, -1: none).
void tbBeginCellEdit(HWND view, int16_t column, int16_t row);
void tbMoveCellEdit(HWND view);
// True while a cell's text is open in the editor.
bool tbIsCellEditing();
