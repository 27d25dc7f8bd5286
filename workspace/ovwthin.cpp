// Thin version: the object viewer as a window showing the text of the object it is given, until the object viewer lands.
#include "workspace/ovwthin.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "model/obj.h"
#include "model/objtypes.h"
#include "richtext/txtext.h"

// Shows the plain text of one object in a small tool window. The object's handle is kept in the
// window's user data, and both painting and ovwGetText derive the text from it afresh, so no copy
// can go stale. The window owns the object once it is created: replacing it or destroying the
// window frees the old one.
const char kOvwClass[] = "qz_objviewer";

namespace {
// The object's plain text for a text object; "" for other kinds.
std::string textOf(GmHandle obj)
{
    if (!obj) return "";
    int16_t type = 0;
    {
        GmLock<ObjRec> r(obj);
        // A block too small for an object record is treated as having no text, before its type is
        // read.
        if (!r || gmSize(obj) < sizeof(ObjRec)) return "";
        type = r->type;
    }
    if (type != kObtText) return "";
    GmHandle plain = txGetPlainText(obj);
    std::string s;
    if (plain) {
        GmLock<char> p(plain);
        // The block's size limits the search for the closing zero, so text without one is still
        // copied safely within the block.
        if (p) s.assign(p.get(), strnlen(p.get(), gmSize(plain)));
    }
    gmFree(plain);
    return s;
}

GmHandle objOf(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, GWLP_USERDATA)); }

void onPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    InflateRect(&r, -4, -4);
    const std::string text = textOf(objOf(w));
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // DT_NOPREFIX keeps an ampersand as a character instead of underlining the next one.
    DrawTextA(dc, text.c_str(), -1, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(w, &ps);
}

LRESULT CALLBACK ovwProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: onPaint(w); return 0;
    case WM_NCDESTROY:
        // Freed in the window's last message, when no paint can follow; the zero keeps objOf from
        // giving out the old handle.
        gmFree(objOf(w));
        SetWindowLongPtrA(w, GWLP_USERDATA, 0);
        break;
    default: break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

bool registerClass(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    if (GetClassInfoA(inst, kOvwClass, &wc)) return true;
    wc.lpfnWndProc = ovwProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kOvwClass;
    return RegisterClassA(&wc) != 0;
}
}  // namespace

HWND ovwCreate(HWND owner, const RECT* rect, GmHandle obj)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    if (!registerClass(inst)) return nullptr;
    // Without a rectangle the window is 300 x 200 at the screen's top left corner.
    const RECT r = rect ? *rect : RECT{0, 0, 300, 200};
    HWND w = CreateWindowExA(WS_EX_TOOLWINDOW, kOvwClass, "Object Viewer", WS_POPUP | WS_CAPTION | WS_SYSMENU |
                             WS_THICKFRAME, r.left, r.top, r.right - r.left, r.bottom - r.top, owner, nullptr, inst,
                             nullptr);
    if (!w) return nullptr;
    // Stored after creation succeeded, so a failure leaves the object with the caller, and before
    // showing, so the first paint finds it.
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(obj));
    ShowWindow(w, SW_SHOWNOACTIVATE);
    return w;
}

void ovwSetObject(HWND viewer, GmHandle obj)
{
    if (!viewer || !IsWindow(viewer)) {
        // The object is taken over even when the window is gone, so it is freed here.
        gmFree(obj);
        return;
    }
    // The new handle must not be the one already shown, because that one is freed first.
    gmFree(objOf(viewer));
    SetWindowLongPtrA(viewer, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(obj));
    InvalidateRect(viewer, nullptr, TRUE);
}

int ovwGetText(HWND viewer, char* out, int size)
{
    if (!out || size <= 0) return 0;
    const std::string s = viewer && IsWindow(viewer) ? textOf(objOf(viewer)) : std::string();
    snprintf(out, static_cast<size_t>(size), "%s", s.c_str());
    return static_cast<int>(strlen(out));
}
