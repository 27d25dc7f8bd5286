// The page view's ruler operations: each goes to the ruler corner kept in
// the view's state and does nothing without one.
#include "workspace/rulpair.h"
#include "workspace/wsview.h"

// As in the functions below, the corner window is looked up anew on each call and not kept, so
// callers may use these before the rulers exist.
void rulInvalidate(HWND view, int flags)
{
    if (HWND corner = wsGetRulerWnd(view)) rulPairInvalidate(corner, flags);
}

void wsUpdateRulers(HWND view, int flags)
{
    if (HWND corner = wsGetRulerWnd(view)) rulPairUpdate(corner, flags);
}

// The value is a mouse position packed as in the lParam of WM_MOUSEMOVE; the preview hands its own
// on unchanged.
void rulSetPositions(HWND view, LPARAM packed)
{
    if (HWND corner = wsGetRulerWnd(view)) rulPairTrack(corner, packed);
}

void rulSetMarkEdit(HWND view, int ruler, bool movable)
{
    if (HWND corner = wsGetRulerWnd(view)) rulPairSetEdgesMovable(corner, ruler, movable);
}

void rulClearMarks(HWND view, int ruler)
{
    if (HWND corner = wsGetRulerWnd(view)) rulPairClearMarks(corner, ruler);
}

void rulSetMarks(HWND view, int ruler, const int32_t* marks, int count, int32_t step)
{
    if (HWND corner = wsGetRulerWnd(view)) rulPairSetMarks(corner, ruler, marks, count, step);
}

// Without a ruler corner the answer is 0 marks and a step of 0; the marks buffer is then left
// untouched, and step may be null.
int rulGetMarks(HWND view, int ruler, int32_t* marks, int max, int32_t* step)
{
    if (HWND corner = wsGetRulerWnd(view)) return rulPairGetMarks(corner, ruler, marks, max, step);
    if (step) *step = 0;
    return 0;
}

void rulSetState(HWND view, int ruler, int word)
{
    if (HWND corner = wsGetRulerWnd(view)) rulPairSetMarkMode(corner, ruler, word);
}
