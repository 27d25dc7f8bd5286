// Logical palettes from DIB colour tables, and palette copies.
#include "foundation/pal.h"
#include "foundation/dib.h"
#include <cstring>
#include <vector>

namespace {
// A new block with a LOGPALETTE head for n entries, entries zero.
GmHandle newLogPalette(int32_t n)
{
    // LOGPALETTE's 8 bytes already include one entry, so the block has room for one more than n.
    GmHandle h = gmReAlloc(nullptr, 8 + n * 4);
    if (!h) return nullptr;
    GmLock<LOGPALETTE> p(h);
    // The version number Windows expects in a LOGPALETTE.
    p->palVersion = 0x300;
    p->palNumEntries = static_cast<WORD>(n);
    return h;
}
}  // namespace

GmHandle palLogFromDib(const void* dib)
{
    BITMAPINFOHEADER head;
    // Only the size field is read first, so a DIB with another kind of header is refused before
    // the full header is copied.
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
            // RGBQUAD stores blue first and PALETTEENTRY red first, so the entries are copied
            // field by field.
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
        // The index is red + 8 * green + 64 * blue in steps: 203 = 3 + 8 + 192 gives red 96, green
        // 32, blue 192.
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
        // CreatePalette copies the entries, so the block can be freed straight after.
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
    // For a palette, GetObject gives the number of entries as a WORD. An empty palette gets no
    // copy.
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

HPALETTE palCreateFromColors(const COLORREF* colours, int n)
{
    // palNumEntries is a WORD, so a larger count would be cut short.
    if (!colours || n <= 0 || n > 0xFFFF) return nullptr;
    GmHandle log = newLogPalette(n);
    if (!log) return nullptr;
    HPALETTE pal;
    {
        GmLock<LOGPALETTE> p(log);
        for (int i = 0; i < n; ++i) {
            PALETTEENTRY& e = p->palPalEntry[i];
            e.peRed = GetRValue(colours[i]);
            e.peGreen = GetGValue(colours[i]);
            e.peBlue = GetBValue(colours[i]);
            // Asks Windows to give the colour an unused system palette entry, if there is one,
            // rather than match it to an existing colour.
            e.peFlags = PC_NOCOLLAPSE;
        }
        pal = CreatePalette(p.get());
    }
    gmFree(log);
    return pal;
}

HPALETTE palCreateFromColorBlock(GmHandle colours, int n)
{
    // Checks that the block holds n colours of 4 bytes; the upper limit on n is left to
    // palCreateFromColors.
    if (!colours || n <= 0 || gmSize(colours) < static_cast<uint32_t>(n) * 4) return nullptr;
    GmLock<COLORREF> p(colours);
    return p ? palCreateFromColors(p.get(), n) : nullptr;
}

int palPageBlockCount(GmHandle block)
{
    uint32_t size = gmSize(block);
    // The head must fit before the length and count are read from it.
    if (!block || size < kPagePalHead) return -1;
    GmLock<unsigned char> p(block);
    if (!p) return -1;
    int32_t length;
    int16_t n;
    // The fields are copied out by offset; three colours need a stored length of 4 * 3 + 10 = 22.
    memcpy(&length, p.get(), 4);
    memcpy(&n, p.get() + 8, 2);
    // The stored length must cover exactly the colours it claims, and the
    // block must hold them.
    if (n < 0 || length != 4 * n + kPagePalHead || static_cast<uint32_t>(length) > size) return -1;
    return n;
}

HPALETTE palCreateGdiPalette(GmHandle block)
{
    // Covers both -1 for a bad block and 0 for one without colours.
    int n = palPageBlockCount(block);
    if (n <= 0) return nullptr;
    GmLock<unsigned char> p(block);
    if (!p) return nullptr;
    // The colours start at offset 10, which is not a multiple of 4, so they are copied to aligned
    // storage first.
    std::vector<COLORREF> colours(static_cast<size_t>(n));
    memcpy(colours.data(), p.get() + kPagePalHead, 4 * static_cast<size_t>(n));
    return palCreateFromColors(colours.data(), n);
}
