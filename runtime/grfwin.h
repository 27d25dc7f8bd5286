// The graph window (class "graphwin"): a free-floating popup that shows one
// chart made from report data, sizes the chart with its client area and
// offers Save To Object Library, Copy to Clipboard and Modify Graph on a
// right click. The window owns its chart.
//
// Window record, in window long 4: {i32 length, i16 1006, chart handle}.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

#pragma pack(push, 1)
struct GrfWinRec {
    int32_t length;
    int16_t kind;   // 1006
    GmHandle chart;
};
#pragma pack(pop)
static_assert(sizeof(GrfWinRec) == 10, "graph window record is 10 bytes");
static_assert(offsetof(GrfWinRec, chart) == 6, "chart at 6");

enum { kGrfWinSave = 100, kGrfWinCopy = 101, kGrfWinModify = 102, kGrfWinRecordLong = 4 };

bool grfwinRegister(HINSTANCE inst);
// A new graph window showing the chart (taken over, freed when creation
// fails); none after "Can not create graph window". Client size: the
// chart's in pixels, else cx by cy, 300 by 200 for 0.
HWND grfwinCreate(HWND owner, int32_t x, int32_t y, int32_t cx, int32_t cy, GmHandle chart);
GmHandle grfwinGetChart(HWND w);
// The popup menu of a window with a chart (a new menu), null without one.
HMENU grfwinBuildMenu(HWND w);
// Menu commands 100, 101, 102; true when handled.
bool grfwinCommand(HWND w, int id);
// The chart's new rectangle for a client of cx by cy pixels, or false when
// either side is below 20 points.
bool grfwinSizeRect(int32_t cx, int32_t cy, PageRect* out);
