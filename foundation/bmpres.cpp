// Bitmaps and bitmap resources: aligned in a box, with the black-menu
// variants, in the disabled look, and their page sizes; the raster
// operations of stored pictures.
#include "foundation/bmp.h"
#include "foundation/wnd.h"
#include "foundation/geo.h"
#include "foundation/map.h"

namespace {
// Where and how large bmpDrawAligned draws.
void alignedBox(HBITMAP bitmap, int* x, int* y, int bw, int bh, int16_t flags, int* w, int* h)
{
    int32_t bmw = 0, bmh = 0;
    bmpGetSize(bitmap, &bmw, &bmh);
    *w = bmw;
    *h = bmh;
    // With no box to align in, the position stays as given and the bitmap keeps its own size.
    if (!bw || !bh) return;
    // Only the exact values 1 (centre) and 2 (right) move the picture; other combinations under
    // the mask stay left. A width of 40 in a box of 100 shifts by 30 or 60, and a bitmap wider
    // than the box gets a negative shift.
    switch (flags & 0x103) {
    case 1: *x += (bw - bmw) / 2; break;
    case 2: *x += bw - bmw; break;
    default: break;
    }
    // The vertical choice works alike, with 8 for the middle and 16 for the bottom.
    switch (flags & 0x1C) {
    case 8: *y += (bh - bmh) / 2; break;
    case 16: *y += bh - bmh; break;
    default: break;
    }
    // The flags are signed, so 0xC000 widens to 0xFFFFC000 and must be masked before comparing.
    // This value has no alignment bits, so the stretched picture starts at the given corner.
    if ((flags & 0xFFFF) == 0xC000) {
        *w = bw;
        *h = bh;
    }
}

bool hasBlackMenuVariant(const char* name)
{
    static const char* const kNames[] = {"edit", "line", "hv", "polyhv", "polyl", "bez2",
                                         "curve", "arc", "lineadv", "text", "tx3d"};
    // A numeric resource id is not a pointer to text, and comparing it as a string would read from
    // a bad address.
    if (IS_INTRESOURCE(name)) return false;
    for (const char* n : kNames)
        if (lstrcmpiA(name, n) == 0) return true;
    return false;
}

// Resources come from the window's module, or the program's without one.
HINSTANCE instanceOf(HWND w)
{
    HINSTANCE inst = w ? wndGetInstance(w) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

HBITMAP loadBitmap(HINSTANCE inst, const char* name, UINT flags)
{
    return static_cast<HBITMAP>(LoadImageA(inst, name, IMAGE_BITMAP, 0, 0, flags));
}
}  // namespace

int bmpDrawAligned(HDC dc, HBITMAP bitmap, int x, int y, int bw, int bh, int16_t flags, DWORD rop)
{
    int32_t bmw = 0, bmh = 0;
    if (!bmpGetSize(bitmap, &bmw, &bmh)) return 1;
    int w, h;
    alignedBox(bitmap, &x, &y, bw, bh, flags, &w, &h);
    HDC mem = CreateCompatibleDC(dc);
    // A bitmap can be selected into only one memory context at a time; the old object is put back
    // below, so that the caller can delete the bitmap afterwards.
    HGDIOBJ old = SelectObject(mem, bitmap);
    StretchBlt(dc, x, y, w, h, mem, 0, 0, bmw, bmh, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
    return 1;
}

int bmpDrawAlignedTransparent(HDC dc, HBITMAP bitmap, int x, int y, int bw, int bh,
                              int16_t flags, COLORREF transparent)
{
    int32_t bmw = 0, bmh = 0;
    if (!bmpGetSize(bitmap, &bmw, &bmh)) return 0;
    int w, h;
    alignedBox(bitmap, &x, &y, bw, bh, flags, &w, &h);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // The scaling comes from alignedBox, as in bmpDrawAligned, but here the blit's result is
    // passed on.
    int ok = bmpTransparentBlt(dc, x, y, w, h, mem, 0, 0, bmw, bmh, transparent);
    SelectObject(mem, old);
    DeleteDC(mem);
    return ok;
}

bool bmpDrawResource(HWND w, HDC dc, const char* name, int x, int y, int bw, int bh,
                     int16_t flags, DWORD rop)
{
    HBITMAP bitmap = LoadBitmapA(instanceOf(w), name);
    if (!bitmap) return false;
    bmpDrawAligned(dc, bitmap, x, y, bw, bh, flags, rop);
    DeleteObject(bitmap);
    return true;
}

bool bmpDrawSysResource(HWND w, HDC dc, const char* name, int x, int y, int bw, int bh,
                        int16_t flags, DWORD rop)
{
    HINSTANCE inst = instanceOf(w);
    HBITMAP bitmap = nullptr;
    if (GetSysColor(COLOR_MENU) == 0 && hasBlackMenuVariant(name)) {
        // The variant's name is the plain one with an x in front, so "edit" becomes "xedit".
        char variant[64] = "x";
        lstrcpynA(variant + 1, name, sizeof variant - 1);
        bitmap = loadBitmap(inst, variant, LR_LOADTRANSPARENT);
    }
    // This also serves when the variant is missing. It maps the standard greys to the current 3D
    // colours, which the variant is loaded without.
    if (!bitmap) bitmap = loadBitmap(inst, name, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT);
    if (!bitmap) return false;
    bmpDrawAligned(dc, bitmap, x, y, bw, bh, flags, rop);
    DeleteObject(bitmap);
    return true;
}

int bmpGetSize(HBITMAP bitmap, int32_t* width, int32_t* height)
{
    BITMAP bm;
    *width = *height = 0;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return 0;
    *width = bm.bmWidth;
    *height = bm.bmHeight;
    return 1;
}

int bmpGetPageSize(HBITMAP bitmap, int32_t* width, int32_t* height)
{
    // On failure both sizes are 0 before the conversion, so the outputs are written in any case.
    int ok = bmpGetSize(bitmap, width, height);
    *width = unScreenToPageX(*width);
    *height = unScreenToPageY(*height);
    return ok;
}

int bmpGetResourcePageSize(HINSTANCE inst, const char* name, int32_t* width, int32_t* height)
{
    // A failed load needs no check of its own, because the size query accepts null and answers 0.
    HBITMAP bitmap = LoadBitmapA(inst, name);
    int ok = bmpGetPageSize(bitmap, width, height);
    if (bitmap) DeleteObject(bitmap);
    return ok;
}

int bmpDrawResourceAligned(HWND w, HDC dc, const char* name, const PageRect& box, int16_t flags)
{
    HBITMAP bitmap = LoadBitmapA(instanceOf(w), name);
    if (!bitmap) return 0;
    int32_t pw, ph, bmw, bmh;
    bmpGetPageSize(bitmap, &pw, &ph);
    bmpGetSize(bitmap, &bmw, &bmh);
    // The rectangle starts with the bitmap's page size at the origin, and rcAlignTo then places it
    // against the box. The blit takes the target size in page units but the source size in pixels.
    PageRect t = {0, 0, pw, ph};
    rcAlignTo(&t, &box, flags);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    int ok = StretchBlt(dc, t.left, t.top, pw, ph, mem, 0, 0, bmw, bmh, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
    return ok;
}

void bmpDrawDisabled(HDC dc, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy)
{
    if (!dc || !bitmap || w <= 0 || h <= 0) return;
    HDC b = CreateCompatibleDC(dc), d = CreateCompatibleDC(dc);
    // BITMAPINFO declares just one colour, so this struct adds the second that a 1-bit picture
    // needs: index 0 is black, index 1 white.
    struct {
        BITMAPINFOHEADER head;
        RGBQUAD colors[2];
    } bi = {{sizeof(BITMAPINFOHEADER), w, h, 1, 1, BI_RGB}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    void* bits = nullptr;
    HBITMAP mono = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits,
                                    nullptr, 0);
    if (b && d && mono) {
        HGDIOBJ oldB = SelectObject(b, bitmap), oldD = SelectObject(d, mono);
        // Copying into the two-colour section reduces the picture to a black and white pattern,
        // which then steers both brush passes.
        BitBlt(d, 0, 0, w, h, b, sx, sy, SRCCOPY);
        RECT r = {x, y, x + w, y + h};
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        // 0xB8074A paints the brush where the copy is black and keeps the
        // destination where it is white.
        HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
        HGDIOBJ oldBrush = SelectObject(dc, light);
        // The highlight goes one pixel right and down, and the shadow is laid over it afterwards,
        // which gives the engraved look. Taking 2 off the size keeps the shifted pass inside the
        // face: for a width of 16 it covers columns 1..14, and the shadow 0..13.
        BitBlt(dc, x + 1, y + 1, w - 2, h - 2, d, 0, 0, 0xB8074A);
        HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        // Selecting the shadow brush releases the light one, which may be deleted only when no
        // context holds it.
        SelectObject(dc, shadow);
        DeleteObject(light);
        BitBlt(dc, x, y, w - 2, h - 2, d, 0, 0, 0xB8074A);
        SelectObject(dc, oldBrush);
        DeleteObject(shadow);
        SelectObject(b, oldB);
        SelectObject(d, oldD);
    }
    // Each object is tested separately, since any of the three may have failed while the others
    // were made.
    if (mono) DeleteObject(mono);
    if (b) DeleteDC(b);
    if (d) DeleteDC(d);
}

bool bmpDrawResourceDisabled(HWND w, HDC dc, const char* name, int x, int y, int width,
                             int height)
{
    HBITMAP bitmap =
        loadBitmap(instanceOf(w), name, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT);
    if (!bitmap) return false;
    // The given width and height set the area copied from the bitmap's top left corner; nothing is
    // scaled.
    bmpDrawDisabled(dc, x, y, width, height, bitmap, 0, 0);
    DeleteObject(bitmap);
    return true;
}

DWORD bmpRopFromFlags(uint32_t flags)
{
    static const DWORD kByMode[16] = {
        SRCCOPY,     SRCCOPY,   SRCAND,    SRCPAINT, SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE,
        MERGECOPY,   MERGEPAINT, PATCOPY,  PATPAINT, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS,
    };
    // Transparency takes precedence over any mode in the upper bits.
    if (flags & 0x10) return SRCAND;
    // Bits above 19 stay in the value, so setting one gives 16 or more and falls back to a plain
    // copy. Flags of 0x00020000 give mode 2, which is SRCAND.
    uint32_t m = flags >> 16;
    return m < 16 ? kByMode[m] : SRCCOPY;
}
