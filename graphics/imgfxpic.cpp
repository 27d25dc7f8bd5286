// The image effects' working picture: made from and turned back into packed
// DIBs, every header field checked against the block before a pixel is read.
#include "graphics/imgfx.h"
#include <windows.h>
#include <cstring>
#include "foundation/dib.h"
#include "graphics/imglayer.h"
#include "graphics/imgwic.h"

namespace {
// Converts packed DIBs to and from a working picture that holds one 32-bit word per pixel, top row
// first, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. fxPicFromDib checks the
// header and the block size, has fxPicNew make the pixel block and fills it through pixelOf;
// fxPicToDib writes 24-bit rows back. A picture owns its block until fxPicFree, and a null block
// marks an empty picture.
bool pictureSizeAllowed(int32_t width, int32_t height)
{
    // The product is taken in 64 bits because two permitted sides can pass the 32-bit range: 65535
    // x 65535 is 4294836225.
    return width > 0 && height > 0 && width <= kImgMaxSide && height <= kImgMaxSide &&
           static_cast<int64_t>(width) * height <= kImgMaxPixels;
}

uint32_t quadColour(const RGBQUAD& q)
{
    return (static_cast<uint32_t>(q.rgbRed) << 16) | (static_cast<uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
}

uint32_t pixelOf(const uint8_t* row, int32_t x, int bits, const RGBQUAD* table, int32_t tableCount)
{
    switch (bits) {
    case 32:
    case 24: {
        // Colour bytes are stored blue first; the fourth byte of a 32-bit pixel is ignored.
        const uint8_t* p = row + x * (bits / 8);
        return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
    case 16: {
        uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        // Scales 5 bits to 8 so that 31 becomes 255 and 16 becomes 131 (4080 / 31, truncated).
        uint32_t r = ((v >> 10) & 31) * 255 / 31, g = ((v >> 5) & 31) * 255 / 31, b = (v & 31) * 255 / 31;
        return (r << 16) | (g << 8) | b;
    }
    default: {
        int32_t perByte = 8 / bits;
        uint8_t byte = row[x / perByte];
        // The leftmost pixel sits in the high bits. With 4 bits, x = 2 reads byte 1 with shift 4,
        // and x = 3 the same byte with shift 0.
        int shift = 8 - bits * (x % perByte + 1);
        int32_t index = (byte >> shift) & ((1 << bits) - 1);
        // An index past the table is read as black, never past the block.
        return index < tableCount ? quadColour(table[index]) : 0;
    }
    }
}
}  // namespace

int32_t fxDivRound(int64_t n, int64_t d)
{
    // Rounds halves away from zero, the same for both signs: 7 / 2 gives 4 and -7 / 2 gives -4.
    // The divisor must be positive.
    int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    return static_cast<int32_t>(q);
}

// Overwrites the handle without freeing it, so the picture passed in must not still own a block.
// On failure it is left empty.
bool fxPicNew(FxPic* pic, int32_t width, int32_t height, uint32_t colour)
{
    pic->width = pic->height = 0;
    pic->block = nullptr;
    if (!pictureSizeAllowed(width, height)) return false;
    // The size check keeps this product within 32 bits: at most 67108864 pixels, or 268435456
    // bytes.
    GmHandle block = gmReAlloc(nullptr, width * height * 4);
    if (!block) return false;
    {
        GmLock<uint32_t> p(block);
        for (int32_t i = 0; i < width * height; ++i) p.get()[i] = colour;
    }
    pic->width = width;
    pic->height = height;
    pic->block = block;
    return true;
}

// Clears the handle and the sizes too, so that fxPicToDib answers none for a freed picture.
void fxPicFree(FxPic* pic)
{
    gmFree(pic->block);
    pic->block = nullptr;
    pic->width = pic->height = 0;
}

// Exchanges sizes and handles only; each block goes with its picture and no pixels are copied.
void fxPicSwap(FxPic* a, FxPic* b)
{
    FxPic t = *a;
    *a = *b;
    *b = t;
}

bool fxPicFromDib(FxPic* pic, GmHandle dib)
{
    pic->width = pic->height = 0;
    pic->block = nullptr;
    uint32_t room = gmSize(dib);
    if (room < kDibHeaderSize) return false;
    BITMAPINFOHEADER h;
    {
        GmLock<unsigned char> p(dib);
        memcpy(&h, p.get(), sizeof h);
    }
    int bits = h.biBitCount;
    int32_t rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (h.biSize != kDibHeaderSize || h.biCompression != BI_RGB || h.biPlanes != 1) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (!pictureSizeAllowed(h.biWidth, rows)) return false;
    // A colour count of zero stands for the full table, 256 entries at 8 bits.
    int32_t tableCount = bits <= 8 ? static_cast<int32_t>(h.biClrUsed ? h.biClrUsed : 1u << bits) : 0;
    if (bits <= 8 && (h.biClrUsed > 256u)) return false;
    int32_t stride = dibRowStride(h.biWidth, bits);
    uint64_t need = kDibHeaderSize + static_cast<uint64_t>(tableCount) * 4 +
                    static_cast<uint64_t>(stride) * static_cast<uint64_t>(rows);
    // Deeper DIBs may carry a colour table as well; it isn't used for colours but lies before the
    // pixels, so it counts towards the size and is skipped below.
    if (bits > 8 && h.biClrUsed) need += static_cast<uint64_t>(h.biClrUsed) * 4;
    // Past this check the table and every row lie inside the block, so the pointer arithmetic
    // below can't leave it.
    if (need > room) return false;
    if (!fxPicNew(pic, h.biWidth, rows, 0)) return false;
    GmLock<unsigned char> src(dib);
    GmLock<uint32_t> dst(pic->block);
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(src.get() + kDibHeaderSize);
    const uint8_t* bitsStart = src.get() + kDibHeaderSize + (bits <= 8 ? tableCount : h.biClrUsed) * 4;
    for (int32_t y = 0; y < rows; ++y) {
        // A positive height means the bottom row is stored first: with 3 rows, output row 0 comes
        // from stored row 2. A negative height is already top first.
        int32_t stored = h.biHeight < 0 ? y : rows - 1 - y;
        const uint8_t* row = bitsStart + static_cast<size_t>(stored) * stride;
        uint32_t* out = dst.get() + static_cast<size_t>(y) * h.biWidth;
        for (int32_t x = 0; x < h.biWidth; ++x) out[x] = pixelOf(row, x, bits, table, tableCount);
    }
    return true;
}

// The new DIB is the caller's to free; the picture is left as it was.
GmHandle fxPicToDib(const FxPic* pic)
{
    if (!pic->block) return nullptr;
    GmHandle dib = imgNewDib24(pic->width, pic->height);
    if (!dib) return nullptr;
    GmLock<unsigned char> d(dib);
    GmLock<uint32_t> s(pic->block);
    unsigned char* bits = d.get() + kDibHeaderSize;
    int32_t stride = dibRowStride(pic->width, 24);
    for (int32_t y = 0; y < pic->height; ++y) {
        unsigned char* row = bits + static_cast<size_t>(pic->height - 1 - y) * stride;
        const uint32_t* in = s.get() + static_cast<size_t>(y) * pic->width;
        for (int32_t x = 0; x < pic->width; ++x) {
            row[3 * x] = static_cast<unsigned char>(in[x]);
            row[3 * x + 1] = static_cast<unsigned char>(in[x] >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(in[x] >> 16);
        }
    }
    return dib;
}
