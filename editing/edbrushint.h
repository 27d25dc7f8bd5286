// Shared between the brush tool's files: the tool state (one per program)
// and the functions the mode procedure calls.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

struct BlnToolState {
    int32_t state;     // 100 create mode, 101 edit mode
    int32_t width;     // width of new strokes, twips
    int16_t profile;   // profile kind of new strokes
    HWND attr;         // the attribute window, or none
    HWND ws;           // the view the tool serves
    GmHandle obj;      // the brush line being drawn or edited
};
extern BlnToolState g_bln;

void blnEndTool(HWND ws);
void blnCreateClick(HWND ws, LPARAM lp);
void blnEditClick(HWND ws, LPARAM lp);
void blnRightClick(HWND ws, LPARAM lp);
void blnSetEditCursor(HWND ws, LPARAM lp);
// Invalidates segment i's stroke (with its handles when current).
void blnInvalidateSeg(HWND ws, GmHandle obj, int32_t i);
// The page positions of segment i's first and last points.
bool blnSegEnds(GmHandle obj, int32_t i, PagePoint ends[2]);
// 1 or 2 when p lies on the current segment's first or last point handle.
int blnHitEndHandle(GmHandle obj, PagePoint p);
// The first segment passing within 4 screen pixels of p, else -1.
int32_t blnHitSegment(GmHandle obj, PagePoint p);
// Captures a stroke from a press; the points in page units.
GmHandle blnCaptureStroke(HWND ws, LPARAM lp, int32_t* count);
// The attribute window ("LAATTR"): made once and placed beside the view by
// the alignment flags (wndPlaceBeside), or brought up to date when it is
// open; titled by the tool's state. value is not used.
HWND blnShowAttrWindow(HWND ws, int value, int alignment);
// Its title again after the state changed.
void blnRetitleAttrWindow();
// The width shown in points.
void blnShowWidth(int32_t twips);
