// BMP file reader and writer. The reader checks every field it relies on
// against the bytes the file holds before allocating anything, so a
// damaged or hostile file is refused with one message.
#include "foundation/bmp.h"
#include "foundation/dib.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include <cstring>

namespace {
// The largest width and height accepted, the range of the older header.
const int32_t kMaxSide = 65535;

bool readExact(HANDLE f, void* p, uint32_t n) { return n == 0 || flRead(f, p, n) == n; }

bool writeExact(HANDLE f, const void* p, uint32_t n) { return n == 0 || flWrite(f, p, n) == n; }

// Joins the bytes one by one, so the address needs no alignment. The top byte is cast first
// because shifting a set high bit into a signed int would go wrong: 36 04 00 00 gives 0x436, or
// 1078.
uint32_t le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Reports and answers null in one expression, so each refusal in bmpReadHeader is a single return.
GmHandle unrecognized()
{
    msgErrorIds(nullptr, kStrBmpUnrecognized, kStrPressOk);
    return nullptr;
}

// The header as read, in the 40-byte form, and where things lie.
struct Layout {
    BITMAPINFOHEADER head;
    // The 12-byte header goes with 3-byte table entries, the 40-byte one with 4-byte entries.
    uint32_t entryBytes;    // 3 or 4
    int32_t colors;
    int64_t pixelStart;     // from the start position
};

// Checks a header against the bytes available from the start position.
bool checkHeader(Layout& l, int64_t headerEnd, int64_t pixelOffset, int64_t available)
{
    // All sums below are made in 64 bits, so that large header fields cannot wrap round and pass a
    // comparison. The positions count from where the picture starts, not from the start of the
    // file.
    const BITMAPINFOHEADER& h = l.head;
    if (h.biWidth <= 0 || h.biWidth > kMaxSide) return false;
    // A negative height marks rows stored top down. Both signs are bounded here, before the height
    // is negated for the row count.
    if (h.biHeight == 0 || h.biHeight > kMaxSide || h.biHeight < -kMaxSide) return false;
    if (h.biPlanes != 1) return false;
    switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    // Up to 8 bits the table has at most one entry per pixel value, so 4 bits allow 16; deeper
    // pictures may still carry a table of up to 256 entries.
    int64_t maxColors = h.biBitCount <= 8 ? (1 << h.biBitCount) : 256;
    if (h.biClrUsed > maxColors) return false;
    l.colors = dibColorCount(&h);
    // Colour masks lie where a table would: they are read as one of three
    // entries, so that the picture keeps them.
    if (h.biCompression == BI_BITFIELDS) {
        if (h.biBitCount != 16 && h.biBitCount != 32) return false;
        // Three 4-byte masks fill 12 bytes. Only the 40-byte form gets here, since the short
        // header leaves the compression field at zero.
        if (l.colors < 3) l.colors = 3;
    }
    int64_t tableEnd = headerEnd + static_cast<int64_t>(l.colors) * l.entryBytes;
    if (tableEnd > available) return false;
    // An offset of 0, as for a file without the "BM" header, means that the pixels follow the
    // table directly.
    l.pixelStart = pixelOffset ? pixelOffset : tableEnd;
    if (l.pixelStart > available) return false;
    int64_t rows = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4, and the
    // stride is 16 bytes.
    int64_t stride = ((static_cast<int64_t>(h.biBitCount) * h.biWidth + 31) / 32) * 4;
    int64_t image = h.biSizeImage ? static_cast<int64_t>(h.biSizeImage) : stride * rows;
    // Run-length encoded rows take fewer bytes than unpacked ones; any
    // other image must hold every row it declares.
    bool encoded = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    // The pixel start was checked against the available bytes above, so this difference is never
    // negative.
    if ((!encoded && stride * rows > image) || image > available - l.pixelStart) return false;
    return true;
}
}  // namespace

GmHandle bmpReadHeader(HANDLE file, int32_t prefix)
{
    if (file == INVALID_HANDLE_VALUE || !file || prefix < 0) return nullptr;
    // The picture may begin in the middle of a file: the caller's position is the origin for every
    // offset, and is added back only when seeking.
    uint32_t start = flTell(file);
    uint32_t size = flGetSize(file);
    if (size < start) return unrecognized();
    int64_t available = size - start;

    unsigned char fileHead[kBmpFileHeaderSize];
    if (available < kBmpFileHeaderSize || !readExact(file, fileHead, sizeof fileHead))
        return unrecognized();
    int64_t headerAt = 0, pixelOffset = 0;
    if (fileHead[0] == 'B' && fileHead[1] == 'M') {
        headerAt = kBmpFileHeaderSize;
        pixelOffset = le32(fileHead + 10);
    } else if (!flSeek(file, start)) {
        return unrecognized();
    }

    unsigned char raw[kDibHeaderSize];
    // The size field is read alone because it decides how many more bytes the header has.
    if (available - headerAt < 4 || !readExact(file, raw, 4)) return unrecognized();
    uint32_t headerSize = le32(raw);
    if (headerSize != kDibHeaderSize && headerSize != kDibCoreHeaderSize) return unrecognized();
    if (available - headerAt < headerSize || !readExact(file, raw + 4, headerSize - 4))
        return unrecognized();

    Layout l = {};
    if (headerSize == kDibCoreHeaderSize) {
        l.head.biWidth = le16(raw + 4);
        l.head.biHeight = le16(raw + 6);
        l.head.biPlanes = le16(raw + 8);
        l.head.biBitCount = le16(raw + 10);
        l.entryBytes = 3;
    } else {
        memcpy(&l.head, raw, sizeof l.head);
        l.entryBytes = 4;
    }
    // From here on both header forms are treated as the 40-byte one; the size read from the file
    // still serves to find the table.
    l.head.biSize = kDibHeaderSize;
    if (!checkHeader(l, headerAt + headerSize, pixelOffset, available)) return unrecognized();
    if (headerSize == kDibCoreHeaderSize) l.head.biClrImportant = l.colors;
    // The count is stored outright so that the header agrees with the table in the block,
    // including entries that hold colour masks.
    l.head.biClrUsed = l.colors;
    if (l.head.biSizeImage == 0)
        l.head.biSizeImage = dibImageSize(l.head.biWidth, l.head.biHeight, l.head.biBitCount);

    // Room is made for 4 bytes per entry even when the file has 3, because the table is widened in
    // place afterwards.
    GmHandle h = gmReAlloc(nullptr, prefix + kDibHeaderSize + l.colors * 4);
    if (!h) return nullptr;
    bool ok;
    {
        GmLock<> p(h);
        unsigned char* at = p.get() + prefix;
        memcpy(at, &l.head, sizeof l.head);
        unsigned char* table = at + kDibHeaderSize;
        ok = readExact(file, table, l.colors * l.entryBytes);
        if (ok && l.entryBytes == 3) {
            // Spread the 3-byte entries in place, last first.
            for (int32_t i = l.colors - 1; i >= 0; --i) {
                // All three bytes are fetched before any is written, since source and target
                // overlap: entry 1 moves from bytes 3..5 to 4..7. Going upwards instead, the zero
                // written at byte 3 for entry 0 would destroy the blue of entry 1.
                unsigned char b = table[i * 3], g = table[i * 3 + 1], r = table[i * 3 + 2];
                table[i * 4] = b;
                table[i * 4 + 1] = g;
                table[i * 4 + 2] = r;
                table[i * 4 + 3] = 0;
            }
        }
    }
    // A file may leave a gap between table and pixels, so the position after the table is not
    // relied on.
    if (ok) ok = flSeek(file, static_cast<uint32_t>(start + l.pixelStart));
    if (!ok) {
        gmFree(h);
        return unrecognized();
    }
    return h;
}

GmHandle bmpReadFile(const char* path, int32_t prefix)
{
    HANDLE f = flOpenRead(path);
    if (f == INVALID_HANDLE_VALUE) return nullptr;
    // On success the file stands at the pixels, and the read below continues from there without a
    // seek.
    GmHandle h = bmpReadHeader(f, prefix);
    if (!h) {
        flClose(f);
        return nullptr;
    }
    BITMAPINFOHEADER head;
    dibCopyHeader(h, prefix, &head);
    int32_t total = dibTotalSize(&head);
    int32_t pixelsAt = prefix + kDibHeaderSize + dibColorTableBytes(&head);
    // The sum is formed in 64 bits because prefix and picture together must still fit a 32-bit
    // signed size.
    if (total <= 0 || static_cast<int64_t>(prefix) + total > 0x7FFFFFFF ||
        !gmReAlloc(h, prefix + total)) {
        gmFree(h);
        flClose(f);
        return nullptr;
    }
    bool ok;
    {
        // The inner scope ends the lock before the failure path frees the block.
        GmLock<> p(h);
        // The image size is nonzero even if the file left it 0, as bmpReadHeader then fills it in.
        ok = readExact(f, p.get() + pixelsAt, head.biSizeImage);
    }
    flClose(f);
    if (!ok) {
        flReportError(nullptr, path, kFlErrReadFailed);
        gmFree(h);
        return nullptr;
    }
    return h;
}

int bmpWriteFile(const char* path, GmHandle dib)
{
    int32_t total = dibTotalSizeOf(dib);
    if (!total) return 0;
    HANDLE f = flCreate(path, false);
    if (f == INVALID_HANDLE_VALUE) return 0;
    bool ok;
    {
        GmLock<> p(dib);
        // The bytes not named here start as zero, which supplies the reserved field at 6..9.
        unsigned char head[kBmpFileHeaderSize] = {'B', 'M'};
        uint32_t fileSize = total + kBmpFileHeaderSize;
        // The first field of the DIB is its own header size. With 40 bytes and 256 four-byte
        // entries the pixels begin at 40 + 1024 + 14 = 1078.
        uint32_t pixelOffset = le32(p.get()) + dibColorTableBytes(p.get()) + kBmpFileHeaderSize;
        memcpy(head + 2, &fileSize, 4);
        memcpy(head + 10, &pixelOffset, 4);
        ok = writeExact(f, head, sizeof head) && writeExact(f, p.get(), total);
    }
    flClose(f);
    if (!ok) {
        flReportError(nullptr, path, kFlErrWrite);
        flDelete(path);   // a half-written picture would read back as damaged
        return 0;
    }
    return 1;
}
