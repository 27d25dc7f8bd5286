// The pattern editor window ("ptneditclass"): a grid of cells, one per
// pixel of a two-colour pattern, black for a 0 bit and white for a 1 bit.
// A click flips a cell; dragging with the button held paints every cell
// entered with the value chosen at the first. Each change sends WM_COMMAND
// with the window's command id to the window to notify.
//
// Window extra bytes (22): word 0 columns, word 2 rows, long 4 cell size,
// long 8 gap (grid line width), long 12 the bit block (rows padded to 16
// bits), long 16 the window to notify, word 20 the command id.
#pragma once
#include <windows.h>
#include <cstdint>

enum {
    kPtnEdColumns = 0, kPtnEdRows = 2, kPtnEdCell = 4, kPtnEdGap = 8, kPtnEdBits = 12, kPtnEdNotify = 16,
    kPtnEdCommand = 20, kPtnEdExtra = 22,
};

// Creates the editor as a child of parent at (x, y), sized (cell + gap) ×
// columns + 1 by (cell + gap) × rows + 1; none after "Can not create
// pattern window".
HWND ptnEditCreate(HWND parent, HWND notify, int16_t commandId, int x, int y, int cell, int gap, int16_t columns,
                   int16_t rows);
// Bytes of the bit block: 2 × ((columns + 15) / 16) per row, times rows.
int32_t ptnEditBitBytes(HWND edit);
// Copy the bit block in (and repaint) or out; n bytes at most.
void ptnEditSetBits(HWND edit, const void* bits, int32_t n);
void ptnEditGetBits(HWND edit, void* out, int32_t n);
// The cell under a client point; false outside the grid.
bool ptnEditCellAt(HWND edit, POINT pt, int* column, int* row);
