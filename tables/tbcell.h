// Thin version: reading one cell and its text out of a table block, until
// the full cell model of the tables lands.
#pragma once
#include <cstdint>
#include "foundation/gm.h"
#include "tables/tbblock.h"

// Copies cell (column, row) of a table or report table; false when the
// object is none, no table, damaged or has no such cell.
bool tbGetCell(GmHandle obj, int16_t column, int16_t row, TbCell* out);
// The cell's text from the text pool as a new block; none without text (an
// offset of -1, or -2 for a covered cell) or when the text would not end
// inside the pool.
GmHandle tbGetCellText(GmHandle obj, int16_t column, int16_t row);
