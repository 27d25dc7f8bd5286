// Button controls and object-list helpers.
#include "workspace/btnctl.h"
#include <cstring>
#include "foundation/geo.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/objtree.h"

namespace {
// Implements three small button window classes and two helpers for object lists. The classes share
// buttonProc for painting, mouse and keyboard and differ in the paint function they pass to it. A
// left button release inside the client area, or a release of the space bar, goes through
// notifyParent to the parent window. The object button also keeps its tree in window long 0 and
// frees it at WM_DESTROY. btnRegisterClasses must run before such a window is created.
const char kBmpBtn[] = "bmpbtnctrl";
const char kObjBtn[] = "qzobjbtnctrl";
const char kOlbBtn[] = "olbobtnctrl";

void notifyParent(HWND button)
{
    // The control id sits in the low word. With an id up to 65535 the high word is 0, which is
    // BN_CLICKED, so the parent can handle it like a standard button's click.
    if (HWND parent = GetParent(button))
        SendMessageA(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)), reinterpret_cast<LPARAM>(button));
}

void bmpPaint(HWND button, HDC dc)
{
    char name[31] = "";
    GetWindowTextA(button, name, sizeof name);
    if (!name[0]) return;
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(button, GWLP_HINSTANCE));
    HBITMAP bmp = static_cast<HBITMAP>(
        LoadImageA(inst, name, IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS));
    if (!bmp) return;
    BITMAP info = {};
    GetObject(bmp, sizeof info, &info);
    RECT c;
    GetClientRect(button, &c);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    // Centres the bitmap: 24 pixels in a client width of 40 start at 8. A larger bitmap starts at
    // a negative offset and loses both edges to clipping.
    BitBlt(dc, (c.right - info.bmWidth) / 2, (c.bottom - info.bmHeight) / 2, info.bmWidth, info.bmHeight, mem, 0,
           0, SRCCOPY);
    // A bitmap must not be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
}

void objPaint(HWND button, HDC dc)
{
    GmHandle tree = objbtnGetObject(button);
    if (!tree) return;
    RECT c;
    GetClientRect(button, &c);
    obDrawInRect(dc, tree, &c, 1);
}

LRESULT buttonProc(HWND button, UINT msg, WPARAM wp, LPARAM lp, void (*paint)(HWND, HDC))
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(button, &ps);
        // BeginPaint and EndPaint run even without a painter: they validate the area, or WM_PAINT
        // would keep coming.
        if (dc && paint) paint(button, dc);
        EndPaint(button, &ps);
        return 0;
    }
    case WM_LBUTTONUP: {
        RECT c;
        GetClientRect(button, &c);
        POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
        // SendMessageA returns only after the parent has acted, and the parent may have destroyed
        // the button by then; nothing here touches it afterwards.
        if (PtInRect(&c, p)) notifyParent(button);
        return 0;
    }
    case WM_KEYUP:
        if (wp == VK_SPACE) notifyParent(button);
        return 0;
    case WM_GETDLGCODE: return DLGC_BUTTON;
    default: return DefWindowProcA(button, msg, wp, lp);
    }
}

LRESULT CALLBACK bmpBtnProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return buttonProc(w, msg, wp, lp, bmpPaint); }

LRESULT CALLBACK objBtnProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DESTROY) {
        obFreeTree(objbtnGetObject(w));
        // Cleared so that a later objbtnGetObject answers null instead of the freed tree.
        SetWindowLongA(w, 0, 0);
        return 0;
    }
    return buttonProc(w, msg, wp, lp, objPaint);
}

// Library objects are drawn once object records can be rebuilt from a
// library; until then the button shows its face and still sends its command.
LRESULT CALLBACK olbBtnProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return buttonProc(w, msg, wp, lp, nullptr); }

bool reg(HINSTANCE inst, const char* name, WNDPROC proc, int extra, HCURSOR cursor)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hInstance = inst;
    wc.hCursor = cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    // A class registered earlier counts as success, so btnRegisterClasses can run more than once.
    return RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
}  // namespace

bool btnRegisterClasses(HINSTANCE inst)
{
    HCURSOR hand = LoadCursorA(inst, "hand");
    return reg(inst, kBmpBtn, bmpBtnProc, 0, hand) && reg(inst, kObjBtn, objBtnProc, 4, nullptr) &&
           reg(inst, kOlbBtn, olbBtnProc, 0, nullptr);
}

void objbtnSetObject(HWND button, GmHandle tree)
{
    // Of the three classes only the object button's has the 4 extra bytes that make up this slot.
    if (button) SetWindowLongA(button, 0, reinterpret_cast<LONG>(tree));
}

GmHandle objbtnGetObject(HWND button)
{
    return button ? reinterpret_cast<GmHandle>(GetWindowLongA(button, 0)) : nullptr;
}

bool olbbtnSplit(const char* text, char* library, size_t libSize, char* entry, size_t entrySize)
{
    // The first mark splits: "a::b::c" gives "a" and "b::c".
    const char* mark = text ? strstr(text, "::") : nullptr;
    if (!mark || libSize == 0 || entrySize == 0) return false;
    const size_t n = static_cast<size_t>(mark - text);
    // A part that does not fit with its terminator is refused, not cut, and both buffers stay
    // untouched.
    if (n >= libSize || strlen(mark + 2) >= entrySize) return false;
    memcpy(library, text, n);
    library[n] = 0;
    strcpy(entry, mark + 2);
    return true;
}

// Hangs list behind the last object of first's chain. With either one null nothing is linked and
// list stays with the caller.
void obAppendList(GmHandle first, GmHandle list)
{
    if (!first || !list) return;
    GmHandle last = first;
    while (GmHandle next = obGetNext(last)) last = next;
    obLink(last, list);
}

bool obIsOverlapped(GmHandle obj)
{
    if (!obj) return false;
    PageRect a;
    obGetExtents(obj, &a);
    // Only the objects after obj are compared; those before it in the list are not looked at.
    for (GmHandle h = obGetNext(obj); h; h = obGetNext(h)) {
        PageRect b;
        obGetExtents(h, &b);
        // Touching edges count: a right edge of 10 and a left edge of 10 overlap.
        if (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom) return true;
    }
    return false;
}
