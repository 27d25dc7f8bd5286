// Saved pixels and the hover label.
#include "foundation/hovtip.h"
#include <cstring>

namespace {
// Captures the pixels under a hover label, draws the label over them and later copies them back.
// hovTipShow works out the rectangle with hovTipLayout, saves that area through offCaptureRect and
// then paints; hovTipHide hands the saved bitmap to offRestore and deletes it. The saved bitmap
// doubles as the flag that a label is up, so show refuses while it is set and hide does nothing
// without it. The two small context classes release their handles on every return path.
HBITMAP g_underTip = nullptr;
// Where the label was really drawn, after any move to fit the device; hovTipHide needs its left
// and top to put the pixels back in the right place.
RECT g_label = {0, 0, 0, 0};

// The window's context, or the screen's for none, released on every exit.
class WindowDC {
public:
    explicit WindowDC(HWND w) : w_(w), dc_(GetDC(w)) {}
    ~WindowDC() { if (dc_) ReleaseDC(w_, dc_); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }
private:
    HWND w_;
    HDC dc_;
};

// A memory context that puts its first object back before it is deleted, so a bitmap selected into
// it is free again for DeleteObject or another context.
class TipMemoryDC {
public:
    explicit TipMemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ~TipMemoryDC()
    {
        if (old_) SelectObject(dc_, old_);
        if (dc_) DeleteDC(dc_);
    }
    TipMemoryDC(const TipMemoryDC&) = delete;
    TipMemoryDC& operator=(const TipMemoryDC&) = delete;
    bool select(HGDIOBJ o)
    {
        if (!dc_) return false;
        HGDIOBJ prev = SelectObject(dc_, o);
        if (!prev || prev == HGDI_ERROR) return false;
        // Only the first object replaced is remembered: that is the context's own, and later
        // selections would replace merely what the caller put in.
        if (!old_) old_ = prev;
        return true;
    }
    HDC get() const { return dc_; }
private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};
}  // namespace

HBITMAP offCaptureRect(HDC dc, const RECT* r)
{
    if (!dc || !r) return nullptr;
    int w = r->right - r->left, h = r->bottom - r->top;
    if (w <= 0 || h <= 0) return nullptr;
    HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
    if (!bmp) return nullptr;
    TipMemoryDC mem(dc);
    if (!mem.select(bmp)) {
        DeleteObject(bmp);
        return nullptr;
    }
    BitBlt(mem.get(), 0, 0, w, h, dc, r->left, r->top, SRCCOPY);
    // offRestore has no other source for the size: GDI leaves the dimension at 0 by 0 until it is
    // set, and offRestore refuses such a bitmap.
    SetBitmapDimensionEx(bmp, w, h, nullptr);
    return bmp;
}

HBITMAP offCaptureWindowRect(HWND window, const RECT* r)
{
    WindowDC dc(window);
    return offCaptureRect(dc.get(), r);
}

BOOL offRestore(HWND window, int32_t x, int32_t y, HBITMAP bitmap)
{
    if (!bitmap) return FALSE;
    SIZE size = {0, 0};
    if (!GetBitmapDimensionEx(bitmap, &size) || size.cx <= 0 || size.cy <= 0) return FALSE;
    WindowDC dc(window);
    if (!dc.get()) return FALSE;
    TipMemoryDC mem(dc.get());
    if (!mem.select(bitmap)) return FALSE;
    return BitBlt(dc.get(), x, y, size.cx, size.cy, mem.get(), 0, 0, SRCCOPY);
}

// The average character width a pads the text: a on the left and right, half of it above. With a =
// 6 and text of 50 by 16 at (10, 20) the rectangle is 10, 20, 72, 42 and the text origin (16, 23).
uint32_t hovTipLayout(HDC dc, int32_t x, int32_t y, const char* text, HFONT font, RECT* out)
{
    if (!dc || !out) return 0;
    if (!text) text = "";
    if (font) SelectObject(dc, font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    int32_t a = tm.tmAveCharWidth;
    SIZE ext = {0, 0};
    GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &ext);
    RECT r = {x, y, x + ext.cx + 2 * a, y + ext.cy + a};
    int32_t width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    // On a device 800 wide, a right edge of 820 gives dx = -24 and ends at 796; a left edge of -10
    // gives dx = 14 and ends at 4. When both edges stick out, the right or bottom correction
    // replaces the other.
    int32_t dx = 0, dy = 0;
    if (r.left < 0) dx = 4 - r.left;
    if (r.right > width) dx = width - r.right - 4;
    if (r.top < 0) dy = 4 - r.top;
    if (r.bottom > height) dy = height - r.bottom - 4;
    OffsetRect(&r, dx, dy);
    *out = r;
    // The casts to 16 bits keep a negative x from spilling its sign into the y half; hovTipShow
    // casts each half back to int16_t to recover the sign.
    uint32_t ox = static_cast<uint16_t>(r.left + a), oy = static_cast<uint16_t>(r.top + a / 2);
    return ox | (oy << 16);
}

int hovTipShow(HWND window, int32_t x, int32_t y, const char* text, HFONT font,
               COLORREF textColour, COLORREF background)
{
    if (g_underTip) return 0;
    if (!text) text = "";
    WindowDC dc(window);
    if (!dc.get()) return 0;
    // Has to be read before hovTipLayout, which selects the label font and does not put the old
    // one back.
    HGDIOBJ oldFont = GetCurrentObject(dc.get(), OBJ_FONT);
    uint32_t origin = hovTipLayout(dc.get(), x, y, text, font, &g_label);
    // The pixels must be copied before Rectangle paints over them.
    g_underTip = offCaptureRect(dc.get(), &g_label);
    HBRUSH brush = CreateSolidBrush(background);
    HGDIOBJ oldBrush = brush ? SelectObject(dc.get(), brush) : nullptr;
    Rectangle(dc.get(), g_label.left, g_label.top, g_label.right, g_label.bottom);
    int oldMode = SetBkMode(dc.get(), TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc.get(), textColour);
    TextOutA(dc.get(), static_cast<int16_t>(origin & 0xFFFF), static_cast<int16_t>(origin >> 16),
             text, static_cast<int>(strlen(text)));
    // A window's context may be a class or own context that outlives this
    // call: leave it as it was found.
    SetTextColor(dc.get(), oldColour);
    SetBkMode(dc.get(), oldMode);
    // The brush has to leave the context before it is deleted.
    if (oldBrush) SelectObject(dc.get(), oldBrush);
    if (brush) DeleteObject(brush);
    SelectObject(dc.get(), oldFont);
    return 1;
}

int hovTipShowBlack(HWND window, int32_t x, int32_t y, const char* text, HFONT font,
                    COLORREF background)
{
    return hovTipShow(window, x, y, text, font, 0x000000, background);
}

int hovTipHide(HWND window)
{
    if (!g_underTip) return 0;
    offRestore(window, g_label.left, g_label.top, g_underTip);
    int result = DeleteObject(g_underTip);
    g_underTip = nullptr;
    SetRectEmpty(&g_label);
    return result;
}
