// What the shape handle modes share (round-rect corners 31, pie and arc
// angles 30, cube depth 23, gradient points 33, dimension span 35): their
// handle squares, the page point of a mouse message, turns about the
// origin and scratch copies of an object for drag feedback.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Handle colours (COLORREF values).
const COLORREF kShpHandleColour = 0x7F0000;
const COLORREF kShpPresetColour = 0x808000;
const COLORREF kShpAxisColour = 0x0000FF;
// The Edit tool's command, whose palette button the modes show selected.
enum { kShpEditToolCmd = 401 };
// The Rotate tool's command, disabled while a mode's handles are out.
enum { kShpRotateToolCmd = 217 };
// The prompt of the modes (string-table id).
enum { kShpPromptDrag = 9013 };

// The page point of a packed client position (the view's mapping selected).
PagePoint shpPageAt(HWND ws, LPARAM lp);
// Handle squares at the points (page units, prepared context) in the colour,
// filled or hollow, with the mix (R2_COPYPEN or R2_NOTXORPEN).
void shpDrawSquares(HDC dc, const PagePoint* pts, int count, COLORREF colour, bool filled, int mix);
// The point turned about the origin by tenths of a degree, counter-clockwise
// on the page (y down), rounded.
PagePoint shpTurn(PagePoint p, double tenths);
// The nearest whole number of a length.
int32_t shpNearest(double v);
// A copy of the object's record with no links (extra, page list, parent,
// members, attached), for feedback drawn while the object stays as it is;
// free it with gmFree. None when memory runs out.
GmHandle shpScratchCopy(GmHandle obj);
// Copies the saved record's header fields (not its length or links) and its
// bytes after the header into obj; the record grows or shrinks to the saved
// length. False, with obj unchanged, when the saved block is no record or
// obj cannot grow.
bool shpRestoreRecord(GmHandle obj, GmHandle saved);

// Repaints the object's area on the page view (its mapping selected first).
void shpInvalidate(HWND ws, GmHandle obj);
// The common end of modes 30, 31 and 35 once their handles are unloaded:
// the edit mode is left, the Rotate button enabled again and the object
// (when still on the page) made current (keepMode) or selected.
void shpLeaveMode(HWND ws, GmHandle obj, bool keepMode);
