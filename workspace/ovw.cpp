// The Object Viewer.
#include "workspace/ovw.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "richtext/txtext.h"

// Shows a list of drawn objects in a scrollable window. The window's state is one memory block
// whose handle travels through the creation parameter into the window's extra bytes; the window
// procedure, the drawing and the public calls all find it there. Adding an object grows the list,
// sums the content size and resets the scroll ranges, and painting draws the list from the scroll
// origin. The state block and, for an owning viewer, the objects live until WM_DESTROY, so a
// caller must not use the state after the window is gone.
const char kOvwClass[] = "qz_objviewer";
const char kOvwCannotCreate[] = "Can not create object window";

namespace {
GmHandle ovwState(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, kOvwLongState)); }

// Object rectangles are in page units; content size and scroll ranges are counted in pixels, hence
// the conversion.
int32_t widthPx(GmHandle obj)
{
    PageRect r;
    obGetRect(obj, &r);
    return unPageToScreenX(r.right - r.left);
}

int32_t heightPx(GmHandle obj)
{
    PageRect r;
    obGetRect(obj, &r);
    return unPageToScreenY(r.bottom - r.top);
}

// Empties the list but keeps the state block, so it serves both replacing the objects and
// destroying the window. Objects of a viewer that does not own them are left alone and just the
// array of handles goes.
void freeObjects(HWND w)
{
    GmLock<ObjViewerState> s(ovwState(w));
    if (!s) return;
    if (s->owns && s->objects) {
        GmLock<GmHandle> a(s->objects);
        for (int32_t i = 0; a && i < s->count; ++i) obFreeTree(a.get()[i]);
    }
    // The array can go only after the loop has read the handles from it, and its lock ends with
    // the block above.
    gmFree(s->objects);
    s->objects = nullptr;
    s->count = 0;
    s->contentW = s->contentH = 0;
}

void setRanges(HWND w)
{
    RECT c;
    GetClientRect(w, &c);
    // The sizes are copied out and the lock is dropped before the scroll calls, because showing or
    // hiding a bar changes the client area and can bring a WM_SIZE that enters this function
    // again.
    int32_t cw = 0, ch = 0;
    {
        GmLock<ObjViewerState> s(ovwState(w));
        if (!s) return;
        cw = s->contentW;
        ch = s->contentH;
    }
    // Position 0 belongs to origin -10, so the range has 10 more pixels than the content
    // overhangs. With content 500 wide and a client width of 300 the end is 210, where the origin
    // is 200 and the content's right edge meets the window's. Content that fits gives a range of
    // 0.
    SetScrollRange(w, SB_HORZ, 0, std::max<int32_t>(0, cw + 10 - c.right), TRUE);
    SetScrollRange(w, SB_VERT, 0, std::max<int32_t>(0, ch + 10 - c.bottom), TRUE);
}

void onOvwPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    ovwDraw(w, dc, &ps.rcPaint);
    EndPaint(w, &ps);
}

// WM_PRINTCLIENT: the white background, then the objects, into the given
// context.
void onOvwPrintClient(HWND w, HDC dc)
{
    RECT c;
    GetClientRect(w, &c);
    FillRect(dc, &c, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ovwDraw(w, dc, &c);
}

// A quarter of the screen's pixels per inch.
int32_t scrollLine()
{
    HDC screen = GetDC(nullptr);
    // At 96 pixels per inch this is 24, the same value used when no screen context is to be had.
    const int32_t line = screen ? GetDeviceCaps(screen, LOGPIXELSX) / 4 : 24;
    if (screen) ReleaseDC(nullptr, screen);
    return line;
}

void onScroll(HWND w, int bar, WPARAM wp)
{
    RECT c;
    GetClientRect(w, &c);
    const int32_t line = scrollLine();
    const int32_t size = bar == SB_HORZ ? c.right : c.bottom;
    // A page keeps one line of overlap: a client width of 300 with a line of 24 moves by 276. A
    // window smaller than a line moves by its full size, so the step never turns negative.
    const int32_t page = size - line < 0 ? size : size - line;
    int lo = 0, hi = 0;
    GetScrollRange(w, bar, &lo, &hi);
    const int32_t pos = GetScrollPos(w, bar);
    const int32_t d = sbScrollDelta(wp, nullptr, lo, hi, pos, line, page);
    // No movement, for instance at an end of the range, leaves origin, picture and bar untouched.
    if (!d) return;
    {
        GmLock<ObjViewerState> s(ovwState(w));
        if (!s) return;
        (bar == SB_HORZ ? s->xOrigin : s->yOrigin) += d;
    }
    // The origin, the picture and the bar move by the same d. The picture goes the opposite way,
    // and the strip it uncovers is painted by WM_PAINT from the origin stored just before.
    ScrollWindow(w, bar == SB_HORZ ? -d : 0, bar == SB_VERT ? -d : 0, nullptr, nullptr);
    SetScrollPos(w, bar, pos + d, TRUE);
}

void closeViewer(HWND w) { DestroyWindow(w); }

// Popup and work-area viewers behave like a glance: a key, a double click or the loss of focus
// ends them. The overlapped kind passes these messages on to the default handling.
bool closesOnInput(HWND w)
{
    GmLock<ObjViewerState> s(ovwState(w));
    return s && (s->kind == kOvwPopup || s->kind == kOvwWorkArea);
}

LRESULT CALLBACK ovwProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
        // From here on the window holds the state handle. It must be stored before setRanges,
        // which looks the state up through the window.
        SetWindowLongPtrA(w, kOvwLongState, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        setRanges(w);
        return 0;
    }
    case WM_SIZE:
        setRanges(w);
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    case WM_PAINT: onOvwPaint(w); return 0;
    case WM_PRINTCLIENT: onOvwPrintClient(w, reinterpret_cast<HDC>(wp)); return 0;
    case WM_HSCROLL: onScroll(w, SB_HORZ, wp); return 0;
    case WM_VSCROLL: onScroll(w, SB_VERT, wp); return 0;
    case WM_COMMAND: return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_KILLFOCUS:
    case WM_LBUTTONDBLCLK:
        if (closesOnInput(w)) {
            closeViewer(w);
            return 0;
        }
        break;
    case WM_CLOSE: closeViewer(w); return 0;
    case WM_DESTROY:
        // Owned objects go with the window however it is destroyed.
        freeObjects(w);
        // The state goes after the objects, since their list is read from it, and the zero stored
        // next makes later lookups find nothing.
        gmFree(ovwState(w));
        SetWindowLongPtrA(w, kOvwLongState, 0);
        return 0;
    default: break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}
}  // namespace

void ovwDraw(HWND viewer, HDC dc, const RECT* update)
{
    if (!dc) return;
    GmLock<ObjViewerState> s(viewer && IsWindow(viewer) ? ovwState(viewer) : nullptr);
    if (!s || s->count <= 0 || !s->objects) return;
    GmLock<GmHandle> arr(s->objects);
    if (!arr) return;
    // The mapping is shared beyond this call, so it is saved here and restored at the end; a
    // return added in between would have to pop it too.
    dcPushMapping();
    dcSetScrollOrg(s->xOrigin, s->yOrigin);
    dcSetZoomOnDC(dc, 100);
    PageRect area = {0, 0, 0, 0};
    if (update) {
        const PageRect dev = {update->left, update->top, update->right, update->bottom};
        // The update rectangle is converted after origin and zoom are set, so that it is in the
        // same page units as the object rectangles it is compared with.
        rcDevToPage(&dev, &area);
    }
    for (int32_t i = 0; i < s->count; ++i) {
        PageRect r;
        obGetRect(arr.get()[i], &r);
        if (!update || rcOverlaps(&r, &area)) obDraw(dc, arr.get()[i]);
    }
    dcPopMapping();
}

bool ovwRegister(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    // A class that is already registered counts as success, so this can be called before each
    // window is created.
    if (GetClassInfoA(inst, kOvwClass, &wc)) return true;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK and could not be closed by a
    // double click.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ovwProc;
    wc.cbWndExtra = 16;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kOvwClass;
    return RegisterClassA(&wc) != 0;
}

void ovwCaption(GmHandle object, char* out, size_t size)
{
    if (!out || !size) return;
    char name[32] = "";
    if (object) obGetName(object, name);
    if (name[0]) snprintf(out, size, "%s : %s", "Object Viewer", name);
    else snprintf(out, size, "%s", "Object Viewer");
}

HWND ovwCreate(HWND parent, int16_t kind, int16_t option, int16_t value, bool owns, GmHandle object, int x,
               int y, int width, int height, bool show)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    GmHandle state = gmReAlloc(nullptr, kOvwStateSize);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int32_t natW = width > 0 ? width : 300, natH = height > 0 ? height : 200;
    if (object) {
        PageRect r;
        obGetRect(object, &r);
        // The object itself is moved so that its top left corner is at 0, 0. This change stays
        // even when creating the window fails and the caller keeps the object.
        obOffset(object, -r.left, -r.top);
        natW = widthPx(object) + 4;
        natH = heightPx(object) + 4;
    }
    DWORD style = WS_POPUP | WS_BORDER;
    DWORD ex = 0;
    if (kind == kOvwOverlapped) style = WS_OVERLAPPEDWINDOW;
    RECT nc = {0, 0, 0, 0};
    // Adjusting an empty rectangle leaves just the frame's thickness in nc.
    AdjustWindowRectEx(&nc, style, FALSE, ex);
    int w = width, h = height;
    // A size of 0 means fit to the object: one 200 pixels wide gives natW 204 and a client width
    // of 224, plus the frame. The result is then limited to the work area, and a client area left
    // smaller than the object gets a scroll bar.
    if (w == 0) w = (nc.right - nc.left) + natW + 20;
    if (h == 0) h = (nc.bottom - nc.top) + natH + 20;
    w = std::min<int>(w, work.right - work.left);
    h = std::min<int>(h, work.bottom - work.top);
    if (w - (nc.right - nc.left) < natW) style |= WS_HSCROLL;
    if (h - (nc.bottom - nc.top) < natH) style |= WS_VSCROLL;
    if (kind == kOvwWorkArea) {
        x = work.left;
        y = work.top;
        w = work.right - work.left;
        h = work.bottom - work.top;
    }
    char caption[80];
    ovwCaption(object, caption, sizeof caption);
    {
        GmLock<ObjViewerState> s(state);
        if (s) {
            s->size = kOvwStateSize;
            s->type = kOvwStateType;
            s->kind = kind;
            s->option = kind == kOvwPopup ? 1 : option;
            s->value = value;
            // The negative origin puts a margin of 10 above and to the left of the content.
            s->xOrigin = s->yOrigin = -10;
            s->owns = owns ? 1 : 0;
        }
    }
    HWND v = state && ovwRegister(inst) ? CreateWindowExA(ex, kOvwClass, caption, style, x, y, w, h, parent, nullptr,
                                                         inst, reinterpret_cast<LPVOID>(state))
                                        : nullptr;
    if (!v) {
        // The state is released here because no window took it over.
        gmFree(state);
        msgError(parent, kOvwCannotCreate);
        return nullptr;
    }
    if (object) ovwAddObject(v, object);
    if (show) {
        ShowWindow(v, SW_SHOW);
        UpdateWindow(v);
    }
    return v;
}

HWND ovwOpen(HWND parent, GmHandle object, int x, int y, int width, int height)
{
    return ovwCreate(parent, kOvwOverlapped, 0, 0, true, object, x, y, width, height, true);
}

bool ovwAddObject(HWND viewer, GmHandle object)
{
    if (!object) return false;
    {
        GmLock<ObjViewerState> s(ovwState(viewer));
        if (!s) return false;
        // The list may come back under another handle, so the result is stored before it is used.
        // On failure the old list and count stay valid and the object is not taken.
        GmHandle grown = gmPutElem(s->objects, s->count, &object, sizeof object);
        if (!grown) return false;
        s->objects = grown;
        ++s->count;
        int32_t cw = 0, ch = 0;
        GmLock<GmHandle> a(grown);
        for (int32_t i = 0; a && i < s->count; ++i) {
            // Widths and heights are both summed over the list, so objects of 100 x 50 and 80 x 40
            // give 180 x 90.
            cw += widthPx(a.get()[i]);
            ch += heightPx(a.get()[i]);
        }
        s->contentW = cw;
        s->contentH = ch;
    }
    setRanges(viewer);
    return true;
}

void ovwSetObject(HWND viewer, GmHandle object)
{
    if (!viewer || !IsWindow(viewer) || !ovwState(viewer)) {
        // With no viewer to receive it the object is freed, so the caller must not use it after
        // this call either way.
        obFreeTree(object);
        return;
    }
    bool owns = false;
    {
        GmLock<ObjViewerState> s(ovwState(viewer));
        owns = s && s->owns;
    }
    if (owns) freeObjects(viewer);
    if (object) {
        PageRect r;
        obGetRect(object, &r);
        obOffset(object, -r.left, -r.top);
        ovwAddObject(viewer, object);
    }
    InvalidateRect(viewer, nullptr, TRUE);
}

// A null result means nothing was locked and needs no ovwUnlock. Otherwise unlock while the window
// still exists, as ovwUnlock looks the handle up through it again.
ObjViewerState* ovwLock(HWND viewer)
{
    GmHandle h = ovwState(viewer);
    return h ? static_cast<ObjViewerState*>(gmLock(h)) : nullptr;
}

void ovwUnlock(HWND viewer) { gmUnlock(ovwState(viewer)); }

int ovwGetText(HWND viewer, char* out, int size)
{
    if (!out || size <= 0) return 0;
    out[0] = 0;
    GmHandle first = nullptr;
    {
        GmLock<ObjViewerState> s(viewer && IsWindow(viewer) ? ovwState(viewer) : nullptr);
        if (s && s->count > 0) {
            GmLock<GmHandle> a(s->objects);
            if (a) first = a.get()[0];
        }
    }
    if (!first || obGetType(first) != kObtText) return 0;
    GmHandle plain = txGetPlainText(first);
    {
        GmLock<char> p(plain);
        // The length is bounded by the block's size, so text without a closing zero is not read
        // past its end. Text longer than out is cut, and the result is the length after cutting.
        if (p) snprintf(out, static_cast<size_t>(size), "%.*s", static_cast<int>(strnlen(p.get(), gmSize(plain))), p.get());
    }
    gmFree(plain);
    return static_cast<int>(strlen(out));
}
