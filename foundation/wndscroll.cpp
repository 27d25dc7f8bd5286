// Scroll ranges and scroll steps, packed mouse points, click tracking and
// the right-border-only hit test.
#include "foundation/wnd.h"
#include <cstdlib>

namespace {
// The step for one scroll code, before limiting; the thumb position is
// only used for SB_THUMBPOSITION.
int32_t rawDelta(int code, int32_t minimum, int32_t maximum, int32_t pos, int32_t thumb,
                 int32_t line, int32_t page)
{
    // A page shorter than a line still moves by one line.
    int32_t bigStep = page > line ? page : line;
    switch (code) {
    case SB_LINEUP: return -line;
    case SB_LINEDOWN: return line;
    case SB_PAGEUP: return -bigStep;
    case SB_PAGEDOWN: return bigStep;
    case SB_THUMBPOSITION: return thumb - pos;
    case SB_TOP: return minimum - pos;
    case SB_BOTTOM: return maximum - pos;
    default: return 0;
    }
}

int32_t limit(int32_t d, int32_t minimum, int32_t maximum, int32_t pos)
{
    // The upper limit is applied first, so the minimum wins if the range is reversed. With a
    // maximum of 100 and a position of 95, a step of 20 becomes 5.
    if (d > maximum - pos) d = maximum - pos;
    if (d < minimum - pos) d = minimum - pos;
    return d;
}
}  // namespace

void wndSetScrollRanges(HWND w, int32_t hMin, int32_t contentWidth, int32_t vMin,
                        int32_t contentHeight)
{
    RECT client;
    GetClientRect(w, &client);
    int32_t hMax = contentWidth - client.right;
    int32_t vMax = contentHeight - client.bottom;
    // The last position puts the end of the content at the client edge: 1000 units in a client of
    // 300 scroll to 700. Content that fits gets an empty range.
    SetScrollRange(w, SB_HORZ, hMin, hMax > hMin ? hMax : hMin, FALSE);
    SetScrollRange(w, SB_VERT, vMin, vMax > vMin ? vMax : vMin, FALSE);
}

int32_t sbScrollDelta(WPARAM param, HWND bar, int32_t minimum, int32_t maximum, int32_t pos,
                      int32_t line, int32_t page)
{
    int code = LOWORD(param);
    int32_t thumb = static_cast<int16_t>(HIWORD(param));
    // The message carries only 16 bits of thumb position, so a scroll bar control is asked for the
    // full value; if that fails, the short one stands.
    if (code == SB_THUMBPOSITION && bar) {
        SCROLLINFO si = {sizeof si, SIF_POS};
        if (GetScrollInfo(bar, SB_CTL, &si)) thumb = si.nPos;
    }
    return limit(rawDelta(code, minimum, maximum, pos, thumb, line, page), minimum, maximum, pos);
}

int32_t sbWindowScrollDelta(HWND w, int bar, int code, int32_t pos, int32_t line, int32_t page)
{
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_TRACKPOS};
    if (!GetScrollInfo(w, bar, &si)) return 0;
    return limit(rawDelta(code, si.nMin, si.nMax, pos, si.nTrackPos, line, page), si.nMin, si.nMax,
                 pos);
}

void ptFromLParam(LPARAM packed, POINT* out)
{
    // The 16-bit cast keeps the sign, so 0xFFF6 becomes -10 for a point left of or above the
    // origin.
    out->x = static_cast<int16_t>(packed & 0xFFFF);
    out->y = static_cast<int16_t>((packed >> 16) & 0xFFFF);
}

LPARAM ptToLParam(POINT p)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(p.x) & 0xFFFF) |
                               ((static_cast<uint32_t>(p.y) & 0xFFFF) << 16));
}

// Answers 2 for a double click, 1 for a single click and 0 when the mouse moved away or the button
// stayed down. A release is only noted at first, because a second press may still follow until the
// double-click time has run out.
int wndTrackClick(HWND w, LPARAM pressPoint, UINT dblClickMsg, UINT upMsg)
{
    int result = 0;
    DWORD dblTime = GetDoubleClickTime();
    SetCapture(w);
    // This is the time of the message last retrieved, so the function has to be called while the
    // press is being handled.
    DWORD pressTime = static_cast<DWORD>(GetMessageTime());
    POINT press;
    ptFromLParam(pressPoint, &press);
    bool done = false;
    while (!done) {
        MSG m;
        DWORD elapsed;
        // Mouse messages removed here are not dispatched, so the window procedure does not see
        // them.
        if (PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) {
            if (m.message == dblClickMsg) {
                result = 2;
                break;
            }
            if (m.message == upMsg) {
                result = 1;
            } else if (m.message == WM_MOUSEMOVE && result != 1) {
                POINT p;
                ptFromLParam(m.lParam, &p);
                // Both distances are added: 5 across and 3 down make 8 and still count as a click,
                // 9 ends the wait.
                if (std::abs(p.x - press.x) + std::abs(p.y - press.y) > 8) {
                    result = 0;
                    break;
                }
            }
            // Unsigned subtraction stays correct when the tick counter wraps.
            elapsed = m.time - pressTime;
        } else {
            // Nothing queued: wait briefly for input rather than spin.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSE);
            elapsed = GetTickCount() - pressTime;
        }
        if (elapsed >= dblTime) done = true;
    }
    ReleaseCapture();
    return result;
}

int wndTrackLeftClick(HWND w, LPARAM pressPoint)
{
    return wndTrackClick(w, pressPoint, WM_LBUTTONDBLCLK, WM_LBUTTONUP);
}

int wndTrackRightClick(HWND w, LPARAM pressPoint)
{
    return wndTrackClick(w, pressPoint, WM_RBUTTONDBLCLK, WM_RBUTTONUP);
}

LRESULT wndRightSizeHitTest(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    POINT at;
    wndCursorOffset(w, &at);
    RECT client;
    GetClientRect(w, &client);
    int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    if (at.x < fx || at.y < fy || at.y > client.bottom - fy) return HTNOWHERE;
    LRESULT hit = DefWindowProcA(w, msg, wp, lp);
    // HTRIGHT lies between HTLEFT and HTTOP and passes both tests, so of the sizing borders only
    // the right one remains.
    if (hit == HTLEFT || (hit >= HTTOP && hit <= HTBOTTOMRIGHT)) return HTNOWHERE;
    return hit;
}
