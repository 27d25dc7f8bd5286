// PCX pictures, a small run-length codec of our own.
//
// Header (128 bytes, little-endian):
//    0  1  maker, 10          1  1  version (0..5)      2  1  encoding, 1 (runs)
//    3  1  bits per pixel      4  8  xmin, ymin, xmax, ymax (int16 each)
//   12  4  dots per inch      16 48  16-colour palette   64  1  reserved
//   65  1  planes             66  2  bytes per plane line (even)
//   68  2  palette kind (1)   70 58  screen size, filler
// Rows follow as runs: a byte 0xC0 | n repeats the next byte n times, any
// other byte stands for itself. 8-bit pictures with one plane end with 0x0C
// and a 768-byte palette; three 8-bit planes hold red, green and blue.
#include "graphics/imglayer.h"
#include "graphics/imgwic.h"
#include "foundation/dib.h"
#include <cstring>
#include <vector>

namespace {
// 769 is the 0x0C mark plus 256 red, green and blue triples: 1 + 256 * 3.
enum { kPcxHeader = 128, kPcxPalette = 769 };

// The cast restores the sign: bytes FF FF read as -1. A caller that needs the unsigned value casts
// it back, as pcxDecode does for the bytes per line.
int16_t rd16(const unsigned char* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
// Stores the low 16 bits, low byte first: 300 becomes 2C 01.
void wr16(unsigned char* p, int v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// Expands runs into exactly n bytes; false when the data ends first.
bool unpack(const unsigned char* p, uint32_t avail, uint32_t* at, unsigned char* out, size_t n)
{
    size_t o = 0;
    // The position is advanced in a copy and handed back only when all n bytes are filled, so the
    // next call goes on right behind the last byte read.
    uint32_t i = *at;
    while (o < n) {
        if (i >= avail) return false;
        unsigned char c = p[i++];
        size_t run = 1;
        // Both top bits set mark a count in the low six bits: C5 20 gives five bytes of 20. A
        // count of zero uses up its value byte and writes nothing; the loop still ends because i
        // moves on.
        if ((c & 0xC0) == 0xC0) {
            run = c & 0x3F;
            if (i >= avail) return false;
            c = p[i++];
        }
        // A run that crosses the end of the picture is cut there.
        if (run > n - o) run = n - o;
        // pcxDecode asks for one row of all planes per call, so a run may pass from one plane into
        // the next within that row.
        memset(out + o, c, run);
        o += run;
    }
    *at = i;
    return true;
}

// Appends the n bytes of one plane line as runs, taking the longest run at each position, up to 63
// because the count has six bits. Seventy equal bytes become a run of 63 and a run of 7.
void packLine(const unsigned char* s, int32_t n, std::vector<unsigned char>& out)
{
    for (int32_t i = 0; i < n;) {
        unsigned char c = s[i];
        int32_t run = 1;
        while (i + run < n && run < 63 && s[i + run] == c) ++run;
        // A single byte below 0xC0 goes out bare. One with both top bits set needs a count even
        // when alone, or the reader would take it for a count itself: C5 is written as C1 C5.
        if (run > 1 || (c & 0xC0) == 0xC0) out.push_back(static_cast<unsigned char>(0xC0 | run));
        out.push_back(c);
        i += run;
    }
}
}  // namespace

// Turns a PCX file in memory into a bottom-up DIB with 8 or 24 bits per pixel. The header is
// checked before anything is allocated; on failure *out stays null, on success the new block
// belongs to the caller.
int pcxDecode(const unsigned char* p, uint32_t n, GmHandle* out)
{
    *out = nullptr;
    if (!p || n < kPcxHeader || p[0] != 10 || p[2] != 1) return kImgUnknownContent;
    int bpp = p[3], planes = p[65];
    // The corners are inclusive, hence the + 1: xmin 0 and xmax 639 make 640. The subtraction runs
    // in 32 bits, so extreme 16-bit corners cannot overflow it.
    int32_t w = static_cast<int32_t>(rd16(p + 8)) - rd16(p + 4) + 1;
    int32_t h = static_cast<int32_t>(rd16(p + 10)) - rd16(p + 6) + 1;
    // Read as unsigned, so a line of 32768 bytes or more does not turn negative.
    int32_t bpl = static_cast<uint16_t>(rd16(p + 66));
    if (w <= 0 || h <= 0 || w > kImgMaxSide || h > kImgMaxSide ||
        static_cast<int64_t>(w) * h > kImgMaxPixels)
        return kImgBadSize;
    if (bpp != 8 || (planes != 1 && planes != 3)) return kImgSubtype;
    // A line may be longer than the picture is wide because of padding. A shorter one would let
    // the copying below read beyond its plane.
    if (bpl < w) return kImgDamaged;
    const bool paletted = planes == 1;
    int32_t colours = paletted ? 256 : 0;
    int32_t bitCount = paletted ? 8 : 24;
    int32_t stride = dibRowStride(w, bitCount);
    int32_t image = dibImageSize(w, h, bitCount);
    if (image <= 0) return kImgBadSize;
    // The palette sits in the last 769 bytes; without its mark the picture
    // is gray.
    const unsigned char* pal = nullptr;
    // The length test comes first, so the mark is looked up only where a header and a whole
    // palette fit. The triples start one byte after the mark.
    if (paletted && n >= kPcxHeader + kPcxPalette && p[n - kPcxPalette] == 0x0C) pal = p + n - 768;
    // With a palette present the rows must end before it, otherwise unpack could read colours as
    // picture data.
    uint32_t avail = pal ? n - kPcxPalette : n;
    GmHandle dib = gmReAlloc(nullptr, kDibHeaderSize + colours * 4 + image);
    if (!dib) return kImgNoMemory;
    std::vector<unsigned char> line;
    try {
        // One buffer holds a whole row with its planes one after the other, each bpl bytes long.
        line.resize(static_cast<size_t>(bpl) * planes);
    } catch (...) {
        gmFree(dib);
        return kImgNoMemory;
    }
    int rc = kImgOk;
    {
        // The lock lives in this inner block, so it is gone before the handle is freed or handed
        // out.
        GmLock<unsigned char> d(dib);
        BITMAPINFOHEADER* bh = reinterpret_cast<BITMAPINFOHEADER*>(d.get());
        memset(bh, 0, kDibHeaderSize);
        bh->biSize = kDibHeaderSize;
        bh->biWidth = w;
        bh->biHeight = h;
        bh->biPlanes = 1;
        bh->biBitCount = static_cast<WORD>(bitCount);
        bh->biSizeImage = static_cast<DWORD>(image);
        bh->biClrUsed = static_cast<DWORD>(colours);
        RGBQUAD* table = reinterpret_cast<RGBQUAD*>(d.get() + kDibHeaderSize);
        for (int32_t i = 0; i < colours; ++i) {
            // Without a palette entry i becomes the gray (i, i, i).
            table[i].rgbRed = pal ? pal[3 * i] : static_cast<BYTE>(i);
            table[i].rgbGreen = pal ? pal[3 * i + 1] : static_cast<BYTE>(i);
            table[i].rgbBlue = pal ? pal[3 * i + 2] : static_cast<BYTE>(i);
            table[i].rgbReserved = 0;
        }
        unsigned char* bits = d.get() + kDibHeaderSize + colours * 4;
        // Clears the padding at the end of the rows too, which the loop below does not write.
        memset(bits, 0, static_cast<size_t>(image));
        uint32_t at = kPcxHeader;
        for (int32_t y = 0; y < h; ++y) {
            if (!unpack(p, avail, &at, line.data(), line.size())) {
                rc = kImgDamaged;
                break;
            }
            // PCX rows run from the top, while a positive biHeight means bottom-up: row 0 lands in
            // the last stride.
            unsigned char* row = bits + static_cast<size_t>(h - 1 - y) * stride;
            if (paletted) {
                memcpy(row, line.data(), static_cast<size_t>(w));
            } else {
                for (int32_t x = 0; x < w; ++x) {
                    // The DIB stores blue, green, red; the planes come as red, green, blue at 0,
                    // bpl and 2 * bpl.
                    row[3 * x + 2] = line[x];
                    row[3 * x + 1] = line[bpl + x];
                    row[3 * x] = line[2 * bpl + x];
                }
            }
        }
    }
    if (rc != kImgOk) {
        gmFree(dib);
        return rc;
    }
    *out = dib;
    return kImgOk;
}

// Writes 8-bit uncompressed DIBs with their palette as one plane and hands other DIBs to
// imgTopDownRows24, to be stored as three planes. The caller owns the block in *out.
int pcxEncode(GmHandle dib, GmHandle* out)
{
    *out = nullptr;
    if (dibTotalSizeOf(dib) <= 0) return kImgBadParameter;
    int bitCount;
    {
        GmLock<BITMAPINFOHEADER> bh(dib);
        // Zero leads to the 24-bit branch. The palette branch needs the plain header, because it
        // reads the colour table at kDibHeaderSize.
        bitCount = bh->biSize == kDibHeaderSize && bh->biCompression == BI_RGB ? bh->biBitCount : 0;
    }
    // The header's room is reserved as zeros and filled in at the end, when the size is known;
    // xmin and ymin stay 0.
    std::vector<unsigned char> file(kPcxHeader, 0);
    int32_t w = 0, h = 0;
    try {
        if (bitCount == 8) {
            GmLock<unsigned char> d(dib);
            const BITMAPINFOHEADER* bh = reinterpret_cast<const BITMAPINFOHEADER*>(d.get());
            w = bh->biWidth;
            h = bh->biHeight < 0 ? -bh->biHeight : bh->biHeight;
            // Rounds up to an even length: 5 becomes 6. The extra byte keeps the zero the line was
            // created with.
            int32_t bpl = (w + 1) & ~1;
            int32_t stride = dibRowStride(w, 8);
            const unsigned char* bits = dibBits(d.get());
            std::vector<unsigned char> line(static_cast<size_t>(bpl), 0);
            for (int32_t y = 0; y < h; ++y) {
                // A negative height means the rows are already top-down; otherwise they are taken
                // from the last one backwards.
                int32_t src = bh->biHeight < 0 ? y : h - 1 - y;
                memcpy(line.data(), bits + static_cast<size_t>(src) * stride, static_cast<size_t>(w));
                packLine(line.data(), bpl, file);
            }
            file.push_back(0x0C);
            const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(d.get() + kDibHeaderSize);
            int32_t n = dibColorCount(d.get());
            for (int32_t i = 0; i < 256; ++i) {
                // A short colour table is filled up with black, since the decoder finds the
                // palette by counting 769 bytes back from the end.
                RGBQUAD q = i < n ? table[i] : RGBQUAD{0, 0, 0, 0};
                file.push_back(q.rgbRed);
                file.push_back(q.rgbGreen);
                file.push_back(q.rgbBlue);
            }
            file[65] = 1;
            wr16(&file[66], bpl);
        } else {
            int rc = kImgOk;
            GmHandle rows = imgTopDownRows24(dib, &w, &h, &rc);
            if (!rows) return rc;
            int32_t bpl = (w + 1) & ~1;
            int32_t stride = dibRowStride(w, 24);
            {
                GmLock<unsigned char> r(rows);
                std::vector<unsigned char> plane(static_cast<size_t>(bpl), 0);
                for (int32_t y = 0; y < h; ++y) {
                    const unsigned char* row = r.get() + static_cast<size_t>(y) * stride;
                    for (int c = 2; c >= 0; --c) {   // red, green, blue planes
                        for (int32_t x = 0; x < w; ++x) plane[x] = row[3 * x + c];
                        packLine(plane.data(), bpl, file);
                    }
                }
            }
            gmFree(rows);
            file[65] = 3;
            wr16(&file[66], bpl);
        }
    } catch (...) {
        return kImgNoMemory;
    }
    file[0] = 10;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    // The far corner is inclusive, so it is one less than the size.
    wr16(&file[8], w - 1);
    wr16(&file[10], h - 1);
    wr16(&file[12], 96);
    wr16(&file[14], 96);
    wr16(&file[68], 1);
    // The size goes on as an int32_t, so a larger file is refused before the cast.
    if (file.size() > 0x7FFFFFFF) return kImgBadSize;
    *out = gmFromBytes(file.data(), static_cast<int32_t>(file.size()));
    return *out ? kImgOk : kImgNoMemory;
}
