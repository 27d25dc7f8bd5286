// Cube depth (nested edit mode 23): the front top-left point P0 is dragged
// along the front left edge (a left press, mode value 23) or along the top
// receding edge (a right press, 24); the back bottom-right point P3 moves
// the opposite way, and P1 and P4 keep their places.
//
// Module state, UI thread only: one edit at a time.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum : int16_t { kCubeModeLeft = 23, kCubeModeRight = 24 };
enum { kCubeHandlePoints = 6 };

// ---- Without a window ----

// The six points after P0 (of start) is moved to the foot of p on the line
// P0–P5 (left) or P0–P1 (right): P3 moves by the opposite; the rest stay.
void cubeMoveFront(const PagePoint start[kCubeHandlePoints], PagePoint p, bool right,
                   PagePoint out[kCubeHandlePoints]);
// Writes the points (relative to the object's present centre) into the
// cube, re-centred on their bounding box (points kept relative to the new
// centre, rectangle set). False when the record holds no six points.
bool cubeSetPoints(GmHandle obj, const PagePoint pts[kCubeHandlePoints]);
// The cube's six points relative to its centre; false without them.
bool cubeGetPoints(GmHandle obj, PagePoint out[kCubeHandlePoints]);

// ---- The edit ----

// Command 401 on a Cube: nests mode 23 on the present mode. 1 when started.
int cubeEnterEdit(HWND ws, GmHandle obj);
LRESULT CALLBACK cubeModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// Leaves the nested mode.
void cubeEndEdit(HWND ws);
GmHandle cubeGetObject();
// A press (left or right, by msg): on the handle a step (kind 18) is
// recorded and P0 dragged; on the object elsewhere the object is moved as
// in selection mode. True when the cube changed.
bool cubePress(HWND ws, UINT msg, LPARAM lp);
// The handle and the object's selection handles on the page view's paint.
void cubePaint(HWND ws, HDC dc);
struct UndoStep;
// The undo restorer of kind 18: the saved copy back into the current object.
GmHandle cubeUndoEdit(HWND ws, GmHandle current, const UndoStep* step);
