// Thin version: the runtime's message line (class "kz_kzmsg") as a plain
// window that shows its text, until the fill-in engine's message line lands.
#include "fillin/msglinethin.h"

namespace {
// A child window class that paints its own window text on one line inside a sunken edge. The font
// handle lives in the window's extra bytes, written by WM_SETFONT and read by WM_GETFONT and the
// painting code, while the text itself is stored by DefWindowProcA. msgLineCreate registers the
// class itself, so no separate call has to come first.
const char kClass[] = "kz_kzmsg";

LRESULT CALLBACK msgLineProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SETFONT:
        // Only the handle is kept and it is not deleted here, so the font must live as long as the
        // window paints with it.
        SetWindowLongPtrA(w, 0, static_cast<LONG_PTR>(wp));
        if (LOWORD(lp)) InvalidateRect(w, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return GetWindowLongPtrA(w, 0);
    case WM_SETTEXT: {
        // DefWindowProcA stores the text but knows nothing of the painting done here, so the whole
        // window is invalidated afterwards.
        LRESULT r = DefWindowProcA(w, msg, wp, lp);
        InvalidateRect(w, nullptr, TRUE);
        return r;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT r;
        GetClientRect(w, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        char text[256] = "";
        GetWindowTextA(w, text, sizeof text);
        HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtrA(w, 0));
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        InflateRect(&r, -4, 0);
        DrawTextA(dc, text, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The former font goes back before EndPaint gives up the device context.
        if (old) SelectObject(dc, old);
        EndPaint(w, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}
}  // namespace

ATOM msgLineRegister(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    if (GetClassInfoA(inst, kClass, &wc)) return 1;
    wc.lpfnWndProc = msgLineProc;
    // One pointer-sized slot at offset 0 for the font; without it the window procedure could not
    // store the handle.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    return RegisterClassA(&wc);
}

HWND msgLineCreate(HWND frame, const RECT* r, HFONT font)
{
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE));
    msgLineRegister(inst);
    HWND w = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r->left, r->top,
                             r->right - r->left, r->bottom - r->top, frame, nullptr, inst, nullptr);
    if (w && font) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return w;
}
