// One cell's text read out of a table record.
#pragma once
#include <cstdint>
#include "foundation/gm.h"
#include "tables/tbops.h"

// The cell's text from the text pool as a new block; none without text (an
// offset of -1, or -2 for a covered cell) or when the text would not end
// inside the pool.
GmHandle tbGetCellText(GmHandle obj, int16_t column, int16_t row);
