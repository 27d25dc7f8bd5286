// Dragging the seams between the frame's split windows: the first splitter
// puts a pane beside the MDI client, the second puts two windows one above
// the other. The design program registers neither, so there the frame's
// mouse messages find no seam and do nothing. Points are in the frame's
// client coordinates.
#pragma once
#include <windows.h>

enum { kMwSeamNone = 0, kMwSeamH = 1, kMwSeamV = 2 };
// Neither window of a pair becomes narrower (lower) than this by a drag.
enum { kMwSplitMinWidth = 40, kMwSplitMinHeight = 20 };

// ---- Without a window ----

// Moves the seam between two windows side by side by d: the left one widens
// by d and the right one moves and narrows by d. The move stops where either
// would be narrower than minWidth (a window already narrower is never made
// narrower still). Answers the move made.
int mwSplitMoveH(RECT* left, RECT* right, int d, int minWidth);
// The same for two windows one above the other: the upper one grows by d and
// the lower one moves its top and shrinks.
int mwSplitMoveV(RECT* upper, RECT* lower, int d, int minHeight);
// The gap between two rectangles: side by side (horizontal) it spans the
// rows both cover; one above the other it spans the columns both cover.
// False when there is no gap.
bool mwSplitSeamRect(const RECT& a, const RECT& b, bool sideBySide, RECT* out);

// ---- The frame ----

// The client point of a mouse message's lParam (signed coordinates).
inline POINT mwPointOf(LPARAM lp)
{
    return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

// Whether the frame has a splitter with both its windows alive.
bool mwSplitIsRegistered(HWND frame);
// Which seam the point is over: kMwSeamH, kMwSeamV or kMwSeamNone.
int mwSplitHitTest(HWND frame, POINT p);
// West-east sizing over the first seam, north-south over the second.
HCURSOR mwSplitCursor(int seam);

// WM_MOUSEMOVE: over a seam the frame takes the mouse and shows the seam's
// cursor; leaving both seams gives the mouse back with the cursor it had.
// Answers the seam.
int mwSplitOnMouseMove(HWND frame, POINT p);
// WM_RBUTTONDOWN: only ends the tracking.
void mwSplitOnRButtonDown(HWND frame);
// WM_LBUTTONDOWN: over a seam, drags it until the button is released (a
// local message loop). Whether a drag took place.
bool mwSplitOnLButtonDown(HWND frame, POINT p);

// One drag, for the loop above and for callers that feed the points
// themselves: the seam keeps its distance to the pointer, and windows are
// moved and repainted at each point.
struct MwSplitDrag {
    HWND frame;
    int seam;
    int offset;   // pointer minus seam position at the start
};
bool mwSplitDragBegin(HWND frame, POINT p, MwSplitDrag* drag);
// Answers the move made at this point.
int mwSplitDragTo(MwSplitDrag* drag, POINT p);
