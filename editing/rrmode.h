// Round Rect corner editing (edit mode 31): two handles, one on the top side
// (corner width) and one on the right side (corner height) of the
// top-right corner, dragged with the rubber-band pen. Field frames and
// table frames borrow the same handles on a temporary Round Rect made by
// rrMakeTemp: their own mode procedures call rrCursor, rrLeftDown and
// rrCommand and read the new corner back from rrGetObject.
//
// Module state, UI thread only: one corner edit at a time.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum : int16_t { kRrMode = 31 };

// ---- Without a window ----

// The handles of a corner edit, relative to the shape's centre: the corner
// C, H0 on the top side, H1 on the right side, and the far ends of those
// sides (the top-left corner for H0, the bottom-right corner for H1).
struct RrHandles {
    PagePoint c, h0, h1, far0, far1;
};
// The handles of a w by h shape with corner rx by ry, turned by rotation
// (tenths of a degree, counter-clockwise on the page).
RrHandles rrHandlesFor(int32_t w, int32_t h, int32_t rx, int32_t ry, int16_t rotation);
// Handle `which` (0 H0, 1 H1) moved to the pointer p (relative to the
// centre) by the drag rule: unturned, H0 follows x within 0 ... w/2 and H1
// follows y within -h/2 ... 0; turned, the handle goes to the foot of p on
// its side, between C and the side's midpoint.
void rrMoveHandle(RrHandles* hs, int which, PagePoint p, int32_t w, int32_t h, int16_t rotation);
// The corner size the handles stand for.
void rrCornerOf(const RrHandles& hs, int16_t rotation, int32_t* cornerWidth, int32_t* cornerHeight);

// ---- The edit ----

// A temporary Round Rect (type 8, 102 bytes, scale words 0xFFFF, no fill,
// marked temporary and linked nowhere) on the rectangle with the corner
// and the colours (line, fill, background); none when memory runs out.
GmHandle rrMakeTemp(const PageRect* rect, int32_t cornerWidth, int32_t cornerHeight, const int32_t colours[3]);
// Makes obj the edited shape and loads its handles (none clears them).
void rrLoadHandles(GmHandle obj);
// The edited shape; none outside an edit.
GmHandle rrGetObject();
// The handles as loaded or dragged (relative to the centre).
const RrHandles& rrGetHandles();

// Command 401 on a Round Rect: enters mode 31 on it. 1 when it started.
int rrEnterEdit(HWND ws, GmHandle obj);
LRESULT CALLBACK rrModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// Leaves mode 31: the shape current (keepMode) or selected in selection mode.
void rrEndEdit(HWND ws, bool keepMode);

// The cursor rule: the cross over a handle (true), else the mode's cursor.
bool rrCursor(HWND ws, LPARAM lp);
// A press: on a handle an undo step (3/121) is recorded and the handle
// dragged; true when the corner changed (the step is dropped otherwise).
// A press beside the handles does nothing.
bool rrLeftDown(HWND ws, WPARAM wp, LPARAM lp);
// WM_COMMAND in the mode: Undo (200) puts the corner back and loads the
// handles again; everything else goes to the base procedure.
LRESULT rrCommand(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// The handles on the page view's paint (mode 31).
void rrPaint(HWND ws, HDC dc);
// The undo restorer of kind 3/121: the saved 16 bytes of type data back
// into the current object.
struct UndoStep;
GmHandle rrUndoCorner(HWND ws, GmHandle current, const UndoStep* step);
