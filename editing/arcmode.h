// Pie and Arc angles (edit mode 30): a handle on the ellipse at the start
// angle and one at the end angle, dragged round the (turned) ellipse. A Pie
// or Arc drawn with its tool enters the mode at once; one still whole
// (angles 0 and 3600) when the mode ends becomes an Ellipse.
//
// Module state, UI thread only: one edit at a time.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum : int16_t { kArcMode = 30 };

// ---- Without a window ----

// The point of the page ellipse e (unturned rectangle) at the angle (tenths
// of a degree, counter-clockwise, y up), turned about e's centre by the
// rotation (tenths, counter-clockwise on the page).
PagePoint arcHandleAt(const PageRect& e, int16_t rotation, int16_t angle);
// Where the ray from e's centre through p meets the turned ellipse.
PagePoint arcOnEllipse(const PageRect& e, int16_t rotation, PagePoint p);
// The angle stored for a handle at h: its angle seen from e's centre (y up)
// less the rotation, in 0 ... 3599 tenths.
int16_t arcAngleOf(const PageRect& e, int16_t rotation, PagePoint h);
// A Pie or Arc whose angles are exactly 0 and 3600 becomes an Ellipse
// (type 10, 8 bytes of type data: the full ellipse's width and height); the
// record shrinks. True when it was turned.
bool arcToEllipse(GmHandle obj);

// ---- The edit ----

// Loads the handles of the Pie or Arc (none clears them).
void arcLoadHandles(GmHandle obj);
GmHandle arcGetObject();
// The handles (page points) and whether the object is a whole ellipse.
void arcGetHandles(PagePoint* h0, PagePoint* h1, bool* full);

// Command 401 on a Pie or Arc: enters mode 30. 1 when it started.
int arcEnterEdit(HWND ws, GmHandle obj);
// The Pie and Arc tools: a new Pie or Arc (kind 11 or 12) on the rectangle
// through the new-object factory, appended, made current and in mode 30.
// True when one was made.
bool arcNewAndEdit(HWND ws, const PageRect* rect, int16_t kind);
LRESULT CALLBACK arcModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// Ends mode 30 (a whole Pie or Arc becomes an Ellipse): the object current
// (keepMode) or selected in selection mode.
void arcEndEdit(HWND ws, bool keepMode);
// A press in mode 30: a drag from a handle (from anywhere on a whole
// ellipse) moves it; true when the angles changed.
bool arcLeftDown(HWND ws, LPARAM lp);
// The handles on the page view's paint (mode 30).
void arcPaint(HWND ws, HDC dc);
struct UndoStep;
// The undo restorer of kind 3/120: header, name and the first 20 bytes of
// type data back into the current object.
GmHandle arcUndoAngles(HWND ws, GmHandle current, const UndoStep* step);
