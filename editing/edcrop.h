// The bitmap crop mode (36): a rectangle or ellipse dragged over a bitmap
// object, then a click inside it crops the picture; and cropping by a pixel
// range. The region lives in the page view's state (wsGetCropRegion); the
// object being cropped is one program-wide handle while the mode lasts.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum : int16_t { kCropMode = 36 };
// Region shapes: 0 rectangle, 1 ellipse, 2 and 3 a rectangle without an outline.
enum : int16_t { kCropRect = 0, kCropEllipse = 1 };

// Enters the mode for a bitmap object from the selection mode (commands
// 590 to 593 with shapes 0 to 3); a locked object gets warning 889.
void cropEnterMode(HWND ws, GmHandle obj, int16_t shape);
// The page view's procedure while the mode is active.
LRESULT CALLBACK cropModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// Leaves the mode: the object current again, the region gone.
void cropLeaveMode(HWND ws);
// The region's outline, NOT-XORed (drawing twice erases it); dc may be none.
void cropDrawOutline(HWND ws, HDC dc);
// The cursor for the mouse position (packed client pixels), made the view
// class's cursor and the current one.
void cropSetCursor(HWND ws, LPARAM lp);
// The cursor at a page point: the sizing cursors on the region's edges,
// "cut" inside it, "crop" elsewhere (loaded, not owned).
HCURSOR cropCursorAt(HWND ws, PagePoint p);
// Drags a new region from a left press; true when the pointer moved. The
// region is cut to the object; one wholly outside it leaves none.
bool cropTrackRegion(HWND ws, LPARAM lp);
// Crops the object to the region with an undo step.
void cropApply(HWND ws);
// The object in crop mode, or none.
GmHandle cropGetObject();
// 1 when the object was cropped (command 747).
int cropByPixelsCommand(HWND ws, GmHandle obj);
