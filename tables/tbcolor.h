// Colours of a table: the colour triple (frame, text, background) of its
// cells and of the object, set by the kind the colour bar names its swatches
// with (6 text, 10 background, 14 frame), on the selected cells of the edit
// table or on a whole table object.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kTbColourText = 6, kTbColourBack = 10, kTbColourFrame = 14 };

// Sets the kind's slot of a triple {frame, text, background}: 14 frame,
// 6 text, 10 background; any other kind changes nothing. True when the slot
// changed.
bool clrSetByKind(int32_t triple[3], int32_t colour, int kind);

// The cell's triple (true); for a cell the edit table does not have, the
// edited object's triple (false). Zeros without an edit table.
bool tbGetCellColors(int16_t column, int16_t row, int32_t triple[3]);

// Edit mode: the colour becomes the kind's slot of the current colours and
// of every selected cell (an open cell edit takes the current colours); with
// no cell selected the current colours become the object's own. Redraws what
// changed. False for a kind that is none of the three (nothing changes) or
// without an edit table.
bool tbApplyColor(HWND view, int32_t colour, int kind);

// A whole table object outside edit mode: the kind's slot of the object and
// of every cell; the frame kind also colours the header-column and
// header-row dividers. False for a kind that is none of the three or an
// object that is no table (nothing changes).
bool tbSetAllColor(GmHandle obj, int32_t colour, int kind);
