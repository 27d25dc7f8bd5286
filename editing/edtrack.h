// The drag loops of the page view: every interactive drag (rubber bands,
// moving an object, dragging a margin or a guide, drawing a new shape)
// runs one of these. A loop captures the mouse, takes only mouse messages
// off the queue until the button is released, turns each position into page
// units (snapped to the grid when asked) and lets a feedback callback draw
// on a context whose pen mixes NOT-XOR, so that drawing the same figure
// twice erases it. Every other message stays queued for after the drag.
//
// Track points: two page points, the start point followed by the current
// point; the caller provides them and reads them back. UI thread only; a
// loop keeps nothing after it returns.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Draws the feedback of a drag from the track points on the loop's context
// (prepared for page units, the loop's pen selected, mix R2_NOTXORPEN); a
// second identical call must erase what the first drew.
typedef void (*EdFeedbackFn)(HDC dc, PagePoint* pts, void* data);

// Edges of edTrackEdge.
enum { kEdEdgeNone = 0, kEdEdgeLeft = 1, kEdEdgeTop = 2, kEdEdgeRight = 3, kEdEdgeBottom = 4 };
// The marker of edTrackAlongLine.
const COLORREF kEdAlongLineMarker = RGB(200, 250, 100);

// The core loop: from the press (start message and its packed position)
// until the matching button comes up. True when the current point ever
// differed from the start point. With showSize the status window measures
// sizes from the start point meanwhile; with showPos it shows the position.
bool edTrackPoint(HWND ws, UINT startMsg, LPARAM lp, bool snap, int16_t divisions, PagePoint* pts,
                  EdFeedbackFn feedback, void* data, bool showSize, COLORREF colour, bool showPos);
// edTrackPoint showing the position: the common entry of the drawing and
// dragging tools.
bool edTrackDrag(HWND ws, UINT startMsg, LPARAM lp, bool snap, int16_t divisions, PagePoint* pts,
                 EdFeedbackFn feedback, void* data, bool showSize, COLORREF colour);
// Moves an object by its top-left corner after a left press: both track
// points start at the corner, the current one follows the mouse's offset
// (snapped when asked); the callback gets the address of obj as its data.
// True from the first mouse movement on, even when the snap keeps the corner
// in place; the caller's offset is the current point less the start point.
bool edTrackMove(HWND ws, LPARAM lp, bool snap, int16_t divisions, PagePoint* pts, EdFeedbackFn feedback,
                 GmHandle obj, COLORREF colour, bool showPos);
// The rubber band: the view's mode word is 8 meanwhile; rect receives the
// normalised rectangle. True when the pointer moved.
bool edTrackRect(HWND ws, UINT startMsg, LPARAM lp, PageRect* rect);
// Drags the edge of rect within the tolerance (page units) of a left
// press; false at once when no edge is there, and for a click or double
// click. True when the edge moved (rect then holds the new edge).
bool edTrackEdge(HWND ws, LPARAM lp, int16_t tolerance, PageRect* rect, bool useSnap);
// Drags a point that stays on the line through line[0] and line[1]; when
// moved, point receives the release position projected onto the line.
bool edTrackAlongLine(HWND ws, LPARAM lp, const PagePoint* line, PagePoint* point, COLORREF colour);

// Ready-made feedback: the rectangle spanned by the track points, and the
// ellipse inscribed in it. The data is not used.
void edFbRect(HDC dc, PagePoint* pts, void* data);
void edFbEllipse(HDC dc, PagePoint* pts, void* data);

// ---- Without a window ----

// The message that ends a drag begun by startMsg: WM_LBUTTONUP after
// WM_LBUTTONDOWN, WM_RBUTTONUP after anything else.
UINT edTrackEndMessage(UINT startMsg);
// rect with one edge moved: left and right by dx, top and bottom by dy.
PageRect edMovedEdge(const PageRect& rect, int edge, int32_t dx, int32_t dy);
// The foot of p on the line through a and b (a itself when a equals b).
PagePoint edProjectOnLine(PagePoint a, PagePoint b, PagePoint p);
