// The chart tool: the "Graph Type" dialog chooses the kind of the new chart,
// then a drag on the page makes it, filled with an empty chart of that kind
// in the page's font.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The tool's kind (the palette's graph button); the chart kinds it makes
// are 134 to 137.
enum : int16_t { kEdToolChart = 133 };

// Runs the dialog on the view; on OK the chosen kind becomes the view's
// selection type and the drawing mode starts with the chart's own drag
// (command: the palette button shown pressed). 0 on Cancel.
int edChartTool(HWND ws, int command);
// Window procedure of the drawing mode while the chart tool is active.
LRESULT CALLBACK edChartModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// A new chart of the kind over the rectangle, not on a page yet: the
// factory's header, fill kind 1 and an empty chart with its three titles in
// the view's default face, 10 points. None when memory runs out or the kind
// is no chart kind. The caller frees it or adds it to a page.
GmHandle edMakeChart(HWND ws, int16_t kind, const PageRect* rect);
// The font command (sizeOnly false: the font dialog) and the font size
// command (the size dialog) on a chart of the view: the undo step recorded
// first and dropped again on Cancel; on OK the chart stays selected and the
// form is modified. False for other types and on Cancel.
bool edChartFont(HWND ws, GmHandle sel, bool sizeOnly);
