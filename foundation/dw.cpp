// Thin version: creation, sizing and the close notice only.
#include "foundation/dw.h"
#include "foundation/wnd.h"

namespace {
const char kDwClass[] = "vx_Data";
const char kCloseProp[] = "QvDwClose";

LRESULT CALLBACK dwWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SIZE:
        MoveWindow(GetDlgItem(w, 1), 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_DESTROY: {
        const int command = static_cast<int>(reinterpret_cast<INT_PTR>(RemovePropA(w, kCloseProp)));
        HWND owner = GetWindow(w, GW_OWNER);
        if (command && owner) SendMessageA(owner, WM_COMMAND, static_cast<WPARAM>(command), 0);
        return 0;
    }
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}

bool dwRegister(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    if (GetClassInfoA(inst, kDwClass, &wc)) return true;
    wc.lpfnWndProc = dwWndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kDwClass;
    return RegisterClassA(&wc) != 0;
}
}  // namespace

HWND dwCreate(HWND owner, const char* title, const RECT* rect, int closeCommand, HFONT font, bool visible,
              bool wrap)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    if (!dwRegister(inst)) return nullptr;
    RECT r;
    if (rect) {
        r = *rect;
    } else {
        RECT work;
        wndGetWorkArea(&work);
        r = {work.left + 200, work.bottom - 140, work.right - 200, work.bottom};
    }
    DWORD style = WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0);
    HWND w = CreateWindowExA(0, kDwClass, title ? title : "", style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, owner, nullptr, inst, nullptr);
    if (!w) return nullptr;
    RECT c;
    GetClientRect(w, &c);
    DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
    if (!wrap) editStyle |= WS_HSCROLL | ES_AUTOHSCROLL;
    HWND edit = CreateWindowExA(0, "EDIT", "", editStyle, 0, 0, c.right, c.bottom, w,
                                reinterpret_cast<HMENU>(1), inst, nullptr);
    if (!edit) {
        DestroyWindow(w);
        return nullptr;
    }
    if (font) SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetPropA(w, kCloseProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(closeCommand)));
    return w;
}
