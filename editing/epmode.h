// Reshape mode: edit mode 40 of the page view while a node edit runs. Two
// procedures share it, the curve one (kinds 18, 19) and the shape one (the
// other node-editable kinds); they draw the nodes, follow the mouse with
// cursors, select nodes by click and rectangle, and run the drags that move
// nodes, scale and shear them by the four side handles and (curves) move an
// anchor with its controls or turn a control about its anchor.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Starts node editing on a curve (18, 19) or a shape (the other kinds;
// squares, rectangles and diamonds become 4-node polygons first, and a
// failed conversion starts nothing). Mode 40 is entered even when the
// nodes cannot be had. 1 when the mode started.
int epEditCurve(HWND ws, GmHandle obj, WPARAM command = 0);
int epEditShape(HWND ws, GmHandle obj, WPARAM command = 0);
// Ends the node edit: final commit, state cleared, undo step discarded, the
// mode left, the object selected (keepMode: only made current), palette
// buttons 210 and 250 removed, the hook called (2), a repaint posted.
void epEndEdit(HWND ws, bool keepMode);
LRESULT CALLBACK epShapeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK epCurveProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// Installs the procedure that fits the edited kind and adds or removes the
// "Snap to Node" button.
void epSetProcByType(HWND ws);

// The mouse in mode word 40: click result (0 drag, 1 click, 2 double click).
int epLeftDown(HWND ws, LPARAM lp);
int epRightDown(HWND ws, LPARAM lp);
int epRightDownShape(HWND ws, LPARAM lp);
bool epMoveDrag(HWND ws, LPARAM lp);
bool epShearDragStart(HWND ws, LPARAM lp, int handle);
bool epDragAnchor(HWND ws, LPARAM lp, int index);
bool epDragControl(HWND ws, LPARAM lp, int index);
// The cursor's resource name for a page point (null: the cross, "" the
// mode's own cursor), and showing it.
const char* epCursorNameAt(PagePoint p);
void epSetCursor(HWND ws, LPARAM lp);
bool epShearCursor(HWND ws, PagePoint p);
void epPopupAt(HWND ws, LPARAM lp);

// ---- Without a window ----
// One point of the shear-and-scale drag on side handle k (0 right, 1 top,
// 2 left, 3 bottom) with box b and start s at pointer p; the start point
// when the new extent or the box is empty.
PagePoint epShearPoint(int k, const PageRect& b, PagePoint s, PagePoint p, PagePoint pt);
// The points an anchor drag moves (up to 4) for anchor a of n points.
int epAnchorGroup(int a, int n, bool closed, int out[4]);
// The anchor of control c and the opposite control (-1 for none).
void epControlPartners(int c, int n, bool closed, int* anchor, int* opposite);
// q turned about f by the angle from (c0 - f) to (p - f), rounded.
PagePoint epTurnOpposite(PagePoint f, PagePoint c0, PagePoint p, PagePoint q0);

// ---- Painting (the page view's paint handler, mode words 40 to 43) ----
void epPaintNodes(HWND ws, HDC dc);
void epPaintCurveNodes(HWND ws, HDC dc);
// Toggles (NOT-XOR) the selected-node marks, the box and the side handles.
void epDrawSelectedNodes(HWND ws, HDC dc);
// The colours of the marks.
enum : COLORREF { kEpNodeColour = 0x7F0000, kEpControlColour = 0xFF0000, kEpSelectedColour = 0x7F007F,
                  kEpHandleColour = 0x0000FF };
