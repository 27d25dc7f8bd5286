// Thin version: the cell selection as two stored corners normalised over
// joins, until the table edit mode lands.
#pragma once
#include <cstdint>
#include "tables/tbblock.h"

void tbSelReset();
// Stores fresh copies of the two corners' cells (a null or invalid end
// becomes the anchor), normalised over joined cells.
void tbSelSet(const TbCell* anchor, const TbCell* end);
// Fresh copies of the stored corners; false without a selection.
bool tbSelGet(TbCell* anchor, TbCell* end);
// The normalised range, or -1 four times without a selection.
void tbSelRange(int16_t* firstColumn, int16_t* firstRow, int16_t* lastColumn, int16_t* lastRow);
