// What the table and report-table tools share: the dragged rectangle, a
// measuring context of the view, and a new table put on the page and
// opened in table edit mode.
#pragma once
#include <windows.h>
#include "foundation/geo.h"
#include "foundation/gm.h"

// A page DC of the view that measures the page's default font.
class TbMeasureDc {
public:
    explicit TbMeasureDc(HWND ws);
    ~TbMeasureDc();
    TbMeasureDc(const TbMeasureDc&) = delete;
    TbMeasureDc& operator=(const TbMeasureDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND ws_;
    HDC dc_;
};

// Tracks the rubber band from the press at lp (snapped when the view
// snaps). False when the view has no state or the drag made no rectangle.
bool tbTrackNewRect(HWND ws, LPARAM lp, PageRect* out);

// Appends the made table to the current page, marks the form modified,
// makes it current, leaves the drawing mode and opens the table in table
// edit mode; without room for the edit state it stays selected.
void tbPlaceNewTable(HWND ws, GmHandle table);
