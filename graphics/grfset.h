// Editing chart records: titles and data texts, slices and bars rebuilt from
// a data text, series items replaced, data and plot ranges.
//
// Every change copies the fixed part (with its tagged texts) and the series
// list out, changes the copies, then sizes the record to header + name +
// fixed part + series list and copies both back, so the lengths (the fixed
// part's first field, the tagged entries' head, the series-list field, the
// list's own length and count, the record's size) always agree. A change
// that fails (damaged record, refused text, no memory) leaves the record as
// it was. Handles are stable: the record keeps its handle when it grows.
#pragma once
#include "graphics/grfdata.h"

// Sets, replaces or (empty text) removes the tagged text of the tag. length
// is the text's length without its NUL (-1: up to the NUL). A text that
// would push the entry or the tagged list past its 16-bit length is refused.
// Answers the handle, none when nothing changed.
GmHandle grfPlotSetText(GmHandle h, uint32_t tag, const char* text, int32_t length);
GmHandle grfPieSetText(GmHandle h, uint32_t tag, const char* text, int32_t length);
GmHandle grfBarSetText(GmHandle h, uint32_t tag, const char* text, int32_t length);
// The setter of the record's kind.
GmHandle grfSetText(GmHandle h, uint32_t tag, const char* text, int32_t length);
// Titles: left (y axis), bottom (x axis), top (the chart's), right.
GmHandle grfSetLeftTitle(GmHandle h, const char* text);
GmHandle grfSetBottomTitle(GmHandle h, const char* text);
GmHandle grfSetTopTitle(GmHandle h, const char* text);
GmHandle grfSetRightTitle(GmHandle h, const char* text);

// Rebuilds all slices (bars) from the data text, clears the data-source
// flag and stores the text under the data tag. A text that fails its check
// leaves the chart without items (the text is still stored) and answers 0;
// 1 when the items were built. On a failure of memory or a refused text
// the record is unchanged and the answer 0.
int grfPieSetData(GmHandle h, const char* text);
int grfBarSetData(GmHandle h, const char* text);

// Replaces item n of an XY or TS plot by the item (a block beginning with
// its length word, of the plot's item kinds), appends it when there is no
// item n, or removes item n when item is none; then recomputes the data
// range. Answers the handle, none with the record unchanged on failure.
GmHandle grfPlotPutSeries(GmHandle h, GmHandle item, int16_t n);

// Data ranges recomputed from the series; 1 when the chart has a series
// list (bar charts: when it holds a bar). Text items are parsed and their n
// brought up to date. The plot range is not touched.
int grfXYDataRange(GmHandle h);
int grfTSDataRange(GmHandle h);
int grfBarDataRange(GmHandle h);

// The plot range (a bar chart takes only Y; a pie chart has none).
bool grfSetPlotRange(GmHandle h, double xmin, double xmax, double ymin, double ymax);
// The data range as X min, X max, Y min, Y max; false without a series list.
bool grfGetDataRange(GmHandle h, double out[4]);
// The same widened by one X increment on each side in X (TS plots).
bool grfGetTSDataRange(GmHandle h, double out[4]);

// A new NUL-terminated copy of a tagged text of a pie or bar chart (the
// caller frees it); none when the tag is absent.
GmHandle grfPieGetText(GmHandle h, uint32_t tag);
GmHandle grfBarGetText(GmHandle h, uint32_t tag);
// A copy of series item n (the caller frees it); none when absent.
GmHandle grfGetSeries(GmHandle h, int16_t n);
// A copy of the data text of series item n, none unless it is a text item
// with a text that is not empty.
GmHandle grfGetSeriesText(GmHandle h, int16_t n);
