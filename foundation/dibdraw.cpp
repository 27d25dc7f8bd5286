// Drawing packed DIBs into page rectangles: stretched, clipped to a frame,
// with a raster operation or with one colour left out.
#include "foundation/dib.h"
#include "foundation/bmp.h"
#include "foundation/pal.h"
#include "foundation/geo.h"
#include "foundation/map.h"
#include <cstring>

namespace {
// Page length to device pixels at this context's own mapping. The page
// mapping module's conversion describes the context it prepared last; a
// DIB may be drawn on any context, prepared by it or not.
int32_t pageToDevOn(HDC dc, int32_t n, bool horizontal)
{
    SIZE vp, win;
    dcGetViewportExtOf(dc, &vp);
    GetWindowExtEx(dc, &win);
    int32_t v = horizontal ? vp.cx : vp.cy, w = horizontal ? win.cx : win.cy;
    return w ? geoMulDiv(n, v, w) : n;
}

int32_t dibWidth(const void* dib)
{
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(dib);
    return h->biSize == kDibCoreHeaderSize
               ? static_cast<const BITMAPCOREHEADER*>(dib)->bcWidth
               : h->biWidth;
}

int32_t dibHeight(const void* dib)
{
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(dib);
    if (h->biSize == kDibCoreHeaderSize) return static_cast<const BITMAPCOREHEADER*>(dib)->bcHeight;
    return h->biHeight < 0 ? -h->biHeight : h->biHeight;
}

// Steps shared by every DIB drawing: window origin (0, 0), COLORONCOLOR
// (left so), the DIB's palette selected and realised; all but the stretch
// mode put back when the guard ends.
class DibDrawState {
public:
    DibDrawState(HDC dc, const void* dib) : dc_(dc)
    {
        SetWindowOrgEx(dc, 0, 0, &origin_);
        SetStretchBltMode(dc, COLORONCOLOR);
        if (static_cast<const BITMAPINFOHEADER*>(dib)->biSize == kDibHeaderSize)
            palette_ = palFromDib(dib);
        if (palette_) {
            oldPalette_ = SelectPalette(dc, palette_, FALSE);
            RealizePalette(dc);
        }
    }
    ~DibDrawState()
    {
        if (palette_) {
            SelectPalette(dc_, oldPalette_, FALSE);
            DeleteObject(palette_);
        }
        SetWindowOrgEx(dc_, origin_.x, origin_.y, nullptr);
    }
    DibDrawState(const DibDrawState&) = delete;
    DibDrawState& operator=(const DibDrawState&) = delete;
private:
    HDC dc_;
    POINT origin_;
    HPALETTE palette_ = nullptr;
    HPALETTE oldPalette_ = nullptr;
};

// Copies the source box of the DIB (y counted from its bottom row) into
// the destination box.
void drawBox(HDC dc, void* dib, const PageRect& d, int sx, int sy, int sw, int sh,
             bool transparent, COLORREF colour, DWORD rop)
{
    const BITMAPINFO* bi = static_cast<const BITMAPINFO*>(dib);
    int dw = d.right - d.left, dh = d.bottom - d.top;
    if (!transparent) {
        StretchDIBits(dc, d.left, d.top, dw, dh, sx, sy, sw, sh, dibBits(dib), bi, DIB_RGB_COLORS,
                      rop);
        return;
    }
    HBITMAP bitmap = CreateDIBitmap(dc, &bi->bmiHeader, CBM_INIT, dibBits(dib), bi, DIB_RGB_COLORS);
    if (!bitmap) return;
    // A device-dependent bitmap counts rows from the top.
    int topY = dibHeight(dib) - sy - sh;
    if (bmpHasTransparentBlt()) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, bitmap);
        bmpTransparentBlt(dc, d.left, d.top, dw, dh, mem, sx, topY, sw, sh, colour);
        SelectObject(mem, old);
        DeleteDC(mem);
    } else {
        bmpMaskedStretch(dc, bitmap, d.left, d.top, dw, dh, sx, topY, sw, sh, colour);
    }
    DeleteObject(bitmap);
}

int drawClipped(HDC dc, GmHandle block, const PageRect& frame, const PageRect& picture,
                bool transparent, COLORREF colour, DWORD rop)
{
    if (!dibTotalSizeOf(block)) return 1;
    GmLock<unsigned char> p(block);
    void* dib = p.get();
    DibDrawState state(dc, dib);
    PageRect clip;
    int32_t fw = picture.right - picture.left, fh = picture.bottom - picture.top;
    if (!rcIntersect(&clip, &frame, &picture) || fw <= 0 || fh <= 0) return 1;
    int32_t dw = clip.right - clip.left, dh = clip.bottom - clip.top;
    int sw = geoRound(static_cast<double>(dibWidth(dib)) * dw / fw);
    int sh = geoRound(static_cast<double>(dibHeight(dib)) * dh / fh);
    int sx = pageToDevOn(dc, clip.left - picture.left, true);
    int sy = pageToDevOn(dc, picture.bottom - clip.bottom, false);
    drawBox(dc, dib, clip, sx, sy, sw, sh, transparent, colour, rop);
    return 1;
}
}  // namespace

void dibGetRect(GmHandle h, int32_t offset, PageRect* out)
{
    *out = PageRect{0, 0, 0, 0};
    if (!h || offset < 0 || static_cast<int64_t>(offset) + kDibHeaderSize > gmSize(h)) return;
    GmLock<unsigned char> p(h);
    if (!p) return;
    const void* dib = p.get() + offset;
    out->right = dibWidth(dib);
    out->bottom = static_cast<const BITMAPINFOHEADER*>(dib)->biSize == kDibCoreHeaderSize
                      ? dibHeight(dib)
                      : static_cast<const BITMAPINFOHEADER*>(dib)->biHeight;
}

int dibDrawInRect(HDC dc, void* dib, const PageRect& r, bool transparent, COLORREF colour,
                  DWORD rop)
{
    DibDrawState state(dc, dib);
    drawBox(dc, dib, r, 0, 0, dibWidth(dib), dibHeight(dib), transparent, colour, rop);
    return 1;
}

int dibDrawBlockInRect(HDC dc, GmHandle dib, const PageRect& r, DWORD rop)
{
    if (!dibTotalSizeOf(dib)) return 0;
    GmLock<unsigned char> p(dib);
    return dibDrawInRect(dc, p.get(), r, false, 0, rop);
}

int dibDrawClipped(HDC dc, GmHandle dib, const PageRect& frame, const PageRect& picture,
                   bool transparent, COLORREF colour, DWORD rop)
{
    return drawClipped(dc, dib, frame, picture, transparent, colour, rop);
}

int dibDrawClippedRop(HDC dc, GmHandle dib, const PageRect& frame, const PageRect& picture,
                      DWORD rop)
{
    return drawClipped(dc, dib, frame, picture, false, 0, rop);
}

int dibDrawAt(HDC dc, GmHandle block, int32_t offset, int x, int y, DWORD rop)
{
    if (!block || offset < 0 || static_cast<int64_t>(offset) + kDibHeaderSize > gmSize(block))
        return 0;
    GmLock<unsigned char> p(block);
    void* dib = p.get() + offset;
    if (!dibTotalSizeIn(dib, static_cast<int64_t>(gmSize(block)) - offset)) return 0;
    HPALETTE pal = palFromDib(dib);
    HPALETTE oldPal = nullptr;
    if (pal) {
        oldPal = SelectPalette(dc, pal, FALSE);
        RealizePalette(dc);
    }
    const BITMAPINFO* bi = static_cast<const BITMAPINFO*>(dib);
    HBITMAP bitmap = CreateDIBitmap(dc, &bi->bmiHeader, CBM_INIT, dibBits(dib), bi, DIB_RGB_COLORS);
    int ok = 0;
    if (bitmap) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, bitmap);
        ok = BitBlt(dc, x, y, dibWidth(dib), dibHeight(dib), mem, 0, 0, rop) ? 1 : 0;
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bitmap);
    }
    if (pal) {
        SelectPalette(dc, oldPal, FALSE);
        DeleteObject(pal);
    }
    return ok;
}

int dibDrawFileAt(HDC dc, const char* path, int x, int y, DWORD rop)
{
    GmHandle dib = bmpReadFile(path, 0);
    if (!dib) return 0;
    int ok = dibDrawAt(dc, dib, 0, x, y, rop);
    gmFree(dib);
    return ok;
}

int bmpDrawStoredAt(HDC dc, GmHandle block, int32_t offset, int16_t kind, int x, int y, DWORD rop)
{
    if (kind == 1) return dibDrawAt(dc, block, offset, x, y, rop);
    if (kind != 0 || !block || offset < 0) return 0;
    // A stored BITMAP record with its bits right after it.
    int64_t bitsAt = static_cast<int64_t>(offset) + sizeof(BITMAP);
    if (bitsAt > gmSize(block)) return 0;
    GmLock<unsigned char> p(block);
    BITMAP bm;
    memcpy(&bm, p.get() + offset, sizeof bm);
    // The platform reads word-aligned rows of width x bits x planes.
    int64_t rowBytes = ((static_cast<int64_t>(bm.bmWidth) * bm.bmBitsPixel * bm.bmPlanes + 15) / 16) * 2;
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0 || bm.bmPlanes != 1 || bm.bmBitsPixel == 0 ||
        bm.bmBitsPixel > 32 || rowBytes * bm.bmHeight > gmSize(block) - bitsAt)
        return 0;
    bm.bmWidthBytes = static_cast<LONG>(rowBytes);
    bm.bmBits = p.get() + bitsAt;
    HBITMAP bitmap = CreateBitmapIndirect(&bm);
    if (!bitmap) return 0;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    int ok = BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, rop) ? 1 : 0;
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bitmap);
    return ok;
}

int bmpStretchTo(HDC dc, const PageRect& r, HBITMAP bitmap, DWORD rop)
{
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return 0;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, bm.bmWidth,
               bm.bmHeight, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
    return 1;
}
