// The first window long of a window: the frame keeps its default font there,
// most other classes their data block.
#include "foundation/wnd.h"

LONG_PTR wndGetData(HWND w)
{
    if (!w || !IsWindow(w)) return 0;
    if (GetClassLongA(w, GCL_CBWNDEXTRA) < static_cast<LONG>(sizeof(LONG))) return 0;
    return GetWindowLongA(w, 0);
}
