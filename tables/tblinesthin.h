// Thin version: inserting and deleting one column or row of the edit table,
// until the row and column commands land.
#pragma once
#include <windows.h>
#include <cstdint>
#include "tables/tbblock.h"

// A column (row) of template cells at the index with the default width
// (height); later ones move on, positions and joins are repaired and the
// extent follows. False when memory ran out (the table as it was) or the
// table already has 128.
bool tbInsertCol(int16_t index, const TbCell* templateCell);
bool tbInsertRow(int16_t index, const TbCell* templateCell);
// Removes the column (row) with its texts and extra blocks; 1.
int tbDeleteCol(int16_t index);
int tbDeleteRow(int16_t index);
