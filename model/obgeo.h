// Object geometry beyond the stored rectangle: corners, the extents an
// object really paints (line width, frame width, line ends, shadow), the
// rectangle to repaint when it changes, recomputed rectangles of whole
// trees, moves of objects with their members, and reading order.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

// Rectangles and centre.
void obGetTopLeft(GmHandle h, PagePoint* out);
void obGetDevTopLeft(const ObjRec* r, PagePoint* out);   // current page mapping
// The union of the page rectangles of the list; 0 (out unchanged) when empty.
int obListBounds(GmHandle first, PageRect* out);
void obApplyScaleRect(const ObjRec* r, PageRect* rect);
void obSquareAround(GmHandle h, PageRect* out);

// Extents and repaint rectangles.
// The width a frame style word (low byte the frame kind, 0 none; bits 8-11
// the line) takes outside the rectangle.
int32_t obFrameStyleWidth(int16_t style);
void obGetExtentsLocked(ObjRec* r, PageRect* out);
void obGetExtents(GmHandle h, PageRect* out);
bool obGetLineEndRect(ObjRec* r, PageRect* out);
void obGetLineEndSizes(const ObjRec* r, int32_t* startSize, int32_t* endSize);
// 1, or 0 with an empty rectangle for none. The design program adds the
// captions of named fields, measured on dc or on a page context of the
// main frame when dc is none.
int obGetDrawRect(HDC dc, GmHandle h, PageRect* out);
int obGetDispRect(GmHandle h, PageRect* out);
void obMeasureText(HDC dc, PageRect* rect, const char* text, int16_t length, HFONT font,
                   int16_t flags);

// Recomputes the stored rectangles of the first child's tree, of the next
// sibling's tree and of the object (members before their group); the
// attached object is left alone. Answers the object's new rectangle.
PageRect* obRecalcRectTree(PageRect* out, GmHandle h);

// Moves (page units).
void obOffsetCentreLocked(ObjRec* r, int32_t dx, int32_t dy);
void obOffsetSelf(GmHandle h, int32_t dx, int32_t dy);
void obOffsetLocked(ObjRec* r, int32_t dx, int32_t dy);
void obOffset(GmHandle h, int32_t dx, int32_t dy);
void obOffsetAlone(GmHandle h, int32_t dx, int32_t dy);
void obOffsetList(GmHandle first, int32_t dx, int32_t dy);
void obMoveCenterTo(GmHandle h, PagePoint p);
void obMoveTo(GmHandle h, const PageRect* rect);
void obMoveTopRightTo(GmHandle h, PagePoint p);
void obMoveBottomLeftTo(GmHandle h, PagePoint p);
void obMoveBottomRightTo(GmHandle h, PagePoint p);
void obCenterInWnd(HWND window, GmHandle h);

// Reading order: objects whose tops differ by at most the tolerance (60
// page units unless set) count as one line, read left to right.
const int32_t kObSortToleranceDefault = 60;
void obSetSortTolerance(int32_t value, bool useDefault);
int obCmpReadingOrder(GmHandle a, GmHandle b);
int obSortArray(GmHandle block, int32_t count);
int obSortByPosition(GmHandle block, int16_t count);
GmHandle obListToSortedArray(GmHandle first, int16_t* count);   // new block
int obSortListInPlace(GmHandle* head);
int obCmpLeft(GmHandle a, GmHandle b);
int obCmpTop(GmHandle a, GmHandle b);
void obSortByLeft(GmHandle block, int16_t count);
void obSortByTop(GmHandle block, int16_t count);
GmHandle obUpperLeftOf(GmHandle a, GmHandle b);
