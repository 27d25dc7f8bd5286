// Size rules of packed DIBs.
#include "foundation/dib.h"
#include <cstring>

namespace {
int32_t rd32(const void* p, int off)
{
    int32_t v;
    memcpy(&v, static_cast<const unsigned char*>(p) + off, 4);
    return v;
}

uint16_t rd16(const void* p, int off)
{
    uint16_t v;
    memcpy(&v, static_cast<const unsigned char*>(p) + off, 2);
    return v;
}

int32_t countForBits(int32_t bits)
{
    switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

int64_t stride64(int32_t width, int32_t bitCount)
{
    int64_t row = (static_cast<int64_t>(bitCount) * width + 7) / 8;
    return (row + 3) & ~static_cast<int64_t>(3);
}

// The table size without wrapping: a colours-used field read from outside
// may hold any 32-bit value.
int64_t tableBytes64(const void* dib)
{
    if (rd32(dib, 0) == kDibCoreHeaderSize) return countForBits(rd16(dib, 10)) * 3;
    uint32_t used = static_cast<uint32_t>(rd32(dib, kDibOffColorsUsed));
    return (used ? static_cast<int64_t>(used) : countForBits(rd16(dib, kDibOffBitCount))) * 4;
}
}  // namespace

int32_t dibColorCount(const void* dib)
{
    if (rd32(dib, 0) == kDibCoreHeaderSize) return countForBits(rd16(dib, 10));
    int32_t used = rd32(dib, kDibOffColorsUsed);
    if (used) return used;
    return countForBits(rd16(dib, kDibOffBitCount));
}

int32_t dibColorTableBytes(const void* dib)
{
    int64_t n = tableBytes64(dib);
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(n);
}

int32_t dibRowBytes(int32_t width, int32_t bitCount)
{
    return static_cast<int32_t>((static_cast<int64_t>(bitCount) * width + 7) / 8);
}

int32_t dibRowStride(int32_t width, int32_t bitCount)
{
    return static_cast<int32_t>(stride64(width, bitCount));
}

int32_t dibImageSize(int32_t width, int32_t height, int32_t bitCount)
{
    int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    int64_t n = stride64(width, bitCount) * rows;
    return n < 0 || n > 0x7FFFFFFF ? 0 : static_cast<int32_t>(n);
}

int32_t dibTotalSize(void* dib)
{
    int32_t size = rd32(dib, 0);
    int64_t image;
    if (size == kDibCoreHeaderSize) {
        image = dibImageSize(rd16(dib, 4), rd16(dib, 6), rd16(dib, 10));
    } else {
        image = static_cast<uint32_t>(rd32(dib, kDibOffImageSize));
        if (image == 0) {
            int32_t computed = dibImageSize(rd32(dib, kDibOffWidth), rd32(dib, kDibOffHeight),
                                            rd16(dib, kDibOffBitCount));
            memcpy(static_cast<unsigned char*>(dib) + kDibOffImageSize, &computed, 4);
            image = computed;
        }
    }
    int64_t total = static_cast<int64_t>(size) + tableBytes64(dib) + image;
    return total < 0 || total > 0x7FFFFFFF ? 0 : static_cast<int32_t>(total);
}

int32_t dibTotalSizeIn(void* dib, int64_t room)
{
    if (room < kDibHeaderSize) return 0;
    int32_t size = rd32(dib, 0);
    if (size != kDibHeaderSize && size != kDibCoreHeaderSize) return 0;
    int32_t total = dibTotalSize(dib);
    if (total <= 0 || total > room) return 0;
    // Unpacked rows are read whole by the platform, whatever the image size
    // field says: it must hold them.
    uint32_t compression = static_cast<uint32_t>(rd32(dib, kDibOffCompression));
    if (size == kDibHeaderSize && (compression == BI_RGB || compression == BI_BITFIELDS)) {
        int32_t height = rd32(dib, kDibOffHeight);
        int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
        int64_t need = stride64(rd32(dib, kDibOffWidth), rd16(dib, kDibOffBitCount)) * rows;
        if (need > static_cast<uint32_t>(rd32(dib, kDibOffImageSize))) return 0;
        // The platform reads three colour masks after the header.
        if (compression == BI_BITFIELDS && tableBytes64(dib) < 12) return 0;
    }
    return total;
}

int32_t dibTotalSizeOf(GmHandle h)
{
    if (gmSize(h) < kDibHeaderSize) return 0;
    GmLock<> p(h);
    return p ? dibTotalSizeIn(p.get(), gmSize(h)) : 0;
}

unsigned char* dibBits(void* dib)
{
    return static_cast<unsigned char*>(dib) + rd32(dib, 0) + dibColorTableBytes(dib);
}

void dibGetDims(GmHandle h, int32_t* width, int32_t* height)
{
    *width = *height = 0;
    if (gmSize(h) < kDibHeaderSize) return;
    GmLock<> p(h);
    if (!p) return;
    if (rd32(p.get(), 0) == kDibCoreHeaderSize) {
        *width = rd16(p.get(), 4);
        *height = rd16(p.get(), 6);
    } else {
        *width = rd32(p.get(), kDibOffWidth);
        *height = rd32(p.get(), kDibOffHeight);
    }
}

int dibCopyHeader(GmHandle h, int32_t offset, BITMAPINFOHEADER* out)
{
    if (!h || offset < 0 || static_cast<int64_t>(offset) + kDibHeaderSize > gmSize(h)) return 0;
    GmLock<> p(h);
    if (!p) return 0;
    memcpy(out, p.get() + offset, sizeof *out);
    if (out->biSize == kDibHeaderSize) {
        if (out->biSizeImage == 0)
            out->biSizeImage = dibImageSize(out->biWidth, out->biHeight, out->biBitCount);
        if (out->biClrUsed == 0) out->biClrUsed = dibColorCount(out);
    }
    return 1;
}

GmHandle dibDuplicate(const void* dib)
{
    // dibTotalSize may complete a 40-byte header: work on a copy of it.
    BITMAPINFOHEADER head = {};
    memcpy(&head, dib, rd32(dib, 0) == kDibHeaderSize ? kDibHeaderSize : kDibCoreHeaderSize);
    int32_t total = head.biSize == kDibHeaderSize ? dibTotalSize(&head)
                                                  : dibTotalSize(const_cast<void*>(dib));
    if (total <= 0) return nullptr;
    GmHandle h = gmFromBytes(dib, total);
    if (h && head.biSize == kDibHeaderSize) {
        GmLock<BITMAPINFOHEADER> p(h);
        p->biSizeImage = head.biSizeImage;
    }
    return h;
}
