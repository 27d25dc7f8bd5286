// Logical palettes from DIB colour tables, and palette copies.
#include "foundation/pal.h"
#include "foundation/dib.h"
#include <cstring>

namespace {
// A new block with a LOGPALETTE head for n entries, entries zero.
GmHandle newLogPalette(int32_t n)
{
    GmHandle h = gmReAlloc(nullptr, 8 + n * 4);
    if (!h) return nullptr;
    GmLock<LOGPALETTE> p(h);
    p->palVersion = 0x300;
    p->palNumEntries = static_cast<WORD>(n);
    return h;
}
}  // namespace

GmHandle palLogFromDib(const void* dib)
{
    BITMAPINFOHEADER head;
    memcpy(&head.biSize, dib, 4);
    if (head.biSize != kDibHeaderSize) return nullptr;
    memcpy(&head, dib, sizeof head);
    int32_t n = dibColorCount(&head);
    if (n > 256 || n < 0) return nullptr;   // more than a palette can hold
    if (n > 0) {
        GmHandle h = newLogPalette(n);
        if (!h) return nullptr;
        GmLock<LOGPALETTE> p(h);
        const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(
            static_cast<const unsigned char*>(dib) + kDibHeaderSize);
        for (int32_t i = 0; i < n; ++i) {
            PALETTEENTRY& e = p->palPalEntry[i];
            e.peRed = table[i].rgbRed;
            e.peGreen = table[i].rgbGreen;
            e.peBlue = table[i].rgbBlue;
            e.peFlags = 0;
        }
        return h;
    }
    if (head.biBitCount != 24) return nullptr;
    // A cube of 8 reds, 8 greens and 4 blues.
    GmHandle h = newLogPalette(256);
    if (!h) return nullptr;
    GmLock<LOGPALETTE> p(h);
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY& e = p->palPalEntry[i];
        e.peRed = static_cast<BYTE>(32 * (i % 8));
        e.peGreen = static_cast<BYTE>(32 * ((i / 8) % 8));
        e.peBlue = static_cast<BYTE>(64 * (i / 64));
        e.peFlags = 0;
    }
    return h;
}

HPALETTE palFromDib(const void* dib)
{
    GmHandle log = palLogFromDib(dib);
    if (!log) return nullptr;
    HPALETTE pal;
    {
        GmLock<LOGPALETTE> p(log);
        pal = CreatePalette(p.get());
    }
    gmFree(log);
    return pal;
}

HPALETTE palFromDibBlock(GmHandle dib)
{
    if (!dibTotalSizeOf(dib)) return nullptr;   // the table must lie in the block
    GmLock<> p(dib);
    return p ? palFromDib(p.get()) : nullptr;
}

HPALETTE palCopy(HPALETTE palette)
{
    if (!palette) return nullptr;
    WORD n = 0;
    if (!GetObjectA(palette, sizeof n, &n) || n == 0) return nullptr;
    GmHandle log = newLogPalette(n);
    if (!log) return nullptr;
    HPALETTE copy;
    {
        GmLock<LOGPALETTE> p(log);
        GetPaletteEntries(palette, 0, n, p->palPalEntry);
        copy = CreatePalette(p.get());
    }
    gmFree(log);
    return copy;
}

HPALETTE palCreateGdiPalette(GmHandle block)
{
    GmLock<unsigned char> p(block);
    uint32_t size = gmSize(block);
    if (!p || size < 4) return nullptr;
    LOGPALETTE head;
    memcpy(&head, p.get(), 4);
    uint32_t count = head.palNumEntries;
    if (count == 0 || count > 256 || size < 4 + 4 * count) return nullptr;
    unsigned char copy[4 + 4 * 256];
    memcpy(copy, p.get(), 4 + 4 * count);
    LOGPALETTE* pal = reinterpret_cast<LOGPALETTE*>(copy);
    pal->palVersion = 0x300;
    for (uint32_t i = 0; i < count; ++i) pal->palPalEntry[i].peFlags = PC_NOCOLLAPSE;
    return CreatePalette(pal);
}
