// Transparent blitting: the platform's TransparentBlt (msimg32, linked with
// the program) or a masked copy that needs nothing beyond BitBlt.
#include "foundation/bmp.h"

namespace {
// The design program turns TransparentBlt on at start-up; the runtime
// never does, and draws transparent pictures with masks.
HMODULE g_msimg = nullptr;
bool g_msimgLoaded = false;

// The mapping values replaced by the identity mapping; one set, so each
// switch on is followed by its switch off before the next.
struct SavedMapping {
    POINT viewportOrg, windowOrg;
    SIZE viewportExt, windowExt;
};
SavedMapping g_saved = {};

// A memory context compatible with another, deleted with its selection
// put back.
class MemoryDC {
public:
    explicit MemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ~MemoryDC()
    {
        if (old_) SelectObject(dc_, old_);
        if (dc_) DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    void select(HGDIOBJ obj)
    {
        HGDIOBJ prev = SelectObject(dc_, obj);
        if (!old_) old_ = prev;
    }
    HDC get() const { return dc_; }
private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};
}  // namespace

void bmpInitTransparent(bool use)
{
    if (!use || g_msimgLoaded) return;
    // Linked with the program, so already mapped: this looks nothing up on
    // the search path.
    g_msimg = GetModuleHandleA("msimg32.dll");
    g_msimgLoaded = true;
}

void bmpExitTransparent()
{
    g_msimg = nullptr;
    g_msimgLoaded = false;
}

bool bmpHasTransparentBlt() { return g_msimg != nullptr; }

int bmpTransparentBlt(HDC d, int x, int y, int w, int h, HDC s, int sx, int sy, int sw, int sh,
                      COLORREF transparent)
{
    if (w < 1 || sw < 1 || h < 1 || sh < 1) return 0;
    return TransparentBlt(d, x, y, w, h, s, sx, sy, sw, sh, transparent) ? 1 : 0;
}

HBITMAP bmpMakeMask(HDC dc, HBITMAP bitmap, COLORREF transparent)
{
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return nullptr;
    HBITMAP mask = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
    if (!mask) return nullptr;
    MemoryDC a(dc), m(dc);
    a.select(bitmap);
    m.select(mask);
    // Colour to monochrome: pixels of the background colour become 1.
    COLORREF oldBk = SetBkColor(a.get(), transparent);
    BitBlt(m.get(), 0, 0, bm.bmWidth, bm.bmHeight, a.get(), 0, 0, SRCCOPY);
    // Monochrome to colour: 1 becomes the background colour (black) and 0
    // the text colour (white), so AND blackens the transparent pixels.
    COLORREF oldText = SetTextColor(a.get(), RGB(255, 255, 255));
    SetBkColor(a.get(), RGB(0, 0, 0));
    BitBlt(a.get(), 0, 0, bm.bmWidth, bm.bmHeight, m.get(), 0, 0, SRCAND);
    SetTextColor(a.get(), oldText);
    SetBkColor(a.get(), oldBk);
    return mask;
}

int bmpMaskedStretch(HDC d, HBITMAP bitmap, int x, int y, int w, int h, int sx, int sy, int sw,
                     int sh, COLORREF transparent)
{
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return 0;
    bmpDestToDevice(d, &x, &y, &w, &h);
    bmpSetIdentityMapping(d, true);
    if (sw == 0 || sh == 0) {
        sw = bm.bmWidth;
        sh = bm.bmHeight;
    }
    HBITMAP mask = bmpMakeMask(d, bitmap, transparent);
    if (mask) {
        MemoryDC m(d);
        m.select(mask);
        StretchBlt(d, x, y, w, h, m.get(), sx, sy, sw, sh, SRCAND);
        m.select(bitmap);
        StretchBlt(d, x, y, w, h, m.get(), sx, sy, sw, sh, SRCPAINT);
    }
    if (mask) DeleteObject(mask);
    bmpSetIdentityMapping(d, false);
    return 1;
}

int bmpDrawMaskedAt(HDC dc, HBITMAP bitmap, COLORREF transparent)
{
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return 0;
    HBITMAP mask = bmpMakeMask(dc, bitmap, transparent);
    if (!mask) return 0;
    {
        MemoryDC m(dc);
        m.select(mask);
        BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, m.get(), 0, 0, SRCAND);
        m.select(bitmap);
        BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, m.get(), 0, 0, SRCPAINT);
    }
    DeleteObject(mask);
    return 1;
}

void bmpSetIdentityMapping(HDC dc, bool on)
{
    if (on) {
        SetViewportOrgEx(dc, 0, 0, &g_saved.viewportOrg);
        SetViewportExtEx(dc, 1, 1, &g_saved.viewportExt);
        SetWindowOrgEx(dc, 0, 0, &g_saved.windowOrg);
        SetWindowExtEx(dc, 1, 1, &g_saved.windowExt);
    } else {
        SetWindowExtEx(dc, g_saved.windowExt.cx, g_saved.windowExt.cy, nullptr);
        SetViewportExtEx(dc, g_saved.viewportExt.cx, g_saved.viewportExt.cy, nullptr);
        SetWindowOrgEx(dc, g_saved.windowOrg.x, g_saved.windowOrg.y, nullptr);
        SetViewportOrgEx(dc, g_saved.viewportOrg.x, g_saved.viewportOrg.y, nullptr);
    }
}

void bmpDestToDevice(HDC dc, int* x, int* y, int* w, int* h)
{
    POINT p[3] = {{*x, *y}, {0, 0}, {*w, *h}};
    LPtoDP(dc, p, 3);
    *x = p[0].x;
    *y = p[0].y;
    *w = p[2].x - p[1].x;
    *h = p[2].y - p[1].y;
}
