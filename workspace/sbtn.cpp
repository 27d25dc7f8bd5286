// The auto-repeat scroll button.
#include "workspace/sbtn.h"
#include "foundation/wnd.h"
#include <cstring>

// Implements a push button that sends its id to the parent at the press and goes on while it is
// held. sbOnPress sends the first command, and the answer of wndTrackLeftClick then decides
// between one more command, none, or the timer loop in sbRepeat. Commands are sent synchronously
// and the parent may destroy the button while handling one, so an IsWindow check follows each. The
// bitmap's name is packed into the window's extra data by storeFace and unpacked by sbGetFace at
// each paint.
const char kSbClass[] = "zv_scrollbtn";

namespace {
void storeFace(HWND w, const char* face)
{
    char name[kSbFaceMax] = {};
    // Names are cut at 8 characters, so "ARROWLEFT" is kept as "ARROWLEF" with length 8. A null
    // name gives length 0, and no bitmap is drawn.
    size_t n = face ? strnlen(face, kSbFaceMax) : 0;
    memcpy(name, face ? face : "", n);
    LONG a, b;
    memcpy(&a, name, 4);
    memcpy(&b, name + 4, 4);
    SetWindowWord(w, 2, static_cast<WORD>(n));
    SetWindowLongA(w, 4, a);
    SetWindowLongA(w, 8, b);
}

void sendCommand(HWND w)
{
    if (HWND parent = GetParent(w))
        SendMessageA(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(w)), 0);
}

void sbPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc) return;
    RECT r;
    GetClientRect(w, &r);
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    char face[kSbFaceMax + 1];
    sbGetFace(w, face);
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE));
    if (HBITMAP bmp = face[0] ? LoadBitmapA(inst, face) : nullptr) {
        BITMAP info;
        GetObjectA(bmp, sizeof info, &info);
        if (HDC mem = CreateCompatibleDC(dc)) {
            HGDIOBJ old = SelectObject(mem, bmp);
            // Centres the bitmap: a client width of 20 and a bitmap width of 12 give x = 4. SRCAND
            // lets white pixels show the button's face while black ones stay black.
            BitBlt(dc, (r.right - info.bmWidth) / 2, (r.bottom - info.bmHeight) / 2, info.bmWidth, info.bmHeight,
                   mem, 0, 0, SRCAND);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
        DeleteObject(bmp);
    }
    EndPaint(w, &ps);
}

// The hold: one command per tick until the button goes up or the pointer
// leaves the button.
void sbRepeat(HWND w)
{
    SetCapture(w);
    SetTimer(w, 1, kSbRepeatMs, nullptr);
    RECT r;
    GetClientRect(w, &r);
    for (;;) {
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // GetMessageA has taken WM_QUIT off the queue, so it is posted again for the outer
            // message loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_LBUTTONUP || GetCapture() != w) break;
        if (m.message == WM_TIMER && m.hwnd == w) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(w, &p);
            if (!PtInRect(&r, p)) break;
            sendCommand(w);
            // A destroyed window takes its timer and capture with it, so there is nothing left to
            // undo.
            if (!IsWindow(w)) return;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    KillTimer(w, 1);
    if (GetCapture() == w) ReleaseCapture();
}

void sbOnPress(HWND w, LPARAM lp)
{
    RECT r;
    GetClientRect(w, &r);
    if (HDC dc = GetDC(w)) {
        // The inverted look lasts until the InvalidateRect at the end has the button repainted.
        InvertRect(dc, &r);
        ReleaseDC(w, dc);
    }
    sendCommand(w);
    if (!IsWindow(w)) return;
    int click = wndTrackLeftClick(w, lp);
    if (!IsWindow(w)) return;
    if (click == 2) sendCommand(w);
    else if (click == 0) sbRepeat(w);
    if (!IsWindow(w)) return;
    InvalidateRect(w, nullptr, TRUE);
}

LRESULT CALLBACK sbWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: sbPaint(w); return 0;
    case WM_LBUTTONDOWN:
    // CS_DBLCLKS turns the second of two quick presses into this message; handled alike, fast
    // clicking loses no press.
    case WM_LBUTTONDBLCLK: sbOnPress(w, lp); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}
}  // namespace

void sbGetFace(HWND w, char* out)
{
    out[0] = 0;
    if (!w) return;
    int n = GetWindowWord(w, 2);
    // A length beyond 8 is treated as no name, which keeps the copy within both buffers.
    if (n < 0 || n > kSbFaceMax) n = 0;
    char name[kSbFaceMax];
    LONG a = GetWindowLongA(w, 4), b = GetWindowLongA(w, 8);
    memcpy(name, &a, 4);
    memcpy(name + 4, &b, 4);
    memcpy(out, name, static_cast<size_t>(n));
    out[n] = 0;
}

ATOM sbRegisterClass(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = sbWndProc;
    wc.cbWndExtra = kSbExtraBytes;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kSbClass;
    ATOM a = RegisterClassA(&wc);
    // An already registered class makes RegisterClassA fail, and GetClassInfoA then still gives
    // success. Test the result only for zero.
    return a ? a : static_cast<ATOM>(GetClassInfoA(inst, kSbClass, &wc));
}

HWND sbCreate(HWND parent, const RECT* r, int id, const char* faceName)
{
    if (!parent || !r) return nullptr;
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    HWND w = CreateWindowExA(0, kSbClass, "", WS_CHILD | WS_VISIBLE, r->left, r->top, r->right - r->left,
                             r->bottom - r->top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst,
                             nullptr);
    if (w) storeFace(w, faceName);
    return w;
}
