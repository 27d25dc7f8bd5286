// The frame's splitter tracking and dragging.
#include "shell/mwsplit.h"
#include <initializer_list>
#include "foundation/mwrec.h"

namespace {
// The cursor from before the frame took the mouse, shared by hovering and dragging and put back
// when the tracking ends.
HCURSOR g_oldCursor = nullptr;

// Turns the handle of a destroyed window into null, so a stale entry in the frame's record counts
// as no window.
HWND live(HWND w) { return w && IsWindow(w) ? w : nullptr; }

struct Pair {
    HWND first = nullptr;    // left or upper
    HWND second = nullptr;   // right or lower
};

// A window's rectangle in the frame's client coordinates.
RECT rectIn(HWND frame, HWND w)
{
    RECT r;
    GetWindowRect(w, &r);
    // A null source means screen coordinates; the 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The pair in screen order: the one further left (or up) first.
bool pairOf(HWND frame, int seam, Pair* out)
{
    FrameInfo i;
    if (!mwGetFrameInfo(frame, &i)) return false;
    // The two splitters hold pane and neighbour in opposite roles, which does not matter because
    // positions decide the order below. A missing or dead window, or the same one twice, means
    // there is no such seam.
    HWND a = seam == kMwSeamH ? live(i.split1Pane) : live(i.split2Neighbour);
    HWND b = seam == kMwSeamH ? live(i.split1Neighbour) : live(i.split2Pane);
    if (!a || !b || a == b) return false;
    RECT ra = rectIn(frame, a), rb = rectIn(frame, b);
    const bool swap = seam == kMwSeamH ? ra.left > rb.left : ra.top > rb.top;
    out->first = swap ? b : a;
    out->second = swap ? a : b;
    return true;
}

// Moves a window to a rectangle in the frame's client coordinates, whatever
// its parent, and repaints it at once.
void place(HWND frame, HWND w, RECT r)
{
    // MoveWindow wants parent coordinates for a child but screen coordinates for a top-level
    // window; the null parent makes MapWindowPoints give the latter.
    HWND parent = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr;
    MapWindowPoints(frame, parent, reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    UpdateWindow(w);
}

// Limits a move by the window that shrinks: the second for a positive d, the first otherwise. With
// a minimum of 40, a second window of 100 cuts d = 80 to 60, and a first window of 50 cuts d = -30
// to -10. A window already below the minimum has negative room and gives 0.
int clampMove(int d, int firstSize, int secondSize, int minSize)
{
    if (d > 0) {
        const int room = secondSize - minSize;
        return d < room ? d : (room > 0 ? room : 0);
    }
    const int room = firstSize - minSize;
    return -d < room ? d : (room > 0 ? -room : 0);
}

int seamPos(HWND frame, int seam, const Pair& p)
{
    RECT r = rectIn(frame, p.first);
    return seam == kMwSeamH ? r.right : r.bottom;
}
}  // namespace

int mwSplitMoveH(RECT* left, RECT* right, int d, int minWidth)
{
    if (!left || !right) return 0;
    // Both facing edges move by the same limited amount, so the gap keeps its width. With left 0
    // to 200, right 204 to 300, d = 80 and a minimum of 40, the right window can give 56: the
    // edges become 256 and 260.
    d = clampMove(d, left->right - left->left, right->right - right->left, minWidth);
    left->right += d;
    right->left += d;
    return d;
}

int mwSplitMoveV(RECT* upper, RECT* lower, int d, int minHeight)
{
    if (!upper || !lower) return 0;
    d = clampMove(d, upper->bottom - upper->top, lower->bottom - lower->top, minHeight);
    upper->bottom += d;
    lower->top += d;
    return d;
}

bool mwSplitSeamRect(const RECT& a, const RECT& b, bool sideBySide, RECT* out)
{
    RECT r;
    if (sideBySide) {
        const RECT& l = a.left <= b.left ? a : b;
        const RECT& rt = a.left <= b.left ? b : a;
        // For a left window ending at 200 with rows 0 to 300, and a right one starting at 204 with
        // rows 20 to 280, the gap is 200, 20, 204, 280.
        r = RECT{l.right, l.top > rt.top ? l.top : rt.top, rt.left, l.bottom < rt.bottom ? l.bottom : rt.bottom};
    } else {
        const RECT& u = a.top <= b.top ? a : b;
        const RECT& lo = a.top <= b.top ? b : a;
        r = RECT{u.left > lo.left ? u.left : lo.left, u.bottom, u.right < lo.right ? u.right : lo.right, lo.top};
    }
    // Windows that touch or overlap leave no gap, and so no seam that the mouse could grab.
    if (r.right <= r.left || r.bottom <= r.top) return false;
    if (out) *out = r;
    return true;
}

bool mwSplitIsRegistered(HWND frame)
{
    Pair p;
    return pairOf(frame, kMwSeamH, &p) || pairOf(frame, kMwSeamV, &p);
}

int mwSplitHitTest(HWND frame, POINT pt)
{
    // The side-by-side seam is tested first and wins where both gaps hold the point.
    for (int seam : {kMwSeamH, kMwSeamV}) {
        Pair p;
        RECT gap;
        if (!pairOf(frame, seam, &p)) continue;
        if (mwSplitSeamRect(rectIn(frame, p.first), rectIn(frame, p.second), seam == kMwSeamH, &gap) &&
            PtInRect(&gap, pt))
            return seam;
    }
    return kMwSeamNone;
}

HCURSOR mwSplitCursor(int seam)
{
    if (seam == kMwSeamH) return LoadCursor(nullptr, IDC_SIZEWE);
    if (seam == kMwSeamV) return LoadCursor(nullptr, IDC_SIZENS);
    return nullptr;
}

int mwSplitOnMouseMove(HWND frame, POINT p)
{
    if (!mwSplitIsRegistered(frame)) return kMwSeamNone;
    const int seam = mwSplitHitTest(frame, p);
    if (seam != kMwSeamNone) {
        // The cursor is saved only when the capture is first taken. Saving it on each move would
        // store the sizing cursor as the old one. The capture also lets the frame see the pointer
        // leave for a child window.
        if (GetCapture() != frame) {
            g_oldCursor = GetCursor();
            SetCapture(frame);
        }
        SetCursor(mwSplitCursor(seam));
    } else {
        // Off both seams this ends the tracking, and does nothing if the frame does not hold the
        // mouse.
        mwSplitOnRButtonDown(frame);
    }
    return seam;
}

void mwSplitOnRButtonDown(HWND frame)
{
    // Guards against releasing another window's capture or restoring a cursor that was not saved
    // for this tracking.
    if (GetCapture() != frame) return;
    ReleaseCapture();
    SetCursor(g_oldCursor);
}

bool mwSplitDragBegin(HWND frame, POINT p, MwSplitDrag* drag)
{
    if (!drag) return false;
    const int seam = mwSplitHitTest(frame, p);
    Pair pair;
    if (seam == kMwSeamNone || !pairOf(frame, seam, &pair)) return false;
    drag->frame = frame;
    drag->seam = seam;
    // Keeps the seam from jumping to the pointer: grabbed at 203 with the seam at 200, the offset
    // is 3, and a pointer at 253 later asks for 250.
    drag->offset = (seam == kMwSeamH ? p.x : p.y) - seamPos(frame, seam, pair);
    return true;
}

int mwSplitDragTo(MwSplitDrag* drag, POINT p)
{
    Pair pair;
    // The pair is looked up afresh at each point, so a window destroyed during the drag ends the
    // movement with 0.
    if (!drag || !pairOf(drag->frame, drag->seam, &pair)) return 0;
    HWND frame = drag->frame;
    RECT a = rectIn(frame, pair.first), b = rectIn(frame, pair.second);
    if (drag->seam == kMwSeamV) {
        // The move is measured from the seam's present edge, not from the start. After the minimum
        // size has stopped it, the seam stays put until the pointer comes back to it.
        const int d = mwSplitMoveV(&a, &b, p.y - drag->offset - a.bottom, kMwSplitMinHeight);
        if (d == 0) return 0;
        place(frame, pair.first, a);
        place(frame, pair.second, b);
        return d;
    }
    const int d = mwSplitMoveH(&a, &b, p.x - drag->offset - a.right, kMwSplitMinWidth);
    if (d == 0) return 0;
    place(frame, pair.first, a);
    place(frame, pair.second, b);
    // The windows stacked beside the pane share the neighbour's left edge.
    Pair stack;
    if (pairOf(frame, kMwSeamV, &stack)) {
        for (HWND w : {stack.first, stack.second}) {
            // The neighbour may itself be one of the stacked windows and has already been placed.
            if (w == pair.second) continue;
            RECT r = rectIn(frame, w);
            // Only the left edge changes; the right one stays, so the window widens or narrows
            // with the seam.
            r.left = b.left;
            place(frame, w, r);
        }
    }
    return d;
}

bool mwSplitOnLButtonDown(HWND frame, POINT p)
{
    MwSplitDrag drag;
    if (!mwSplitDragBegin(frame, p, &drag)) return false;
    if (GetCapture() != frame) {
        g_oldCursor = GetCursor();
        SetCapture(frame);
    }
    SetCursor(mwSplitCursor(drag.seam));
    MSG m;
    for (;;) {
        // Takes the messages of every window of this thread, so painting and timers go on during
        // the drag. An answer of 0 is WM_QUIT and -1 an error; both end the loop.
        const BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got <= 0) {
            // The quit belongs to the program's own loop.
            if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE) {
            POINT q = {static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
            // The point is relative to the window that got the message, so it is converted when
            // that is not the frame. Moves are used up here and never dispatched.
            if (m.hwnd != frame) MapWindowPoints(m.hwnd, frame, &q, 1);
            mwSplitDragTo(&drag, q);
            continue;
        }
        // The release ends the drag without being dispatched to its window.
        if (m.message == WM_LBUTTONUP) break;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        // A dispatched message may have destroyed the frame or taken the mouse away, by a right
        // click for example; the drag then stops where it is.
        if (!IsWindow(frame) || GetCapture() != frame) break;
    }
    // The tracking goes on: the next move off the seam gives the mouse back.
    return true;
}
