// Inserting and deleting one column or row of the edit table: the sizes,
// the cells, their texts and extra blocks, the table's edge and the joins.
#pragma once
#include <windows.h>
#include <cstdint>
#include "tables/tbblock.h"

// A column (row) of template cells (position none, no text, no extra; a
// null template is the default cell) at the index with the default width
// (height); later ones move on, the right (bottom) edge grows by it,
// positions and joins are repaired. False, and the table as it was, when
// memory ran out, the index lies outside 0..count or the table already has
// 128.
bool tbInsertCol(int16_t index, const TbCell* templateCell);
bool tbInsertRow(int16_t index, const TbCell* templateCell);
// Removes the column (row) with its texts and extra blocks, the edge
// shrinking by its size; an index outside the table, or the table's only
// column (row), changes nothing. Answers 1.
int tbDeleteCol(int16_t index);
int tbDeleteRow(int16_t index);
