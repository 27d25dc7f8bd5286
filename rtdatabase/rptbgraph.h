// Graphs of report-table data: the series texts of one or two numeric
// columns, the chart built from them, the "Create Graph" wizard, and the
// graph command that opens a graph window (the window itself lives with the
// runtime shell, which installs its maker with rptbSetGraphWindowMaker).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The series errors (0 none).
enum {
    kRptbSeriesNoX = 1, kRptbSeriesNoY = 2, kRptbSeriesXNotNumber = 3, kRptbSeriesYNotNumber = 4,
    kRptbSeriesXMissing = 5, kRptbSeriesValue = 6, kRptbSeriesEmpty = 7,
};
// Wizard pages' controls.
enum { kRptbGraphKindList = 110, kRptbGraphField = 100, kRptbGraphYField = 101 };

// One line per row: the field's number as its format writes it, "\r\n". A
// new text block, none with *error set (2 no field, 4 not numeric, 7 an
// empty value, 6 a value without a number).
GmHandle rptbSeriesOne(GmHandle data, const char* name, int32_t* rows, int32_t* error);
// One line per row: X, a tab, Y, "\r\n"; errors 1 to 6.
GmHandle rptbSeriesTwo(GmHandle data, const char* xName, const char* yName, int32_t* rows, int32_t* error);
// A new chart object of the kind (134-137) over the rectangle; none after
// "Could not graph because of missing data or data error".
GmHandle rptbMakeChart(HWND page, const PageRect* rect, int16_t kind, GmHandle data, const char* name,
                       const char* yName);
// The wizard; names hold 33 bytes. True when the user pressed Finish.
bool grfWizard(HWND page, GmHandle data, int16_t* kind, char* name, char* yName);
// Wizard, chart of 5 by 4 inches, graph window centred on the screen. True
// when a window was opened.
bool rptbGraph(HWND page, GmHandle data);

// The graph window maker: owner, x, y, client width and height, chart (the
// window owns it from then on, also when it fails). Null by default: the
// chart is then freed and no window opens.
typedef HWND (*RptbGraphWindowMaker)(HWND owner, int32_t x, int32_t y, int32_t cx, int32_t cy, GmHandle chart);
void rptbSetGraphWindowMaker(RptbGraphWindowMaker maker);
