// Making chart objects: an empty chart for the chart tool, a chart from a
// data text for the runtime's graphs of data, and the record size.
#pragma once
#include "graphics/grfdata.h"
#include "foundation/geo.h"

// Fills an object the drawing tool has just made (header set, kind 134-137,
// fill kind 1) with a chart of its kind without data, of the face and font
// size (points), titled with the kind's display name, "Y-Value" and
// "X-Value". Another kind is answered unchanged. Answers the handle, none
// when memory ran out (the record then holds what was built so far).
GmHandle grfInitNew(GmHandle h, const PageRect* rect, const char* face, int32_t size);

// A new chart object (the caller frees it) of kind 134-137 over the
// rectangle, in "Arial" 10 points, its values built from the data text and
// titled with the three titles (top, left, bottom); for another kind a bare
// 86-byte record of that type. None when memory runs out at once; a later
// failure answers the record built so far.
GmHandle grfCreateFromText(const PageRect* rect, int16_t kind, const char* text, const char* title,
                           const char* leftTitle, const char* bottomTitle);

// Size the record (header, its name, the fixed part), store the rectangle
// (none keeps it), set up the fixed part with the defaults for font size s
// and, with a data text, build the values. Plots take a series style (none:
// the default), a TS plot its X increment. Answer the handle, none when the
// record could not grow (it is then unchanged).
GmHandle grfNewXY(GmHandle h, const PageRect* rect, const char* face, int32_t size,
                  const ChartSeriesStyle* style, const char* text);
GmHandle grfNewTS(GmHandle h, const PageRect* rect, const char* face, int32_t size,
                  const ChartSeriesStyle* style, const char* text, double increment);
GmHandle grfNewBar(GmHandle h, const PageRect* rect, const char* face, int32_t size, const char* text);
GmHandle grfNewPie(GmHandle h, const PageRect* rect, const char* face, int32_t size, const char* text);

// The size operation of the four kinds: stores and answers 86 + name + the
// fixed part's length + the series list's. A chart record that fails its
// check keeps its stored length; other types answer 0.
int32_t grfGetSize(ObjRec* r);
