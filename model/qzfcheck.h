// Whether a record read from a page file holds all the type data its counts,
// flags and fill kind call for. Such records are refused on reading rather
// than walked: their operations would otherwise stop short at every step.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// True for types without such counts; false when the type data of a point
// list, box shape, arrow or composite does not fit the record, or when a
// field's or control's tagged list, a control's label or command pair, a
// counter's trailing block, an entry reference's name or a 3-D text's
// entries (or its text's NUL) lie outside it.
bool qzfTypeDataFits(GmHandle h);

// A chart's type data (types 134-137) of data bytes: the record code, the
// fixed part's length covering the fixed part and exactly its tagged texts
// (each a text with its NUL), the series list within the data with its own
// length equal to the fixed part's field, and every item of the chart's
// kinds inside the list, at least its head, with its text or label ending
// in a NUL inside it and its values inside it.
bool qzfChartDataFits(int16_t type, const unsigned char* typeData, int64_t data);
