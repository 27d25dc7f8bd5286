// Window rectangles and placement on the desktop's work area.
#include "foundation/wnd.h"

namespace {
// Computes rectangles and moves windows to them. Aligning and centring go through alignWithin,
// which keeps the size, while fitting shifts a rectangle that sticks out of an area. The window
// functions read the current rectangle, adjust that copy and pass it to wndMoveToRect, which does
// the actual move.
bool inside(const RECT& a, const RECT& b)
{
    return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}

// Places r against ref by the alignment flags, keeping its size; the
// halving truncates towards zero.
void alignWithin(RECT* r, const RECT& ref, int16_t flags)
{
    LONG w = r->right - r->left, h = r->bottom - r->top;
    // Bit 0x100 takes part in the match, so 0x101 lands at the left edge just as 0 does. For a
    // reference from 0 to 1000 and a width of 300, flag 1 gives left 350 and flag 2 gives 700.
    switch (flags & 0x103) {
    case 1: r->left = (ref.left + ref.right - w) / 2; break;
    case 2: r->left = ref.right - w; break;
    default: r->left = ref.left; break;
    }
    switch (flags & 0x1C) {
    case 8: r->top = (ref.top + ref.bottom - h) / 2; break;
    case 16: r->top = ref.bottom - h; break;
    default: r->top = ref.top; break;
    }
    r->right = r->left + w;
    r->bottom = r->top + h;
}

void moveBy(RECT* r, LONG dx, LONG dy) { OffsetRect(r, dx, dy); }
}  // namespace

HINSTANCE wndGetInstance(HWND w)
{
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE));
}

void wndGetRectInParent(HWND parent, HWND w, RECT* out)
{
    RECT r;
    GetWindowRect(w, &r);
    // Only the corner is converted; the size is the same in both coordinate systems and is added
    // back below.
    POINT tl = {r.left, r.top};
    ScreenToClient(parent, &tl);
    out->left = tl.x;
    out->top = tl.y;
    out->right = tl.x + (r.right - r.left);
    out->bottom = tl.y + (r.bottom - r.top);
}

bool wndCursorOffset(HWND w, POINT* out)
{
    RECT r;
    GetWindowRect(w, &r);
    GetCursorPos(out);
    out->x -= r.left;
    out->y -= r.top;
    // The offset is written whatever the answer; an offset of exactly 0 on either axis already
    // answers false.
    return out->x > 0 && out->y > 0;
}

void wndGetDesktopRect(RECT* out) { GetWindowRect(GetDesktopWindow(), out); }

void wndGetWorkArea(RECT* out)
{
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, out, 0)) wndGetDesktopRect(out);
}

void rcCenterOnWorkArea(RECT* r)
{
    RECT area;
    wndGetWorkArea(&area);
    alignWithin(r, area, 1 | 8);
}

void wndCenterOnScreen(HWND w)
{
    RECT r;
    GetWindowRect(w, &r);
    rcCenterOnWorkArea(&r);
    wndMoveToRect(w, r, true);
}

void wndFitToArea(RECT* r, const RECT& area)
{
    if (inside(*r, area)) return;
    // Right and bottom come first so that left and top win when the rectangle is too large. In an
    // area from 0 to 800, a span of 100 to 1000 first moves to -110 to 790, then to 10 to 910.
    if (r->right > area.right) moveBy(r, area.right - 10 - r->right, 0);
    if (r->bottom > area.bottom) moveBy(r, 0, area.bottom - 10 - r->bottom);
    if (r->left < area.left) moveBy(r, area.left + 10 - r->left, 0);
    if (r->top < area.top) moveBy(r, 0, area.top + 10 - r->top);
}

void wndFitToWorkArea(RECT* r)
{
    RECT area;
    wndGetWorkArea(&area);
    wndFitToArea(r, area);
}

void wndFirstFrameRect(const RECT& area, RECT* out)
{
    if (!out) return;
    const LONG w = area.right - area.left, h = area.bottom - area.top;
    // A twentieth stays free on each side: an area of 1920 by 1080 has margins of 96 and 54,
    // leaving 1728 by 972.
    const LONG marginX = w / 20, marginY = h / 20;
    SetRect(out, area.left + marginX, area.top + marginY, area.right - marginX, area.bottom - marginY);
}

void wndAlignToWorkArea(HWND w, int16_t flags)
{
    RECT r, area;
    GetWindowRect(w, &r);
    wndGetWorkArea(&area);
    alignWithin(&r, area, flags);
    wndMoveToRect(w, r, true);
}

void wndAlignToWindow(HWND w, HWND other, int16_t flags)
{
    RECT r, ref;
    GetWindowRect(w, &r);
    GetWindowRect(other, &ref);
    alignWithin(&r, ref, flags);
    wndMoveToRect(w, r, true);
}

int wndMoveToRect(HWND w, const RECT& r, bool repaint)
{
    if (!w) return 0;
    return MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, repaint);
}

uint32_t wndSizeForClient(int32_t cx, int32_t cy, DWORD style, DWORD exStyle, bool hasMenu,
                          bool addHScroll, bool addVScroll)
{
    RECT r = {0, 0, cx, cy};
    AdjustWindowRectEx(&r, style, hasMenu, exStyle);
    LONG w = r.right - r.left, h = r.bottom - r.top;
    // AdjustWindowRectEx does not allow for scroll bars, so their thickness is added here.
    if (addVScroll) w += GetSystemMetrics(SM_CXVSCROLL);
    if (addHScroll) h += GetSystemMetrics(SM_CYHSCROLL);
    // Width goes in the low word and height in the high one: 800 by 600 packs to 0x02580320.
    return (static_cast<uint32_t>(w) & 0xFFFF) | (static_cast<uint32_t>(h) << 16);
}

void fntGetMetrics(HDC dc, HFONT font, int32_t* avgWidth, int32_t* height, int32_t* extLeading,
                   int32_t* lineHeight, int32_t* ascent)
{
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    *avgWidth = tm.tmAveCharWidth;
    *height = tm.tmHeight;
    *extLeading = tm.tmExternalLeading;
    *lineHeight = tm.tmHeight + tm.tmExternalLeading;
    *ascent = tm.tmAscent;
}
