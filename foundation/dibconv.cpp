// Conversions between packed DIBs and device-dependent bitmaps.
#include "foundation/dib.h"
#include <cstring>

namespace {
// The screen context with a palette selected and realised for the guard's
// lifetime; the previous palette goes back as a background palette.
class ScreenWithPalette {
public:
    explicit ScreenWithPalette(HPALETTE pal)
        : dc_(GetDC(nullptr)),
          old_(dc_ ? SelectPalette(dc_, pal ? pal : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE)
                   : nullptr)
    {
        if (dc_) RealizePalette(dc_);
    }
    ~ScreenWithPalette()
    {
        if (!dc_) return;
        if (old_) {
            SelectPalette(dc_, old_, TRUE);
            RealizePalette(dc_);
        }
        ReleaseDC(nullptr, dc_);
    }
    ScreenWithPalette(const ScreenWithPalette&) = delete;
    ScreenWithPalette& operator=(const ScreenWithPalette&) = delete;
    HDC dc() const { return dc_; }
private:
    HDC dc_;
    HPALETTE old_;
};

// Builds the DIB of a bitmap at the prefix: asks the platform for the
// completed header and colour table first, then grows the block for the
// pixels. The platform writes its table into a buffer of full size here,
// never into the block: asked for colour masks it writes three of them
// even where the header's own rules count no table, and they are then kept
// as a table of three entries.
GmHandle readBitmap(HBITMAP bitmap, const BITMAP& bm, int32_t compression, int16_t bitCount,
                    HPALETTE palette, int32_t prefix, bool halfAgainForCompressed)
{
    struct {
        BITMAPINFOHEADER head;
        RGBQUAD table[256];
    } info = {};
    BITMAPINFOHEADER& head = info.head;
    head.biSize = kDibHeaderSize;
    head.biWidth = bm.bmWidth;
    head.biHeight = bm.bmHeight;
    head.biPlanes = 1;
    head.biBitCount = static_cast<WORD>(bitCount);
    head.biCompression = static_cast<DWORD>(compression);
    int32_t table = dibColorTableBytes(&head);
    if (prefix < 0 || table < 0 || table > static_cast<int32_t>(sizeof info.table)) return nullptr;
    GmHandle h = gmReAlloc(nullptr, prefix + kDibHeaderSize + table);
    if (!h) return nullptr;
    ScreenWithPalette screen(palette);
    bool ok = screen.dc() != nullptr &&
              GetDIBits(screen.dc(), bitmap, 0, bm.bmHeight, nullptr,
                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) != 0;
    if (ok && head.biSizeImage == 0) {
        head.biSizeImage = dibImageSize(head.biWidth, head.biHeight, head.biBitCount);
        if (halfAgainForCompressed && head.biCompression != BI_RGB)
            head.biSizeImage = head.biSizeImage * 3 / 2;
    }
    if (head.biCompression == BI_BITFIELDS && head.biClrUsed == 0) head.biClrUsed = 3;
    table = dibColorTableBytes(&head);
    int64_t total = static_cast<int64_t>(prefix) + kDibHeaderSize + table + head.biSizeImage;
    ok = ok && head.biSizeImage > 0 && table >= 0 &&
         table <= static_cast<int32_t>(sizeof info.table) && total <= 0x7FFFFFFF &&
         gmReAlloc(h, static_cast<int32_t>(total)) != nullptr;
    if (ok) {
        GmLock<unsigned char> p(h);
        BITMAPINFOHEADER asked = head;
        ok = GetDIBits(screen.dc(), bitmap, 0, head.biHeight < 0 ? -head.biHeight : head.biHeight,
                       p.get() + prefix + kDibHeaderSize + table,
                       reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) != 0;
        head.biClrUsed = asked.biClrUsed;   // the table kept is the one counted
        memcpy(p.get() + prefix, &info, kDibHeaderSize + table);
    }
    if (!ok) {
        gmFree(h);
        return nullptr;
    }
    return h;
}
}  // namespace

GmHandle dibFromBitmap(HBITMAP bitmap, HPALETTE palette)
{
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return nullptr;
    int bits = bm.bmPlanes * bm.bmBitsPixel;
    int16_t bitCount = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
    return readBitmap(bitmap, bm, BI_RGB, bitCount, palette, 0, false);
}

GmHandle dibFromBitmapFree(HBITMAP bitmap)
{
    if (!bitmap) return nullptr;
    GmHandle h = dibFromBitmap(bitmap, nullptr);
    DeleteObject(bitmap);
    return h;
}

GmHandle dibFromBitmapEx(HBITMAP bitmap, int32_t compression, int16_t bitCount,
                         HPALETTE palette, int32_t prefix)
{
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return nullptr;
    if (bitCount == 0) bitCount = static_cast<int16_t>(bm.bmPlanes * bm.bmBitsPixel);
    return readBitmap(bitmap, bm, compression, bitCount, palette, prefix, true);
}

HBITMAP dibToBitmap(HDC dc, GmHandle dib)
{
    if (!dibTotalSizeOf(dib)) return nullptr;
    GmLock<unsigned char> p(dib);
    const BITMAPINFOHEADER* head = reinterpret_cast<const BITMAPINFOHEADER*>(p.get());
    return CreateDIBitmap(dc, head, CBM_INIT, dibBits(p.get()),
                          reinterpret_cast<const BITMAPINFO*>(p.get()), DIB_RGB_COLORS);
}
