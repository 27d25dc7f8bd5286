/*
 * Checks reading and writing of bitmap files against pictures built byte by byte in memory. The
 * helpers build a DIB, put a file header before it and store it as a temporary file; bmpReadFile
 * then turns the file into a memory block that is compared with the source bytes, and some blocks
 * are also drawn to check the colours. Other tests go from a block to a file and back, or feed in
 * damaged headers and failing writes. The message recorder, the allocation failure switch and the
 * file layer hooks are shared by the whole program, so a test that sets a switch or a hook has to
 * put it back.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/bmp.h"
#include "foundation/dib.h"
#include "foundation/flfile.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/msgrecorder.h"

typedef std::vector<unsigned char> Bytes;

namespace {
// Copies with memcpy because fields may sit at unaligned places, such as offsets 2 and 10 of the
// file header. The bytes land in the machine's order, little-endian on Windows, which is also the
// order of the file format.
void dibPut32(Bytes& b, size_t at, uint32_t v) { memcpy(&b[at], &v, 4); }
void dibPut16(Bytes& b, size_t at, uint16_t v) { memcpy(&b[at], &v, 2); }
uint32_t dibGet32(const unsigned char* p, size_t at)
{
    uint32_t v;
    memcpy(&v, p + at, 4);
    return v;
}

// A 40-byte-header DIB: 5 x 3 pixels at 8 bits (stride 8), 4 colours used.
Bytes dib8(uint32_t imageSizeField = 0)
{
    // 40 bytes of header, 4 x 4 of colour table and 24 of pixels make 80. Rows are padded to four
    // bytes, so 5 pixels take 8 bytes and 3 rows take 24.
    Bytes b(40 + 16 + 24);
    dibPut32(b, 0, 40);
    dibPut32(b, 4, 5);
    dibPut32(b, 8, 3);
    dibPut16(b, 12, 1);
    dibPut16(b, 14, 8);
    dibPut32(b, 20, imageSizeField);
    dibPut32(b, 32, 4);
    // The table bytes run 1, 11, 21 up to 151, all different, so a shifted or swapped entry shows
    // up in a comparison.
    for (int i = 0; i < 16; ++i) b[40 + i] = static_cast<unsigned char>(i * 10 + 1);
    // Indexes stay between 0 and 3, inside the four colours the header declares.
    for (int i = 0; i < 24; ++i) b[56 + i] = static_cast<unsigned char>(i % 4);
    return b;
}

// The offset counts from the start of the file and is stored as given, so a test can also pass one
// that does not fit the picture. The four bytes at offset 6 stay zero.
Bytes withFileHeader(const Bytes& dib, uint32_t pixelOffset)
{
    Bytes f(14 + dib.size());
    f[0] = 'B';
    f[1] = 'M';
    dibPut32(f, 2, static_cast<uint32_t>(dib.size() + 14));
    dibPut32(f, 10, pixelOffset);
    std::copy(dib.begin(), dib.end(), f.begin() + 14);
    return f;
}

std::string tempPath(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// CREATE_ALWAYS replaces what an earlier run left under the same name. With no bytes to write, the
// result is an empty file, which one of the damaged cases needs.
std::string writeTemp(const char* name, const Bytes& b)
{
    std::string p = tempPath(name);
    HANDLE f = CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    if (!b.empty()) WriteFile(f, b.data(), static_cast<DWORD>(b.size()), &n, nullptr);
    CloseHandle(f);
    return p;
}

Bytes readAll(const std::string& p)
{
    HANDLE f = CreateFileA(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    Bytes b(GetFileSize(f, nullptr));
    DWORD n = 0;
    if (!b.empty()) ReadFile(f, b.data(), static_cast<DWORD>(b.size()), &n, nullptr);
    CloseHandle(f);
    return b;
}

// Copies up to the end of the block as gmSize reports it. Tests that allow a block larger than the
// picture trim the result before comparing.
Bytes blockBytes(GmHandle h, size_t from = 0)
{
    GmLock<unsigned char> p(h);
    return Bytes(p.get() + from, p.get() + gmSize(h));
}
}  // namespace

TEST(BmpFile, WriteCompletesTheImageSizeAndReadBackIsIdentical)
{
    MsgRecorder rec;
    LeakCheck leaks;
    // An image size of 0 is allowed for uncompressed pixels, so the writer has to work it out: 8
    // bytes x 3 rows = 24.
    Bytes src = dib8(0);
    GmHandle h = gmFromBytes(src.data(), static_cast<int32_t>(src.size()));
    std::string path = tempPath("bmp_roundtrip.bmp");
    ASSERT_EQ(bmpWriteFile(path.c_str(), h), 1);
    {
        GmLock<unsigned char> p(h);
        EXPECT_EQ(dibGet32(p.get(), 20), 24u);   // the block now holds the computed size
    }
    Bytes file = readAll(path);
    ASSERT_EQ(file.size(), 14u + 40 + 16 + 24);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // 14 + 40 + 16 + 24 = 94 bytes for the whole file, with the pixels starting at 14 + 40 + 16 =
    // 70.
    EXPECT_EQ(dibGet32(file.data(), 2), 14u + 40 + 16 + 24);
    EXPECT_EQ(dibGet32(file.data(), 6), 0u);
    EXPECT_EQ(dibGet32(file.data(), 10), 14u + 40 + 16);
    EXPECT_EQ(dibGet32(file.data(), 14 + 20), 24u);

    GmHandle back = bmpReadFile(path.c_str(), 0);
    ASSERT_NE(back, nullptr);
    // Compared with the block and not with src, whose image size field is still 0.
    EXPECT_EQ(blockBytes(back), blockBytes(h));
    std::string again = tempPath("bmp_roundtrip2.bmp");
    // Writing what was read must give the same file byte for byte, so nothing is lost or added on
    // the way.
    ASSERT_EQ(bmpWriteFile(again.c_str(), back), 1);
    EXPECT_EQ(readAll(again), file);
    EXPECT_EQ(rec.count(), 0u);
    gmFree(back);
    gmFree(h);
    DeleteFileA(path.c_str());
    DeleteFileA(again.c_str());
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(BmpFile, PrefixLeavesRoomBeforeTheDib)
{
    Bytes src = dib8(24);
    std::string path = writeTemp("bmp_prefix.bmp", withFileHeader(src, 14 + 40 + 16));
    GmHandle h = bmpReadFile(path.c_str(), 102);
    ASSERT_NE(h, nullptr);
    // The 102 bytes in front belong to the caller, and the 80 bytes of the DIB follow them: at
    // least 182 in all.
    ASSERT_GE(gmSize(h), 102u + src.size());
    Bytes got = blockBytes(h, 102);
    got.resize(src.size());
    EXPECT_EQ(got, src);
    gmFree(h);
    DeleteFileA(path.c_str());
}

TEST(BmpFile, FileWithoutFileHeaderIsReadFromItsFirstByte)
{
    // The file starts with the header size 40 instead of the letters "BM", and no pixel offset is
    // given, so the pixels are taken to follow the colour table directly.
    Bytes src = dib8(24);
    std::string path = writeTemp("bmp_bare.bmp", src);
    GmHandle h = bmpReadFile(path.c_str(), 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(blockBytes(h), src);
    gmFree(h);
    DeleteFileA(path.c_str());
}

TEST(BmpFile, CoreHeaderBecomesAFortyByteHeader)
{
    // 12-byte header, 8 bits, 3 x 2 pixels (stride 4), 256 three-byte entries.
    Bytes core(12 + 256 * 3 + 8);
    // In this older header the width and height are 16-bit fields at offsets 4 and 6, followed by
    // planes and bit count. That is why dibPut16 is used where the 40-byte header takes 32-bit
    // values.
    dibPut32(core, 0, 12);
    dibPut16(core, 4, 3);
    dibPut16(core, 6, 2);
    dibPut16(core, 8, 1);
    dibPut16(core, 10, 8);
    for (int i = 0; i < 256; ++i) {
        core[12 + i * 3] = static_cast<unsigned char>(i);           // blue
        core[12 + i * 3 + 1] = static_cast<unsigned char>(255 - i); // green
        core[12 + i * 3 + 2] = 7;                                   // red
    }
    for (int i = 0; i < 8; ++i) core[12 + 768 + i] = static_cast<unsigned char>(0xA0 + i);
    std::string path = writeTemp("bmp_core.bmp", withFileHeader(core, 14 + 12 + 768));
    GmHandle h = bmpReadFile(path.c_str(), 0);
    ASSERT_NE(h, nullptr);
    // The table grows from 256 x 3 = 768 to 256 x 4 = 1024 bytes, so the pixels have to move as
    // well: 40 + 1024 + 8 = 1072.
    ASSERT_EQ(gmSize(h), 40u + 1024 + 8);
    GmLock<unsigned char> p(h);
    BITMAPINFOHEADER head;
    memcpy(&head, p.get(), 40);
    EXPECT_EQ(head.biSize, 40u);
    EXPECT_EQ(head.biWidth, 3);
    EXPECT_EQ(head.biHeight, 2);
    EXPECT_EQ(head.biBitCount, 8);
    EXPECT_EQ(head.biClrUsed, 256u);
    EXPECT_EQ(head.biClrImportant, 256u);
    EXPECT_EQ(head.biSizeImage, 8u);
    EXPECT_EQ(dibColorTableBytes(p.get()), 1024);
    // Each entry keeps its blue, green, red order and gains a zero fourth byte. Blue rises while
    // green falls, so entries read at the wrong step would not match.
    for (int i = 0; i < 256; ++i) {
        const unsigned char* e = p.get() + 40 + i * 4;
        ASSERT_EQ(e[0], i);
        ASSERT_EQ(e[1], 255 - i);
        ASSERT_EQ(e[2], 7);
        ASSERT_EQ(e[3], 0);
    }
    // The first and the last pixel byte show that the whole run arrived behind the wider table.
    EXPECT_EQ(p.get()[40 + 1024], 0xA0);
    EXPECT_EQ(p.get()[40 + 1024 + 7], 0xA7);
    gmFree(h);
    DeleteFileA(path.c_str());
}

// Run-length encoded pictures hold fewer bytes than their rows would take
// unpacked; the image size field counts the encoded bytes.
TEST(BmpFile, RunLengthEncodedPicturesAreRead)
{
    const Bytes rle8 = {8, 1, 0, 0,    // bottom row: eight pixels of colour 1, end of line
                        8, 2, 0, 1};   // top row: eight of colour 2, end of picture
    // In the 4-bit form the second byte of a pair holds two colour indexes used in turn, so 0x11
    // gives eight pixels of colour 1.
    const Bytes rle4 = {8, 0x11, 0, 0, 8, 0x22, 0, 1};
    const struct {
        int bits, compression;
        const Bytes* data;
    } rows[] = {{8, BI_RLE8, &rle8}, {4, BI_RLE4, &rle4}};
    for (const auto& r : rows) {
        Bytes dib(40 + 16);
        dibPut32(dib, 0, 40);
        dibPut32(dib, 4, 8);
        dibPut32(dib, 8, 2);
        dibPut16(dib, 12, 1);
        dibPut16(dib, 14, static_cast<uint16_t>(r.bits));
        dibPut32(dib, 16, static_cast<uint32_t>(r.compression));
        // At 8 bits the field says 8, while unpacked rows would need 8 x 2 = 16. The check that
        // refuses sizes below stride x height must therefore leave encoded pictures alone.
        dibPut32(dib, 20, static_cast<uint32_t>(r.data->size()));
        dibPut32(dib, 32, 4);
        // Table entries are stored as blue, green, red and a spare byte. Offset 2 of an entry is
        // therefore red and offset 0 is blue.
        dib[40 + 4 + 2] = 0xFF;   // colour 1 red
        dib[40 + 8 + 0] = 0xFF;   // colour 2 blue
        dib.insert(dib.end(), r.data->begin(), r.data->end());
        std::string path = writeTemp("bmp_rle.bmp", withFileHeader(dib, 14 + 40 + 16));
        MsgRecorder rec;
        GmHandle h = bmpReadFile(path.c_str(), 0);
        ASSERT_NE(h, nullptr) << r.bits;
        EXPECT_EQ(rec.count(), 0u);
        Bytes got = blockBytes(h);
        got.resize(dib.size());
        EXPECT_EQ(got, dib);

        DibCanvas canvas(8, 2);
        ASSERT_TRUE(canvas.ok());
        EXPECT_EQ(dibDrawBlockInRect(canvas.dc(), h, PageRect{0, 0, 8, 2}, SRCCOPY), 1);
        // The canvas counts rows from the top and gives colours as red, green, blue from the high
        // byte down, so row 1 is the first row stored in the file.
        EXPECT_EQ(canvas.at(3, 1), 0xFF0000u) << r.bits;   // bottom row red
        EXPECT_EQ(canvas.at(5, 0), 0x0000FFu) << r.bits;   // top row blue
        gmFree(h);
        DeleteFileA(path.c_str());
    }
}

// Pictures of 16 or 32 bits with colour masks: the three masks follow the
// header where a table would be and stay there as a three-entry table.
TEST(BmpFile, ColourMasksAreKeptAsTheTable)
{
    // Header 40, three masks of 4 bytes and one row of two 16-bit pixels: 56 bytes.
    Bytes dib(40 + 12 + 4);
    dibPut32(dib, 0, 40);
    dibPut32(dib, 4, 2);
    dibPut32(dib, 8, 1);
    dibPut16(dib, 12, 1);
    dibPut16(dib, 14, 16);
    dibPut32(dib, 16, BI_BITFIELDS);
    dibPut32(dib, 20, 4);
    dibPut32(dib, 40, 0xF800);   // 5-6-5 red, green, blue
    dibPut32(dib, 44, 0x07E0);
    dibPut32(dib, 48, 0x001F);
    dibPut16(dib, 52, 0xF800);   // a red pixel, then a green one
    dibPut16(dib, 54, 0x07E0);
    // Both forms of the file must lead to the same block. Without a file header, the start of the
    // pixels has to be worked out from the masks.
    for (bool fileHeader : {true, false}) {
        std::string path =
            writeTemp("bmp_masks.bmp", fileHeader ? withFileHeader(dib, 14 + 40 + 12) : dib);
        MsgRecorder rec;
        GmHandle h = bmpReadFile(path.c_str(), 0);
        ASSERT_NE(h, nullptr) << fileHeader;
        EXPECT_EQ(rec.count(), 0u);
        Bytes got = blockBytes(h);
        got.resize(dib.size());
        Bytes expected = dib;
        // The source leaves this field at 0. The reader fills it in, so that code working from the
        // colour count steps over the 12 mask bytes to reach the pixels.
        dibPut32(expected, 32, 3);   // colours used: the three masks
        EXPECT_EQ(got, expected) << fileHeader;
        EXPECT_EQ(dibTotalSizeOf(h), 56);
        DibCanvas canvas(2, 1);
        ASSERT_TRUE(canvas.ok());
        EXPECT_EQ(dibDrawBlockInRect(canvas.dc(), h, PageRect{0, 0, 2, 1}, SRCCOPY), 1);
        EXPECT_EQ(canvas.at(0, 0), 0xFF0000u) << fileHeader;
        EXPECT_EQ(canvas.at(1, 0), 0x00FF00u) << fileHeader;
        gmFree(h);
        DeleteFileA(path.c_str());
    }
}

// Each file is refused with the one message before anything is allocated:
// an allocation would fail and show its own box.
TEST(BmpFile, DamagedFilesAreRefusedBeforeAllocating)
{
    struct Case {
        const char* what;
        Bytes file;
    };
    // Changes one field of an otherwise sound picture. Offsets count from the DIB, not from the
    // file, and a width of 2 is for the 16-bit fields.
    auto field = [](size_t at, uint32_t v, int width = 4) {
        Bytes b = dib8(24);
        if (width == 4) dibPut32(b, at, v); else dibPut16(b, at, static_cast<uint16_t>(v));
        return withFileHeader(b, 14 + 40 + 16);
    };
    // One byte short of the 24 pixel bytes is already enough to be refused.
    Bytes shortPixels = withFileHeader(dib8(24), 14 + 40 + 16);
    shortPixels.resize(shortPixels.size() - 1);
    Bytes tableOutside = dib8(24);
    // Leaves 8 of the 16 bytes that the four declared colours need.
    tableOutside.resize(40 + 8);
    Bytes bigHeader = dib8(24);
    dibPut32(bigHeader, 0, 108);
    // Several values sit just past a limit: 23 against the needed 24 bytes, or 300 colours where 8
    // bits can number 256. The huge height tests the arithmetic, since 0x40000000 rows x 8 bytes
    // is 2 to the power 33, which wraps to 0 in 32 bits and would look like a small picture.
    std::vector<Case> cases = {
        {"header size 108", withFileHeader(bigHeader, 0)},
        {"header size 0", field(14 - 14, 0)},
        {"width 0", field(4, 0)},
        {"negative width", field(4, static_cast<uint32_t>(-5))},
        {"huge width", field(4, 100000)},
        {"height 0", field(8, 0)},
        {"huge height", field(8, 0x40000000)},
        {"planes 2", field(12, 2, 2)},
        {"bit count 2", field(14, 2, 2)},
        {"bit count 0", field(14, 0, 2)},
        {"300 colours at 8 bits", field(32, 300)},
        {"17 colours at 4 bits", [] {
             // Four bits can number 16 colours, so 17 is one too many. Two fields change here,
             // which the field helper cannot do.
             Bytes b = dib8(24);
             dibPut16(b, 14, 4);
             dibPut32(b, 32, 17);
             return withFileHeader(b, 0);
         }()},
        {"image size below stride x height", field(20, 23)},
        {"colour masks at 8 bits", field(16, BI_BITFIELDS)},
        {"image size beyond the file", field(20, 0x7FFFFFF0)},
        {"pixels cut short", shortPixels},
        {"pixel offset beyond the file", withFileHeader(dib8(24), 100000)},
        {"colour table beyond the file", tableOutside},
        {"five bytes", Bytes{'B', 'M', 1, 2, 3}},
        {"empty file", Bytes{}},
    };
    for (const Case& c : cases) {
        std::string path = writeTemp("bmp_bad.bmp", c.file);
        MsgRecorder rec;
        LeakCheck leaks;
        gmFailAfter(1);
        EXPECT_EQ(bmpReadFile(path.c_str(), 0), nullptr) << c.what;
        // Switched off before the assertions, because a failing ASSERT leaves the test at once and
        // would keep the failure armed for the tests that follow.
        gmFailAfter(0);
        ASSERT_EQ(rec.count(), 1u) << c.what;
        EXPECT_EQ(rec.last().text, "Unrecognized file type ") << c.what;
        EXPECT_EQ(rec.last().caption, "Press OK button to continue");
        EXPECT_EQ(leaks.delta(), 0) << c.what;
        DeleteFileA(path.c_str());
    }
}

TEST(BmpFile, HeaderReaderLeavesTheFileAtThePixels)
{
    Bytes src = dib8(24);
    Bytes file = withFileHeader(src, 14 + 40 + 16 + 4);   // four spare bytes before the pixels
    // The extra bytes go in at 70, right behind the table, which moves the pixels to the offset of
    // 74 already stored in the header.
    file.insert(file.begin() + 14 + 40 + 16, 4, 0xEE);
    std::string path = writeTemp("bmp_offset.bmp", file);
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    GmHandle h = bmpReadHeader(f, 8);
    ASSERT_NE(h, nullptr);
    // Room for the prefix of 8, the header and the table is all that is asked for here: 8 + 40 +
    // 16 = 64.
    EXPECT_GE(gmSize(h), 8u + 40 + 16);
    // The position must follow the stored offset and not the end of the table at 70, so that a
    // caller can read the pixels straight on.
    EXPECT_EQ(SetFilePointer(f, 0, nullptr, FILE_CURRENT), 14u + 40 + 16 + 4);
    CloseHandle(f);
    gmFree(h);
    EXPECT_EQ(bmpReadHeader(INVALID_HANDLE_VALUE, 0), nullptr);
    DeleteFileA(path.c_str());
}

namespace {
// Counts the writes made through the hook. It has to be 0 when the hook goes in, or the wrong
// write is cut.
int g_writes = 0;
// Writes only half of the second write (the DIB after the file header).
BOOL WINAPI halfSecondWrite(HANDLE f, LPCVOID p, DWORD n, LPDWORD put, LPOVERLAPPED o)
{
    // The call still reports success and only the count put back is too small, so the writer has
    // to compare that count with what it asked for.
    if (++g_writes == 2) n /= 2;
    return WriteFile(f, p, n, put, o);
}
}  // namespace

TEST(BmpFile, FileErrorsAreReportedOnce)
{
    MsgRecorder rec;
    std::string missing = tempPath("bmp_missing_xyz.bmp");
    EXPECT_EQ(bmpReadFile(missing.c_str(), 0), nullptr);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, missing + "\r\n  does not exist");

    // A null block is turned down without a message, so the count stays at the one box from the
    // read.
    EXPECT_EQ(bmpWriteFile(missing.c_str(), nullptr), 0);
    EXPECT_EQ(rec.count(), 1u);

    // A device that refuses every write.
    Bytes src = dib8(0);
    GmHandle h = gmFromBytes(src.data(), static_cast<int32_t>(src.size()));
    rec.clear();
    // Where drive Z: is the Unix root, as Wine sets it up, this is /dev/full: opening it works and
    // each write fails as on a full disk.
    EXPECT_EQ(bmpWriteFile("Z:\\dev\\full", h), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Error writing file\r\n  Z:\\dev\\full");

    // A short write of the pixels, injected through the file layer.
    g_writes = 0;
    // The whole set of hooks is copied twice, one copy to change and one to put back. It is put
    // back before the assertions, so a failure here cannot leave the short write in place for
    // other tests.
    FlOsHooks hooks = flGetOsHooks(), saved = hooks;
    hooks.writeFile = halfSecondWrite;
    flSetOsHooks(&hooks);
    rec.clear();
    std::string shortPath = tempPath("bmp_short.bmp");
    EXPECT_EQ(bmpWriteFile(shortPath.c_str(), h), 0);
    flSetOsHooks(&saved);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Error writing file\r\n  " + shortPath);
    // No half-written picture is left behind to be read later.
    EXPECT_EQ(GetFileAttributesA(shortPath.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(shortPath.c_str());

    // A block too small for the DIB its header describes is not written.
    GmHandle cut = gmFromBytes(src.data(), 60);
    rec.clear();
    std::string path = tempPath("bmp_cut.bmp");
    // Removes a file left by an earlier run. Otherwise finding none below would not prove that the
    // call created none.
    DeleteFileA(path.c_str());
    EXPECT_EQ(bmpWriteFile(path.c_str(), cut), 0);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    gmFree(cut);
    gmFree(h);
}
