// Status text windows.
#include "foundation/stx.h"
#include "foundation/gm.h"

// Provides a window class that draws a single line of text and keeps its state in the window's
// extra bytes. stxRegister has to run before stxCreate can make a window. stxCreate fills the
// font, notify and alignment slots; stxSetText swaps the text block and invalidates, and the paint
// handler then reads all but the notify slot to draw.
const char kStxClass[] = "stxwin";

namespace {
// Three 4-byte slots end at 12 and the 2-byte alignment word takes the last two bytes. A further
// slot needs a larger count.
const int kStxExtra = 14;

GmHandle textOf(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongA(w, kStxSlotText)); }

void freeText(HWND w)
{
    gmFree(textOf(w));
    // The slot must be cleared, because a close followed by a destroy comes here twice and would
    // free the block again.
    SetWindowLongA(w, kStxSlotText, 0);
}

void stxOnPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    GmHandle h = textOf(w);
    if (dc && h) {
        GmLock<char> text(h);
        if (text) {
            RECT r;
            GetClientRect(w, &r);
            HFONT font = reinterpret_cast<HFONT>(GetWindowLongA(w, kStxSlotFont));
            HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
            int mode = SetBkMode(dc, TRANSPARENT);
            int16_t align = static_cast<int16_t>(GetWindowWord(w, kStxSlotAlign));
            DrawTextA(dc, text.get(), -1, &r, stxDrawFormat(align));
            SetBkMode(dc, mode);
            if (old) SelectObject(dc, old);
        }
    }
    // Runs even without text: the update region stays invalid until BeginPaint and EndPaint have
    // run, and WM_PAINT would keep coming.
    EndPaint(w, &ps);
}

void stxOnRightUp(HWND w, WPARAM wp, LPARAM lp)
{
    StxNotifyFn notify = reinterpret_cast<StxNotifyFn>(GetWindowLongA(w, kStxSlotNotify));
    if (notify) notify(w, wp, lp);
}

LRESULT CALLBACK stxWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: stxOnPaint(w); return 0;
    // Not passed to DefWindowProcA, which would destroy the window.
    case WM_CLOSE:
        freeText(w);
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    case WM_DESTROY: freeText(w); return 0;
    case WM_RBUTTONUP: stxOnRightUp(w, wp, lp); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}
}  // namespace

UINT stxDrawFormat(int16_t align)
{
    UINT f = DT_SINGLELINE;
    // An alignment of 9 gives 1 and 8, so centred both ways. With bit 0x100 set, h equals neither
    // 1 nor 2 and the text stays left.
    int h = align & 0x103, v = align & 0x1C;
    if (h == 1) f |= DT_CENTER;
    else if (h == 2) f |= DT_RIGHT;
    if (v == 8) f |= DT_VCENTER;
    else if (v == 16) f |= DT_BOTTOM;
    return f;
}

ATOM stxRegister(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = stxWndProc;
    wc.cbWndExtra = kStxExtra;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The class takes a system colour as its colour index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(5));
    wc.lpszClassName = kStxClass;
    return RegisterClassA(&wc);
}

HWND stxCreate(HWND parent, DWORD style, const RECT* r, StxNotifyFn notify, HFONT font,
               int16_t align)
{
    if (!r) return nullptr;
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    HWND w = CreateWindowExA(WS_EX_STATICEDGE, kStxClass, "", style, r->left, r->top,
                             r->right - r->left, r->bottom - r->top, parent, nullptr, inst, nullptr);
    if (!w) return nullptr;
    // The slots are filled before the window is shown, so the first paint already finds font and
    // alignment.
    SetWindowLongA(w, kStxSlotFont, static_cast<LONG>(reinterpret_cast<intptr_t>(font)));
    SetWindowLongA(w, kStxSlotNotify, static_cast<LONG>(reinterpret_cast<intptr_t>(notify)));
    SetWindowWord(w, kStxSlotAlign, static_cast<WORD>(align));
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}

void stxSetText(HWND window, const char* text)
{
    if (!IsWindow(window)) return;
    // The old block goes before the new text is copied, so text must not point into it.
    freeText(window);
    GmHandle h = (text && *text) ? gmFromStr(text) : nullptr;
    SetWindowLongA(window, kStxSlotText, static_cast<LONG>(reinterpret_cast<intptr_t>(h)));
    InvalidateRect(window, nullptr, TRUE);
}
