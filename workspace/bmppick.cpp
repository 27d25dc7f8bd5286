// The screen colour picker's local mouse loop.
#include "workspace/bmppick.h"
#include <cstdio>
#include "workspace/wshooks.h"

namespace {
// Runs a message loop of its own that follows the mouse until a button is released and hands back
// the last screen colour read on the way. The window takes the capture so that mouse messages can
// reach it from outside its client area; each position is turned into screen coordinates, given to
// the reader and shown as status text. g_reader stands in for the GetPixel reader when set. It is
// looked up once per pick, so a change during a pick counts from the next one.
BmpScreenReader g_reader = nullptr;

COLORREF screenPixel(POINT p)
{
    HDC screen = GetDC(nullptr);
    if (!screen) return CLR_INVALID;
    const COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return c;
}

// The pointer of a mouse message in screen coordinates.
POINT pointerOf(const MSG& m)
{
    // Left of or above the client area the coordinates are negative, hence the signed casts:
    // 0xFFFB must read as -5, not 65531.
    POINT p = {static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
    if (m.hwnd) ClientToScreen(m.hwnd, &p);
    return p;
}
}  // namespace

BmpScreenReader bmpSetScreenReader(BmpScreenReader reader)
{
    BmpScreenReader old = g_reader;
    g_reader = reader;
    return old;
}

void bmpColorText(COLORREF colour, char* out)
{
    // Three channels of at most 255 make 13 characters, 14 bytes with the terminator.
    snprintf(out, 16, "(%03d %03d %03d)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

int bmpPickScreenColor(HWND window, COLORREF* colour)
{
    if (!window || !colour) return 0;
    BmpScreenReader read = g_reader ? g_reader : screenPixel;
    HCURSOR cursor = LoadCursorA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)), "trkcolor");
    if (!cursor) cursor = LoadCursorA(GetModuleHandleA(nullptr), "trkcolor");
    if (!cursor) cursor = LoadCursorA(nullptr, IDC_CROSS);
    SetCapture(window);
    HCURSOR before = SetCursor(cursor);
    POINT start = {};
    GetCursorPos(&start);
    bool started = false, moved = false;
    COLORREF last = CLR_INVALID;
    int result = 0;
    for (;;) {
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // GetMessageA has taken WM_QUIT off the queue; posting it again lets the caller's own
            // loop end too.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_RBUTTONUP) break;
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            const POINT p = pointerOf(m);
            // The first message fixes where the pointer starts.
            if (!started) {
                started = true;
                // A button release that comes first is measured against the cursor position taken
                // before the loop instead.
                if (m.message == WM_MOUSEMOVE) start = p;
            }
            // Stays set once the pointer has left the start, so coming back to it still counts.
            if (p.x != start.x || p.y != start.y) moved = true;
            if (moved) {
                const COLORREF c = read(p);
                // A failed read keeps the earlier colour, which the release can still deliver.
                if (c != CLR_INVALID) {
                    last = c;
                    char text[16];
                    bmpColorText(c, text);
                    wsStatusShowPosText(text);
                }
            }
            SetCursor(cursor);
            if (m.message == WM_LBUTTONUP) {
                if (moved && last != CLR_INVALID) {
                    *colour = last;
                    result = 1;
                }
                break;
            }
            continue;
        }
        // Button presses and wheel turns are dropped, so no window acts on them during the pick.
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (GetCapture() == window) ReleaseCapture();
    SetCursor(before);
    wsStatusShowPosText("");
    return result;
}
