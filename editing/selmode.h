// Selection mode (mode 2 of the page view): the pointer picks objects,
// drags them, drags their handles, the page margins and the design guides,
// draws a rubber band for a multiple selection and opens the popups. Two
// window words of the page view belong to it: the hover code of the last
// mouse move and the focus-click flag.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Hover codes besides the handle indexes 0 to 8.
enum { kHoverNone = -1, kHoverMarginLeft = 101, kHoverMarginTop = 102, kHoverMarginRight = 103,
       kHoverMarginBottom = 104, kHoverGuideV = 110, kHoverGuideH = 111 };

LRESULT CALLBACK selModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);

int16_t selGetHover(HWND ws);
void selSetHover(HWND ws, int16_t code);
bool selGetFocusClick(HWND ws);
void selSetFocusClick(HWND ws, bool on);

// The margin code of a page point: within tol of an edge of the inner
// rectangle (along that edge's span) gives 101 left, 102 top, 103 right,
// 104 bottom; -1 otherwise.
int16_t selMarginCode(const PageRect& inner, PagePoint pt, int32_t tol);
// The cursor of a hover code that is not a handle: the sizing cursors of
// margins and guides, else the arrow, or "move" over the movable current
// object (loaded, not owned).
HCURSOR selCodeCursor(int16_t code, bool overMovableCurrent);

// What the mouse messages do (packed client point).
int16_t selOnMouseMove(HWND ws, WPARAM keys, LPARAM lp);
void selOnMouseDown(HWND ws, WPARAM keys, LPARAM lp);
void selOnRightClick(HWND ws, WPARAM keys, LPARAM lp);
// Ctrl+click on another object: the current object (a chain's members)
// and obj go to multiple-selection mode.
void selAddToMultiSel(HWND ws, GmHandle obj);
// The drags a press starts.
void selMoveDrag(HWND ws, GmHandle obj, LPARAM press);
void selMarginDrag(HWND ws, LPARAM press);
void selGuideDrag(HWND ws, WPARAM keys, LPARAM press);
void selRubberBand(HWND ws, LPARAM press);

// What the page view's paint draws over the page for the edit mode: the
// selection's handles in mode 2, the marks in mode 4, the pivot in mode 32.
void edPaintModeFeedback(HWND ws, HDC dc);
