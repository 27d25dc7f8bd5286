// Series items of charts built from data texts and value arrays. Each
// builder answers a new block (the caller frees it) holding one item with
// its length word first, or none when the input makes no item or memory
// runs out.
#pragma once
#include "graphics/grfdata.h"

// The style of a new series: solid pen 20 wide, symbol 5 of half-size 100,
// black, symbols only.
void grfInitSeriesStyle(ChartSeriesStyle* style);

// Item 154 from an XY data text: n is its count of non-empty lines. An
// empty (or null) text makes an item with n 0 and an empty text; a text
// without non-empty lines, or whose lines hold different counts, none.
GmHandle grfNewXYText(const char* text, const ChartSeriesStyle* style);
// Item 155 from a TS data text; none for a text without values as well.
GmHandle grfNewTSText(const char* text, const ChartSeriesStyle* style);
// Items 152 (n pairs x, y) and 153 (n values).
GmHandle grfNewXYPairs(const double* pairs, int32_t n, const ChartSeriesStyle* style);
GmHandle grfNewTSValues(const double* values, int32_t n, const ChartSeriesStyle* style);

// A new series list (kind 0) of the slices (pie) or bars of a pie or bar
// data text, one item per non-empty line; none when the text fails its
// check, holds no item, or memory runs out.
GmHandle grfBuildSlices(const char* text);
GmHandle grfBuildBars(const char* text);
