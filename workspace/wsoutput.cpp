// The page view's data output window (close notice 942), made on first use.
#include <windows.h>
#include "foundation/dw.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

HWND wsOpenOutputWnd(HWND view, const char* caption, HFONT font, HWND owner)
{
    if (!wsGetState(view)) return nullptr;
    if (HWND w = wsGetOutputWnd(view)) return w;
    // The window is made before the state is locked: creating it runs messages.
    HWND w = dwCreate(owner ? owner : view, caption, nullptr, kWsCmdOutputClosed, font, true, true);
    if (w) wsSetToolWnd(view, w);
    return w;
}

HWND wsGetOutputWnd(HWND view)
{
    WsLock s(wsGetState(view));
    if (!s) return nullptr;
    // A window closed by the user is forgotten.
    if (s->outputWnd && !IsWindow(s->outputWnd)) s->outputWnd = nullptr;
    return s->outputWnd;
}

void wsSetToolWnd(HWND view, HWND window)
{
    WsLock s(wsGetState(view));
    if (s) s->outputWnd = window;
}
