// Drag feedback and freehand tracking.
#include "foundation/dctrack.h"
#include <windowsx.h>
#include <vector>

// Draws the shape of a drag in progress, and records a freehand stroke in a message loop of its
// own. The shape function borrows the context and puts its brush back; the dot is a small circle
// around end and ignores start, and an unknown kind draws nothing. The stroke function returns
// only when the drag ends, while paint, timer and key messages are still dispatched.
void dcDrawFeedback(HDC dc, POINT start, POINT end, int kind)
{
    if (!dc) return;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    switch (kind) {
    case kDcFeedbackDot: Ellipse(dc, end.x - 2, end.y - 2, end.x + 2, end.y + 2); break;
    case kDcFeedbackLine:
        MoveToEx(dc, start.x, start.y, nullptr);
        LineTo(dc, end.x, end.y);
        break;
    case kDcFeedbackRect: Rectangle(dc, start.x, start.y, end.x, end.y); break;
    case kDcFeedbackEllipse: Ellipse(dc, start.x, start.y, end.x, end.y); break;
    default: break;
    }
    SelectObject(dc, oldBrush);
}

GmHandle dcTrackFreehand(HWND w, POINT start, int32_t* count, int penWidth, COLORREF penColour)
{
    if (count) *count = 0;
    if (!w) return nullptr;
    std::vector<int32_t> points = {start.x, start.y};
    HDC dc = GetDC(w);
    HPEN pen = CreatePen(PS_SOLID, penWidth, penColour);
    HGDIOBJ oldPen = dc && pen ? SelectObject(dc, pen) : nullptr;
    POINT last = start;
    SetCapture(w);
    for (;;) {
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // WM_QUIT is posted again so that the program's outer loop sees it too; the points so
            // far are still returned.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            POINT p = {GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            // Mouse coordinates are relative to the window that got the message.
            if (m.hwnd != w) MapWindowPoints(m.hwnd, w, &p, 1);
            if (p.x != last.x || p.y != last.y) {
                if (dc) {
                    MoveToEx(dc, last.x, last.y, nullptr);
                    LineTo(dc, p.x, p.y);
                }
                points.push_back(p.x);
                points.push_back(p.y);
                last = p;
            }
            if (m.message == WM_LBUTTONUP) break;
            continue;
        }
        // Other mouse messages are dropped, so a right click cannot start another action in
        // mid-stroke.
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        // A dispatched message may have destroyed the window.
        if (!IsWindow(w)) break;
    }
    if (GetCapture() == w) ReleaseCapture();
    if (dc) {
        // The pen must leave the context before it can be deleted.
        if (oldPen) SelectObject(dc, oldPen);
        ReleaseDC(w, dc);
    }
    if (pen) DeleteObject(pen);
    int32_t n = static_cast<int32_t>(points.size() / 2);
    // A click without movement leaves only the start point, which is no stroke.
    if (n <= 1) return nullptr;
    GmHandle block = gmFromBytes(points.data(), static_cast<int32_t>(points.size() * sizeof(int32_t)));
    if (block && count) *count = n;
    return block;
}
