// Filling a cell range from one of its edge columns or rows: the edge's
// cells, texts and extra blocks are copied over the other columns (rows)
// of the range, entry-cell equations moved with them. Each fill records the
// table's undo step of its direction; one that fails half-way puts the
// range back as it was.
#pragma once
#include <windows.h>
#include "tables/tbblock.h"

// Commands 673 left, 674 right, 675 up, 676 down on the selection; true when
// filled (the selection then repainted).
bool tbFillCmd(HWND view, int id);
// On the normalised range of the two corners: Left copies its last column
// leftwards, Right its first column rightwards, Up its last row upwards,
// Down its first row downwards. A range one line across does nothing; a
// column (row) that a join widens is refused with its message.
bool tbFillLeft(HWND view, const TbCell* a, const TbCell* b);
bool tbFillRight(HWND view, const TbCell* a, const TbCell* b);
bool tbFillUp(HWND view, const TbCell* a, const TbCell* b);
bool tbFillDown(HWND view, const TbCell* a, const TbCell* b);
