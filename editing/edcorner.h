// The corner tool of table and field frames: its names forward to the Round
// Rect corner edit (editing/rrmode.h), which holds the target and its handles.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// A new rounded rectangle (type 8) on the page rectangle with the corner
// sizes and the colours (line, fill, background), marked temporary and
// linked nowhere; none when memory runs out. The caller frees it with
// edCornerShapeFree.
GmHandle edCornerShapeNew(const PageRect* rect, int32_t cornerWidth, int32_t cornerHeight,
                          const int32_t colours[3]);
// Frees the shape; when it is the tool's target the tool has none after.
void edCornerShapeFree(GmHandle shape);
// The shape's corner width and height (page units); false when it is no
// rounded rectangle or too short to hold them.
bool edCornerGetSize(GmHandle shape, int32_t* cornerWidth, int32_t* cornerHeight);

// The shape the tool works on (none clears it).
void edCornerSetTarget(GmHandle shape);
GmHandle edCornerGetTarget();

// The mouse in the corner mode, packed client position in lp.
void edCornerMouseMove(HWND ws, LPARAM lp);
// True when the press changed the target's corner.
bool edCornerButtonDown(HWND ws, WPARAM wp, LPARAM lp);
// A command in the corner mode: the ones the tool does not take go to the
// view's base procedure. Answers the command's result.
LRESULT edCornerCommand(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
