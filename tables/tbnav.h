// Moving the selection and the open cell text from cell to cell: to a given
// cell, along the table's tab sequence, and up and down a column.
#pragma once
#include <windows.h>
#include <cstdint>
#include "tables/tbblock.h"

// Selects the single cell without opening its text; draws the frame.
void tbSelectCell(HWND view, int16_t column, int16_t row);
// Selects the single cell and makes it current (an ordinary cell opens);
// the frame is drawn when it did not become current.
void tbGoToCell(HWND view, int16_t column, int16_t row);
void tbNextCell(HWND view);
void tbPrevCell(HWND view);
void tbCellUp(HWND view);
void tbCellDown(HWND view);

// One step along the tab sequence of the block's head (forward: next),
// skipping nothing; the position wraps around the table.
void tbTabStep(const TbHead* head, bool forward, int16_t* column, int16_t* row);
