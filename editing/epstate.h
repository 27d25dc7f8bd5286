// Node editing: the points of a line-like object (kinds 2, 4, 5, 14, 15, 17,
// 18, 19; rectangles, squares, diamonds and arrows after their conversion to
// polygons) become nodes that can be selected, dragged and written back.
// One node edit exists at a time (module state): the edited object, the
// node array (PagePoint, absolute page units), the selection list (int16
// node indexes), the selection box and the four side handles (0 right,
// 1 top, 2 left, 3 bottom) and the change hook.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Mode words of node editing (the page view's mode word while the node
// editor's procedure is installed).
enum : int16_t { kEpModeReshape = 40, kEpModeInsert = 41, kEpModeRotate = 42, kEpModeAppend = 43 };
// Commands and prompts of node editing.
enum { kEpCmdReshape = 210, kEpCmdSnapToNode = 250, kEpPromptReshape = 9013, kEpPromptPen = 9010 };

// The change hook: called (view, 1, 0, object) after every write-back and
// (view, 2, 0, object) when the node edit ends.
typedef void (*EpChangeHook)(HWND ws, int code, int arg, GmHandle obj);

// Starts a node edit of obj: the previous one is cleared, obj made the
// current selection, its points copied into the node array, an empty
// selection list of one index per node made. False when the points or the
// list cannot be had (the state then holds no nodes).
bool epBeginEdit(HWND ws, GmHandle obj);
// Frees the node array and the selection list and forgets everything,
// the change hook included.
void epClearState();
// Rebuilds the node array of a (restored) object, keeping the selection.
void epReloadNodes(HWND ws, GmHandle obj);

GmHandle epGetObj();
void epSetObj(GmHandle obj);
int16_t epGetKind();
// The kind the object had when its node edit began (before a rectangle or
// diamond became a polygon): the end compares against it.
int16_t epGetStartKind();
void epSetStartKind(int16_t kind);
void epSetKind(int16_t kind);
int16_t epNodeCount();
// The node at i, or false when there is none.
bool epGetNode(int i, PagePoint* out);
bool epSetNode(int i, PagePoint p);
// The node array locked (the guard unlocks); none without nodes.
GmHandle epNodeBlock();
// Replaces the node array by count points (copied); false (state kept)
// when the block cannot grow.
bool epSetNodes(const PagePoint* pts, int16_t count);
bool epIsCurveKind(int16_t kind);
bool epIsDragging();
void epSetDragging(bool on);

// ---- Selection ----
int16_t epSelectedCount();
// The i-th listed selected index, -1 past the end.
int epSelectedAt(int i);
bool epIsSelected(int index);
int epFirstSelected();   // -1 when none
void epClearSelection();
void epSelectOnly(int index);
// Selects by a point: a node (lowest index) whose handle box holds it, else
// the two ends of the first segment hit. Answers the number selected.
int epSelectAt(PagePoint p);
// Every node inside the rectangle (edges included), ascending.
int epSelectInRect(const PageRect* r);
void epSelectAll();
void epSelectNext();
void epSelectPrev();
// The bounding box of the selected nodes into out when at least 2 are
// selected (box set), else the box cleared; the side handles follow.
bool epUpdateSelBox(PageRect* out);
void epSetSelBox(const PageRect* r);   // none clears it (and the handles)
bool epGetSelBox(PageRect* out);
// Places the side handles around the box (none clears them); they exist
// only while more than 2 nodes are selected and rotation is off.
void epPlaceSideHandles(const PageRect* box);
bool epGetSideHandle(int k, PageRect* out);
int epHitSideHandle(PagePoint p);   // 0-3, -1
bool epIsRotating();
void epSetRotating(bool on);
// The segment of the node list hit within the tolerance (page units): i for
// the segment i..i+1, count-1 for a polygon's closing segment; -1 for none.
int epHitSegment(const PagePoint* pts, int count, PagePoint p, int16_t kind, int32_t tolerance);
// The segment test with the handle sizes of the current mapping.
int epHitSegmentHere(const PagePoint* pts, int count, PagePoint p, int16_t kind);
// The handle half sizes (3 pixels plus 1 page unit) and one pixel.
void epHandleHalf(int32_t* hx, int32_t* hy);
int32_t epOnePixel();
// The bounding box of the nodes joined with the side handles, widened by
// the handle margin; false without nodes.
bool epNodeArea(PageRect* out);
void epInvalidateNodes(HWND ws);

// ---- The change hook ----
void epSetHook(EpChangeHook fn);
EpChangeHook epGetHook();
void epCallHook(HWND ws, int code, GmHandle obj);
