// The full-size picture viewer window. The file is read again at every
// paint, so the window holds nothing of the picture but its size.
#include "graphics/imgviewer.h"
#include <cstring>
#include "foundation/flfile.h"
#include "foundation/geo.h"
#include "foundation/wnd.h"
#include "graphics/imglayer.h"

// Opens a popup on a picture file and paints the part the scroll positions select. ivwOpen
// measures the picture, sizes the window, then attaches a heap state block to window long 0; the
// message handlers fetch that block through stateOf and do nothing when it is absent. Scrolling
// changes the positions in the block and shifts the pixels on screen, and the next paint fills the
// uncovered strip from the file. The class must be registered before ivwOpen can succeed, and
// WM_DESTROY releases the path and the block.
const char kIvwClass[] = "qzimgfctrl";

namespace {
const DWORD kStyle = WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME;
const DWORD kExStyle = WS_EX_CLIENTEDGE;
const int32_t kLineStep = 16;

GmHandle stateOf(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, 0)); }

// The path of a name block, checked to end inside the block.
bool pathOf(GmHandle name, char* out)
{
    GmLock<char> p(name);
    // The search for the NUL stops at the block's size, so an unterminated block is refused
    // instead of read past its end. An empty path is refused too, and out is written only on
    // success.
    const uint32_t n = gmSize(name);
    if (!p || !n) return false;
    const char* end = static_cast<const char*>(memchr(p.get(), 0, n));
    if (!end || end == p.get() || static_cast<size_t>(end - p.get()) >= kImgMaxPath) return false;
    memcpy(out, p.get(), static_cast<size_t>(end - p.get()) + 1);
    return true;
}

// The window rectangle for a client of cx by cy with the bars, centred in
// the work area and kept inside it.
RECT placeWindow(const RECT& work, int32_t cx, int32_t cy, DWORD style)
{
    RECT r = {0, 0, cx, cy};
    AdjustWindowRectEx(&r, style, FALSE, kExStyle);
    PageRect pr = {r.left, r.top, r.right, r.bottom};
    PageRect area = {work.left, work.top, work.right, work.bottom};
    rcAlignWithin(&pr, &area, 9);
    // Moves the window right without changing its width, then the cut below trims it. With a work
    // area 0 to 1000 and a window from -8 to 1008, it becomes 0 to 1016 and then 0 to 1000.
    if (pr.left < 0) {
        pr.right -= pr.left;
        pr.left = 0;
    }
    if (pr.top < 0) {
        pr.bottom -= pr.top;
        pr.top = 0;
    }
    if (pr.right > area.right) pr.right = area.right;
    if (pr.bottom > area.bottom) pr.bottom = area.bottom;
    RECT out = {pr.left, pr.top, pr.right, pr.bottom};
    return out;
}

// Each bar the window has ranges over the picture less the client; a window
// without a bar gets none.
void setRanges(HWND w, DWORD style, int32_t width, int32_t height)
{
    RECT client;
    // The client is measured after creation, so bars and trimmed edges are already taken off. A
    // picture 3000 wide in a client 1900 wide gives 0 to 1100, where 1100 shows the last column.
    GetClientRect(w, &client);
    if (style & WS_HSCROLL) SetScrollRange(w, SB_HORZ, 0, width - client.right > 0 ? width - client.right : 0, FALSE);
    if (style & WS_VSCROLL)
        SetScrollRange(w, SB_VERT, 0, height - client.bottom > 0 ? height - client.bottom : 0, FALSE);
}

void ivwOnPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    GmHandle st = stateOf(w);
    char path[kImgMaxPath];
    int32_t x = 0, y = 0;
    bool have = false;
    {
        // The positions and the path are copied out so that the lock is released before the file
        // is read and drawn.
        GmLock<ImgViewState> s(st);
        if (s) {
            x = s->hPos;
            y = s->vPos;
            have = pathOf(s->name, path);
        }
    }
    RECT client;
    GetClientRect(w, &client);
    // A file gone since opening leaves the background.
    if (have) imgPaintFilePart(dc, path, x, y, client.right, client.bottom, 0, 0, SRCCOPY, false);
    EndPaint(w, &ps);
}

void ivwOnScroll(HWND w, int bar, WPARAM wp)
{
    GmLock<ImgViewState> s(stateOf(w));
    if (!s) return;
    RECT client;
    GetClientRect(w, &client);
    const int32_t extent = bar == SB_HORZ ? client.right : client.bottom;
    // A page keeps one pixel line of the old view: a client 600 high moves by 599. An extent of 0
    // stays 0 instead of becoming -1.
    const int32_t page = extent - 1 < 0 ? extent : extent - 1;
    int minimum = 0, maximum = 0;
    GetScrollRange(w, bar, &minimum, &maximum);
    int32_t& pos = bar == SB_HORZ ? s->hPos : s->vPos;
    const int32_t step = sbScrollDelta(wp, nullptr, minimum, maximum, pos, kLineStep, page);
    if (!step) return;
    // pos refers into the locked block, so the lock must last to the end of the method. The
    // contents move against the scroll direction, hence the negated step.
    pos += step;
    if (bar == SB_HORZ) ScrollWindow(w, -step, 0, nullptr, nullptr);
    else ScrollWindow(w, 0, -step, nullptr, nullptr);
    SetScrollPos(w, bar, pos, TRUE);
}

void ivwOnCloseKey(HWND w)
{
    bool close = false;
    {
        GmLock<ImgViewState> s(stateOf(w));
        close = s && (s->flags & kIvwCloseOnKey);
    }
    // Posted, so the window is destroyed from a later message and not inside this handler.
    if (close) PostMessageA(w, WM_CLOSE, 0, 0);
}

void ivwOnDestroy(HWND w)
{
    GmHandle st = stateOf(w);
    // Cleared first, so that messages arriving during the rest of the destruction find no state
    // instead of a freed block.
    SetWindowLongPtrA(w, 0, 0);
    {
        GmLock<ImgViewState> s(st);
        if (s) {
            gmFree(s->name);
            s->name = nullptr;
        }
    }
    gmFree(st);
}
}  // namespace

LRESULT CALLBACK ivwWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: ivwOnPaint(w); return 0;
    case WM_HSCROLL: ivwOnScroll(w, SB_HORZ, wp); return 0;
    case WM_VSCROLL: ivwOnScroll(w, SB_VERT, wp); return 0;
    case WM_LBUTTONDBLCLK: ivwOnCloseKey(w); return 0;
    case WM_KEYUP:
        if (wp == VK_SPACE || wp == VK_ESCAPE) ivwOnCloseKey(w);
        return 0;
    case WM_DESTROY: ivwOnDestroy(w); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}

bool ivwRegisterClass(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    // Without this style Windows sends no WM_LBUTTONDBLCLK, and the double-click would not close
    // the viewer.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ivwWndProc;
    wc.cbWndExtra = 4;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kIvwClass;
    return RegisterClassA(&wc) != 0;
}

HWND ivwOpen(HWND owner, GmHandle name)
{
    char path[kImgMaxPath];
    if (!name || !pathOf(name, path) || !flExists(path)) return nullptr;
    int32_t width = 0, height = 0;
    if (!imgGetFileSize(owner, path, &width, &height) || width <= 0 || height <= 0) return nullptr;
    RECT work;
    wndGetWorkArea(&work);
    const int32_t workW = work.right - work.left, workH = work.bottom - work.top;
    DWORD style = kStyle;
    int32_t cx = width, cy = height;
    if (width > workW) {
        style |= WS_HSCROLL;
        cx = workW;
    }
    if (height > workH) {
        style |= WS_VSCROLL;
        cy = workH;
    }
    // A bar takes its room beside the picture, not out of it, so that a
    // picture scrolled one way is seen whole the other way.
    if ((style & WS_HSCROLL) && !(style & WS_VSCROLL)) cy += GetSystemMetrics(SM_CYHSCROLL);
    // AdjustWindowRectEx ignores the bar styles, so their room is added here. A picture 800 wide
    // and too tall, with a bar 17 wide, gets a client of 817. With both bars the two sides already
    // fill the work area and nothing is added.
    if ((style & WS_VSCROLL) && !(style & WS_HSCROLL)) cx += GetSystemMetrics(SM_CXVSCROLL);
    const RECT r = placeWindow(work, cx, cy, style);
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    WNDCLASSA known;
    // The class may be registered under the program's module and not the owner's, as when the
    // owner belongs to a DLL.
    if (!inst || !GetClassInfoA(inst, kIvwClass, &known)) inst = GetModuleHandleA(nullptr);
    HWND w = CreateWindowExA(kExStyle, kIvwClass, path, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             owner, nullptr, inst, nullptr);
    if (!w) return nullptr;
    GmHandle st = gmReAlloc(nullptr, sizeof(ImgViewState));
    if (!st) {
        // Window long 0 is still 0 here, so ivwOnDestroy finds no path to free and the name
        // remains the caller's.
        DestroyWindow(w);
        return nullptr;
    }
    {
        GmLock<ImgViewState> s(st);
        // Ownership of the name passes here; no failure return follows, so a null result never
        // means a block already taken.
        s->name = name;
        s->width = width;
        s->height = height;
        s->created = 1;
        s->flags = kIvwCloseOnKey;
        s->hPos = 0;
        s->vPos = 0;
    }
    // The state must be attached before the window is shown: UpdateWindow paints at once, and
    // without state that paint would draw no picture.
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(st));
    setRanges(w, style, width, height);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}
