// Page sizes of pictures, and the gray-scale effect over a packed DIB.
#include "foundation/img.h"
#include "foundation/dib.h"
#include "foundation/map.h"
#include "foundation/prn.h"
#include <windows.h>
#include <cstdlib>
#include <cstring>

// Converts picture sizes between pixels and page units, describes a packed DIB and turns its
// colours to gray in place. imgResolutionKind runs imgPixToPage in both modes and compares the
// results with a given page size. imgDescFromDib fills the descriptor that imgGrayScale later
// checks, and both work on the same DIB handle, so the gray-scale change shows in the block
// itself. Only uncompressed DIBs with the plain header size get through either of them.
void imgPixToPage(int16_t mode, int32_t pixWidth, int32_t pixHeight, int32_t* pageWidth,
                  int32_t* pageHeight)
{
    if (mode == 2) {
        *pageWidth = prnDotsToPage(pixWidth);
        *pageHeight = prnDotsToPageY(pixHeight);
    } else {
        *pageWidth = unScreenToPageX(pixWidth);
        *pageHeight = unScreenToPageY(pixHeight);
    }
}

// The dot resolution is tried first, so a size that fits both answers 2. The slack of 1 applies to
// each axis separately: a page width off by 1 still matches, one off by 2 does not.
int imgResolutionKind(int32_t pageWidth, int32_t pageHeight, int32_t pixWidth, int32_t pixHeight)
{
    int32_t w, h;
    imgPixToPage(2, pixWidth, pixHeight, &w, &h);
    if (std::abs(pageWidth - w) <= 1 && std::abs(pageHeight - h) <= 1) return 2;
    imgPixToPage(1, pixWidth, pixHeight, &w, &h);
    if (std::abs(pageWidth - w) <= 1 && std::abs(pageHeight - h) <= 1) return 1;
    return 0;
}

bool imgDescFromDib(ImgBitmapDesc* desc, GmHandle dib)
{
    // Cleared before any check, so a refused block leaves a descriptor without a DIB, which
    // imgGrayScale answers with 0.
    memset(desc, 0, sizeof *desc);
    desc->size = sizeof *desc;
    int32_t total = dibTotalSizeOf(dib);
    if (total <= 0) return false;
    GmLock<BITMAPINFOHEADER> h(dib);
    if (!h || h->biSize != kDibHeaderSize || h->biCompression != BI_RGB) return false;
    desc->width = h->biWidth;
    // A negative height marks a DIB stored top row first; the descriptor keeps the row count
    // without the sign.
    desc->height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    desc->bitCount = h->biBitCount;
    desc->bytesPerLine = dibRowStride(h->biWidth, h->biBitCount);
    desc->colorCount = dibColorCount(h.get());
    // The handle is stored, not a copy of the block, so the block must outlive the descriptor's
    // use of it.
    desc->dib = dib;
    return true;
}

namespace {
// The weights add up to 100 and the 50 rounds to nearest, so white stays 255 and pure red becomes
// (7650 + 50) / 100 = 77.
BYTE luminance(BYTE r, BYTE g, BYTE b)
{
    return static_cast<BYTE>((r * 30 + g * 59 + b * 11 + 50) / 100);
}

// 16-bit pixels are 5-5-5 unless the DIB says otherwise (BI_RGB only here).
void grayRow16(BYTE* row, int32_t width)
{
    for (int32_t x = 0; x < width; ++x) {
        WORD v = static_cast<WORD>(row[2 * x] | (row[2 * x + 1] << 8));
        // Each 5-bit channel is widened to 0 .. 255 for luminance and the result narrowed back.
        // Pure red, 31 in the top channel, gives 77, then 77 * 31 / 255 = 9, which goes into all
        // three channels.
        BYTE r = static_cast<BYTE>(((v >> 10) & 31) * 255 / 31);
        BYTE g = static_cast<BYTE>(((v >> 5) & 31) * 255 / 31);
        BYTE b = static_cast<BYTE>((v & 31) * 255 / 31);
        WORD l = static_cast<WORD>(luminance(r, g, b) * 31 / 255);
        v = static_cast<WORD>((l << 10) | (l << 5) | l);
        row[2 * x] = static_cast<BYTE>(v);
        row[2 * x + 1] = static_cast<BYTE>(v >> 8);
    }
}
}  // namespace

int imgGrayScale(ImgBitmapDesc* desc)
{
    if (!desc || desc->size != static_cast<int32_t>(sizeof *desc) || !desc->dib) return 0;
    int32_t total = dibTotalSizeOf(desc->dib);
    if (total <= 0) return 0;
    GmLock<BYTE> p(desc->dib);
    if (!p) return 0;
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(p.get());
    if (h->biSize != kDibHeaderSize || h->biCompression != BI_RGB) return 0;
    int bc = h->biBitCount;
    if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32) return 0;
    int32_t rowsNeeded = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    // Header, colour table and padded rows must fit into the block before anything is written; the
    // sum is taken in 64 bits so that large sizes do not wrap.
    uint64_t need = static_cast<uint64_t>(kDibHeaderSize) + dibColorTableBytes(h) +
                    static_cast<uint64_t>(dibRowStride(h->biWidth, bc)) * rowsNeeded;
    if (h->biWidth <= 0 || need > gmSize(desc->dib)) return 0;
    // Up to 8 bits the pixels are indexes into the colour table, so graying the table recolours
    // the picture and the pixel bytes stay untouched.
    if (bc <= 8) {
        RGBQUAD* table = reinterpret_cast<RGBQUAD*>(p.get() + kDibHeaderSize);
        int32_t n = dibColorCount(h);
        for (int32_t i = 0; i < n; ++i) {
            BYTE l = luminance(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
            table[i].rgbRed = table[i].rgbGreen = table[i].rgbBlue = l;
        }
        return 1;
    }
    int32_t width = h->biWidth;
    int32_t rows = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    int32_t stride = dibRowStride(width, h->biBitCount);
    BYTE* bits = dibBits(h);
    for (int32_t y = 0; y < rows; ++y) {
        // Rows are stepped by the stride, not by width times pixel size, because DIB rows are
        // padded to 4 bytes. Every row gets the same treatment, so top-down or bottom-up order
        // does not matter.
        BYTE* row = bits + static_cast<size_t>(y) * stride;
        if (h->biBitCount == 16) {
            grayRow16(row, width);
            continue;
        }
        int step = h->biBitCount / 8;
        for (int32_t x = 0; x < width; ++x) {
            BYTE* px = row + x * step;
            // DIB pixels are stored blue, green, red. In 32-bit pixels the fourth byte keeps its
            // value.
            BYTE l = luminance(px[2], px[1], px[0]);
            px[0] = px[1] = px[2] = l;
        }
    }
    return 1;
}
