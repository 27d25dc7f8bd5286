// Parts of packed DIBs and the ellipse mask of the crop.
#include "graphics/bmpdibpart.h"
#include <windows.h>
#include <cstring>
#include "foundation/dib.h"

namespace {
// Copies the DIB's header when the block holds a whole uncompressed one of
// a bit count we read; false otherwise.
bool usable(GmHandle dib, BITMAPINFOHEADER* out)
{
    if (!dib || dibTotalSizeOf(dib) <= 0) return false;
    GmLock<BITMAPINFOHEADER> h(dib);
    // Refusing BI_BITFIELDS means a 16-bit pixel here has the standard layout of five bits per
    // colour, which colourAt relies on. A negative height (top-down rows) is accepted.
    if (!h || h->biSize != kDibHeaderSize || h->biCompression != BI_RGB || h->biWidth <= 0 ||
        h->biHeight == 0)
        return false;
    switch (h->biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    *out = *h.get();
    return true;
}

int32_t rowsOf(const BITMAPINFOHEADER& h) { return h.biHeight < 0 ? -h.biHeight : h.biHeight; }

// The address of the row y counted from the top.
unsigned char* rowAt(unsigned char* bits, const BITMAPINFOHEADER& h, int32_t y)
{
    const int32_t stride = dibRowStride(h.biWidth, h.biBitCount);
    const int32_t rows = rowsOf(h);
    // Bottom-up pictures store the last row first: with 10 rows, y = 0 is the tenth row in memory,
    // while a height of -10 makes it the first.
    return bits + static_cast<size_t>(h.biHeight < 0 ? y : rows - 1 - y) * stride;
}

// The index of a pixel of 1 or 4 bits; and its storing.
unsigned indexAt(const unsigned char* row, int32_t x, int bits)
{
    const int32_t bit = x * bits;
    // The leftmost pixel sits in the highest bits of its byte. For x = 3 at 4 bits, bit is 12, so
    // byte 1 is read with shift 0, its low half.
    const int shift = 8 - bits - bit % 8;
    return (row[bit / 8] >> shift) & ((1u << bits) - 1);
}
void putIndex(unsigned char* row, int32_t x, int bits, unsigned v)
{
    const int32_t bit = x * bits;
    const int shift = 8 - bits - bit % 8;
    // The mask confines the write to this pixel's bits and leaves its neighbours in the same byte
    // alone; x = 1 at 1 bit gives shift 6 and mask 0x40.
    const unsigned mask = ((1u << bits) - 1) << shift;
    row[bit / 8] = static_cast<unsigned char>((row[bit / 8] & ~mask) | ((v << shift) & mask));
}

// The colour of a pixel as blue, green, red.
void colourAt(const unsigned char* row, int32_t x, const BITMAPINFOHEADER& h, const RGBQUAD* table,
              int32_t tableCount, unsigned char out[3])
{
    switch (h.biBitCount) {
    case 24:
    case 32: {
        // Both depths begin with blue, green and red; the fourth byte of a 32-bit pixel is not
        // read.
        const unsigned char* p = row + static_cast<size_t>(x) * (h.biBitCount / 8);
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        return;
    }
    case 16: {
        const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        // Stretches 0..31 to 0..255, rounding down: 31 gives 255 and 16 gives 131. Blue is in the
        // lowest five bits, red in the highest five used.
        out[0] = static_cast<unsigned char>((v & 31) * 255 / 31);
        out[1] = static_cast<unsigned char>(((v >> 5) & 31) * 255 / 31);
        out[2] = static_cast<unsigned char>(((v >> 10) & 31) * 255 / 31);
        return;
    }
    default: {
        const unsigned i = h.biBitCount == 8 ? row[x] : indexAt(row, x, h.biBitCount);
        // An index past the table reads as black, so that a short table
        // never sends the read past the block.
        if (static_cast<int32_t>(i) >= tableCount) {
            out[0] = out[1] = out[2] = 0;
            return;
        }
        out[0] = table[i].rgbBlue;
        out[1] = table[i].rgbGreen;
        out[2] = table[i].rgbRed;
        return;
    }
    }
}

// A new 24-bit bottom-up DIB of the picture's colours; none on failure.
GmHandle widen(GmHandle dib, const BITMAPINFOHEADER& h)
{
    const int32_t w = h.biWidth, rows = rowsOf(h);
    const int32_t image = dibImageSize(w, rows, 24);
    if (image <= 0) return nullptr;
    GmHandle out = gmReAlloc(nullptr, kDibHeaderSize + image);
    if (!out) return nullptr;
    GmLock<unsigned char> s(dib), d(out);
    BITMAPINFOHEADER nh = h;
    // The copy is bottom-up even when the source is top-down. rowAt gets each picture's own header
    // below, so row y means the same row from the top on both sides.
    nh.biHeight = rows;
    nh.biBitCount = 24;
    nh.biSizeImage = static_cast<DWORD>(image);
    nh.biClrUsed = nh.biClrImportant = 0;
    memcpy(d.get(), &nh, kDibHeaderSize);
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(s.get() + kDibHeaderSize);
    const int32_t count = dibColorCount(s.get());
    unsigned char* srcBits = dibBits(s.get());
    unsigned char* dstBits = d.get() + kDibHeaderSize;
    for (int32_t y = 0; y < rows; ++y) {
        const unsigned char* from = rowAt(srcBits, h, y);
        unsigned char* to = rowAt(dstBits, nh, y);
        for (int32_t x = 0; x < w; ++x) colourAt(from, x, h, table, count, to + 3 * x);
    }
    return out;
}
}  // namespace

GmHandle bmpTrimDib(GmHandle dib, int32_t left, int32_t top, int32_t width, int32_t height)
{
    BITMAPINFOHEADER h;
    if (!usable(dib, &h)) return nullptr;
    const int32_t rows = rowsOf(h);
    // The sums are made in 64 bits so that a huge left or width cannot wrap round and pass. In a
    // picture 100 wide, left 60 with width 40 fits and width 41 does not.
    if (left < 0 || top < 0 || width <= 0 || height <= 0 ||
        static_cast<int64_t>(left) + width > h.biWidth || static_cast<int64_t>(top) + height > rows)
        return nullptr;
    const int bits = h.biBitCount;
    const int32_t image = dibImageSize(width, height, bits);
    if (image <= 0) return nullptr;
    int32_t table = 0;
    {
        GmLock<unsigned char> s(dib);
        table = dibColorTableBytes(s.get());
    }
    GmHandle out = gmReAlloc(nullptr, kDibHeaderSize + table + image);
    if (!out) return nullptr;
    GmLock<unsigned char> s(dib), d(out);
    // The bit count and colour count carry over, so the copied table still fits the header. The
    // height is positive, which makes the part bottom-up whatever the source was.
    BITMAPINFOHEADER nh = h;
    nh.biWidth = width;
    nh.biHeight = height;
    nh.biSizeImage = static_cast<DWORD>(image);
    memcpy(d.get(), &nh, kDibHeaderSize);
    memcpy(d.get() + kDibHeaderSize, s.get() + kDibHeaderSize, static_cast<size_t>(table));
    unsigned char* srcBits = dibBits(s.get());
    unsigned char* dstBits = d.get() + kDibHeaderSize + table;
    // The pixel loop does not reach the padding at the row ends: three 24-bit pixels fill 9 of a
    // row's 12 bytes. Clearing first gives those bytes a defined value.
    memset(dstBits, 0, static_cast<size_t>(image));
    for (int32_t y = 0; y < height; ++y) {
        const unsigned char* from = rowAt(srcBits, h, top + y);
        unsigned char* to = rowAt(dstBits, nh, y);
        // From 8 bits up a pixel is whole bytes and a row part can be copied at once. Below that,
        // left may fall inside a byte, so each index is taken out and stored at its new bit
        // position.
        if (bits >= 8)
            memcpy(to, from + static_cast<size_t>(left) * (bits / 8), static_cast<size_t>(width) * (bits / 8));
        else
            for (int32_t x = 0; x < width; ++x) putIndex(to, x, bits, indexAt(from, left + x, bits));
    }
    return out;
}

bool bmpInEllipse(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0) return false;
    const double rx = w / 2.0, ry = h / 2.0;
    // Distances run from the pixel's centre, in units of the half axes. In a 4 x 4 picture, pixel
    // (0, 0) gives 0.5625 + 0.5625 = 1.125 and is outside; pixel (1, 0) gives 0.0625 + 0.5625 =
    // 0.625 and is inside.
    const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool bmpFillOutsideEllipse(GmHandle* dib, bool black)
{
    BITMAPINFOHEADER h;
    if (!dib || !usable(*dib, &h)) return false;
    GmHandle work = *dib;
    // Indexed and 16-bit pictures need widening because the painting below writes three whole
    // colour bytes per pixel. The header is then read again from the new block, since bit count
    // and row order may differ.
    if (h.biBitCount != 24 && h.biBitCount != 32) {
        work = widen(*dib, h);
        if (!work) return false;
        GmLock<BITMAPINFOHEADER> nh(work);
        h = *nh.get();
    }
    {
        GmLock<unsigned char> p(work);
        unsigned char* bits = dibBits(p.get());
        const int step = h.biBitCount / 8;
        const unsigned char v = black ? 0 : 255;
        const int32_t rows = rowsOf(h);
        for (int32_t y = 0; y < rows; ++y) {
            // White and black have equal bytes in all three colours, so one fill value does. In
            // 32-bit pictures the fourth byte keeps its value.
            unsigned char* row = rowAt(bits, h, y);
            for (int32_t x = 0; x < h.biWidth; ++x)
                if (!bmpInEllipse(x, y, h.biWidth, rows)) memset(row + static_cast<size_t>(x) * step, v, 3);
        }
    }
    // The caller's handle is swapped only after the painting is done and the lock on the new block
    // is released; until then *dib still names the old block.
    if (work != *dib) {
        gmFree(*dib);
        *dib = work;
    }
    return true;
}
