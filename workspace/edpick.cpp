// Picking a colour off the screen: the mouse captured until a button is released.
#include "workspace/edpick.h"

int edPickScreenColor(HWND window, COLORREF* colour)
{
    if (!window || !colour) return 0;
    SetCapture(window);
    int result = 0;
    for (;;) {
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_RBUTTONUP) break;
        if (m.message == WM_LBUTTONUP) {
            POINT p;
            GetCursorPos(&p);
            HDC screen = GetDC(nullptr);
            COLORREF c = screen ? GetPixel(screen, p.x, p.y) : CLR_INVALID;
            if (screen) ReleaseDC(nullptr, screen);
            if (c != CLR_INVALID) {
                *colour = c;
                result = 1;
            }
            break;
        }
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (GetCapture() == window) ReleaseCapture();
    return result;
}
