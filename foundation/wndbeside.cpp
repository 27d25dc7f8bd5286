// Placing a window beside another and repainting a window's children.
#include "foundation/wnd.h"
#include "foundation/geo.h"

// Places a rectangle beside a window and repaints a window's children. The placement first widens
// the window's rectangle by the moved one's size on the side the flags pick, stopping at the work
// area, and then lets rcAlignWithin align inside it. Flags 17 leave the width alone and extend the
// bottom.
RECT* wndPlaceBeside(HWND w, RECT* r, int16_t flags)
{
    if (!r) return r;
    const int32_t width = r->right - r->left, height = r->bottom - r->top;
    RECT wr = {0, 0, 0, 0};
    if (w) GetWindowRect(w, &wr);
    RECT area;
    wndGetWorkArea(&area);
    switch (flags & 0x103) {
    case 1: break;
    case 2: wr.right = wr.right + width > area.right ? area.right : wr.right + width; break;
    default: wr.left = wr.left - width < area.left ? area.left : wr.left - width; break;
    }
    switch (flags & 0x1C) {
    case 8: break;
    case 16: wr.bottom = wr.bottom + height > area.bottom ? area.bottom : wr.bottom + height; break;
    default: wr.top = wr.top - height < area.top ? area.top : wr.top - height; break;
    }
    PageRect moved = {r->left, r->top, r->right, r->bottom};
    const PageRect ref = {wr.left, wr.top, wr.right, wr.bottom};
    rcAlignWithin(&moved, &ref, flags);
    *r = RECT{moved.left, moved.top, moved.right, moved.bottom};
    return r;
}

namespace {
// EnumChildWindows also reaches nested children, and the TRUE answer keeps it going past the
// skipped button lists.
BOOL CALLBACK invalidateChild(HWND child, LPARAM)
{
    if (!wndIsClass(child, "qz_btnlist", nullptr)) InvalidateRect(child, nullptr, TRUE);
    return TRUE;
}
}  // namespace

void wndInvalidateChildren(HWND w)
{
    if (w) EnumChildWindows(w, invalidateChild, 0);
}
