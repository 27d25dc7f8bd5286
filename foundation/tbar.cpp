// The runtime's common-control tool bar.
#include "foundation/tbar.h"
#include <cstdarg>
#include <cstring>

// Creates a flat tool bar, answers its tip requests from a table, and enables or hides its buttons
// by sending it messages. The command id ties these together: it stands in the button records, in
// the tip rows and in the argument lists. The bar is created hidden, so that sizing and the flat
// style are done before it is shown.
HWND tbarCreate(HWND parent, int id, const TBBUTTON* buttons, int count, const char* bitmapName)
{
    if (!parent) return nullptr;
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    HBITMAP faces = bitmapName ? static_cast<HBITMAP>(LoadImageA(inst, bitmapName, IMAGE_BITMAP, 0, 0,
                                                                 LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT))
                               : nullptr;
    // The tool bar copies the images; the bitmap stays ours.
    HWND bar = CreateToolbarEx(parent, WS_CHILD | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS, static_cast<UINT>(id), 4,
                               nullptr, reinterpret_cast<UINT_PTR>(faces), buttons, count, 18, 18, 18, 18,
                               sizeof(TBBUTTON));
    if (faces) DeleteObject(faces);
    if (!bar) return nullptr;
    SendMessageA(bar, TB_AUTOSIZE, 0, 0);
    SetWindowLongA(bar, GWL_STYLE, GetWindowLongA(bar, GWL_STYLE) | TBSTYLE_FLAT);
    ShowWindow(bar, SW_SHOW);
    return bar;
}

int tbarTipText(NMHDR* notification, const TbarTip* tips, int rows)
{
    // The code must be checked before the cast, since only this notification carries the tip
    // fields.
    if (!notification || notification->code != TTN_NEEDTEXTA) return 0;
    TOOLTIPTEXTA* t = reinterpret_cast<TOOLTIPTEXTA*>(notification);
    t->szText[0] = 0;
    for (int i = 0; tips && i < rows; ++i) {
        if (static_cast<UINT_PTR>(tips[i].command) != notification->idFrom) continue;
        // A tip may fill all 24 chars without a NUL. The length is bounded here and the NUL added
        // below; szText has 80 chars, so it fits.
        size_t n = strnlen(tips[i].tip, sizeof tips[i].tip);
        memcpy(t->szText, tips[i].tip, n);
        t->szText[n] = 0;
        return 1;
    }
    return 0;
}

void tbarEnableBtn(HWND bar, int command, bool enable)
{
    if (bar) SendMessageA(bar, TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(enable ? TRUE : FALSE, 0));
}

void tbarEnableBtns(HWND bar, bool enable, ...)
{
    va_list ap;
    va_start(ap, enable);
    // Each id must be passed as an int. Without the closing -1 the loop would read past the
    // arguments.
    for (int id = va_arg(ap, int); id != -1; id = va_arg(ap, int)) tbarEnableBtn(bar, id, enable);
    va_end(ap);
}

void tbarEnableAll(HWND bar, bool enable)
{
    if (!bar) return;
    int n = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    // Buttons are fetched by position, but enabling goes by command id, so each record is read
    // first.
    for (int i = 0; i < n; ++i) {
        TBBUTTON b = {};
        if (SendMessageA(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b)))
            tbarEnableBtn(bar, b.idCommand, enable);
    }
}

void tbarShowBtns(HWND bar, bool show, ...)
{
    va_list ap;
    va_start(ap, show);
    // The message hides rather than shows, so the flag is turned round. A null bar still walks the
    // list but sends nothing.
    for (int id = va_arg(ap, int); id != -1; id = va_arg(ap, int))
        if (bar) SendMessageA(bar, TB_HIDEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(show ? FALSE : TRUE, 0));
    va_end(ap);
}
