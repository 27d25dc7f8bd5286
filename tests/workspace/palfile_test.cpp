// Palette files: the layout written, round trips, the header and count
// checks, the safe save, the default palette, GDI palettes from colour lists
// and page palette blocks, and damaged copies read without a crash.
#include <gtest/gtest.h>
#include <windows.h>
#include <iterator>
#include <string>
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "foundation/pal.h"
#include "model/qzfhdr.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "workspace/palfile.h"
#include "tests/workspace/wstesthelp.h"

namespace {
// Writes palette files into a scratch folder, patches chosen bytes and reads them back, then hands
// colour lists and page palette blocks to GDI. The patches rely on the layout that the first test
// pins down: type word at 16, packet length at 40, colour count at 44 and four-byte colours from
// 46. Out parameters are preset to odd values, so a zero after a refusal proves that the reader
// wrote it. Hooks for file writing, error reports and failing memory are global, and a test that
// sets one puts it back before it goes on to check the results.
GmHandle colourList(std::initializer_list<COLORREF> colours)
{
    std::vector<COLORREF> v(colours);
    return gmFromBytes(v.data(), static_cast<int32_t>(4 * v.size()));
}

// Copies the bytes instead of casting the pointer, so the offset need not be aligned. The caller
// must make sure that two bytes exist at it.
int16_t get16at(const Bytes& b, size_t at)
{
    int16_t v;
    memcpy(&v, &b[at], 2);
    return v;
}

std::vector<int> g_reported;
// Keeps the message number instead of showing the message, so the header check can be tested by
// number.
void recordReport(int textId, int) { g_reported.push_back(textId); }

}  // namespace

TEST(PalFile, WritesHeaderLengthCountAndColours)
{
    ScratchDir dir;
    // The file takes 46 + 4n bytes and the packet length is 6 + 4n: it counts its own four bytes,
    // the two of the count and the colours. For three colours that is 18, and 40 + 18 gives the
    // file size of 58.
    struct Case {
        int n;
        size_t size;
        int32_t length;
    } cases[] = {{0, 46, 6}, {1, 50, 10}, {3, 58, 18}, {50, 246, 206}};
    for (const Case& c : cases) {
        std::vector<COLORREF> v;
        for (int i = 0; i < c.n; ++i) v.push_back(0x010203u * static_cast<COLORREF>(i + 1));
        // An empty palette is passed as a null list with count 0 and must still produce a complete
        // file.
        GmHandle list = c.n ? gmFromBytes(v.data(), 4 * c.n) : nullptr;
        std::string path = dir.file("p" + std::to_string(c.n) + ".pal");
        MsgRecorder boxes;
        ASSERT_EQ(1, palWriteFile(path.c_str(), list, static_cast<int16_t>(c.n), 0)) << c.n;
        Bytes b = fileBytes(path);
        ASSERT_EQ(c.size, b.size()) << c.n;
        EXPECT_EQ(0, memcmp(&b[16], "PALETTE", 7));
        EXPECT_EQ(c.length, get32(b, 40));
        EXPECT_EQ(c.n, get16at(b, 44));
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(static_cast<int32_t>(v[i]), get32(b, 46 + 4 * i));
        EXPECT_EQ(0u, boxes.count());
        gmFree(list);
    }
    // Nothing but the palettes is left beside them.
    EXPECT_EQ(4u, dir.files().size());
}

TEST(PalFile, ReadsBackWhatItWroteWhateverTheVersionText)
{
    ScratchDir dir;
    std::string path = dir.file("round.pal");
    GmHandle list = colourList({0xFFFFFF, 0x000000, 0x8000FF, 0x123456});
    ASSERT_EQ(1, palWriteFile(path.c_str(), list, 4, 0));
    Bytes b = fileBytes(path);
    // The eight bytes of version text end just before the type word at 16, so this changes the
    // version and nothing the reader checks.
    memcpy(&b[8], "9.99zz\0\0", 8);
    putFile(path, b);
    int16_t n = 0;
    MsgRecorder boxes;
    GmHandle read = palReadFile(path.c_str(), &n);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(4, n);
    EXPECT_EQ((std::vector<COLORREF>{0xFFFFFF, 0x000000, 0x8000FF, 0x123456}), colours(read, n));
    EXPECT_EQ(0u, boxes.count());
    gmFree(read);
    gmFree(list);
}

TEST(PalFile, RefusesAnotherTypeWordWithTheHeaderCheck)
{
    ScratchDir dir;
    std::string path = dir.file("other.pal");
    GmHandle list = colourList({1, 2});
    ASSERT_EQ(1, palWriteFile(path.c_str(), list, 2, 0));
    Bytes b = fileBytes(path);
    // Same length as "PALETTE", so nothing else in the file moves and the type word is the one
    // thing that can cause the refusal.
    memcpy(&b[16], "PICTURE", 7);
    putFile(path, b);
    g_reported.clear();
    QzfReportFn previous = qzfSetReporter(recordReport);
    int16_t n = 5;
    EXPECT_EQ(nullptr, palReadFile(path.c_str(), &n));
    // Put back straight after the read, before an assertion could leave the recorder in place for
    // other tests.
    qzfSetReporter(previous);
    EXPECT_EQ(0, n);
    EXPECT_EQ(std::vector<int>{606}, g_reported);
    gmFree(list);
}

TEST(PalFile, BadFilesGiveTheirMessageAndNoColours)
{
    ScratchDir dir;
    std::string good = dir.file("good.pal");
    GmHandle list = colourList({1, 2, 3});
    ASSERT_EQ(1, palWriteFile(good.c_str(), list, 3, 0));
    gmFree(list);
    const Bytes base = fileBytes(good);
    // The base file has three colours, so its packet length is 18. A count of 4 would need 22 and
    // is refused with a message; 2 needs 14, fits and gives two colours. A count of 0 yields no
    // list but is not an error, so no message appears.
    struct Case {
        const char* name;
        int count;          // the count written at 44 (no change below -1000)
        int32_t length;     // the packet length at 40 (0: unchanged)
        size_t cut;         // bytes kept (0: all)
        bool message;       // "Reading error, <path>"
    } cases[] = {
        {"negative", -1, 0, 0, true},
        {"toomany", 4, 0, 0, true},
        {"huge", 0x7FFF, 0, 0, true},
        {"zero", 0, 0, 0, false},
        {"empty", -1000, 0, 1, true},
        {"fewer", 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        Bytes b = base;
        // The marker for "leave the count alone" lies far below zero because -1 is itself one of
        // the counts tried.
        if (c.count > -1000) put16(b, 44, c.count);
        if (c.length) put32(b, 40, c.length);
        // The value is one more than the bytes kept, since 0 already means no cut. The "empty"
        // case with 1 therefore leaves a file of no bytes.
        if (c.cut) b.resize(c.cut - 1);
        std::string path = dir.file(std::string(c.name) + ".pal");
        putFile(path, b);
        MsgRecorder boxes;
        // Created after the file is written, so it measures the read alone: a refused file must
        // not leave behind the block its colours were meant for.
        LeakCheck leaks;
        int16_t n = 9;
        GmHandle read = palReadFile(path.c_str(), &n);
        if (std::string(c.name) == "fewer") {
            ASSERT_NE(nullptr, read);
            EXPECT_EQ(2, n);
            gmFree(read);
            continue;
        }
        EXPECT_EQ(nullptr, read) << c.name;
        EXPECT_EQ(0, n) << c.name;
        if (c.message) {
            ASSERT_EQ(1u, boxes.count()) << c.name;
            EXPECT_EQ("Reading error, " + path, boxes.last().text) << c.name;
        } else {
            EXPECT_EQ(0u, boxes.count()) << c.name;
        }
        EXPECT_EQ(0, leaks.delta()) << c.name;
    }
}

TEST(PalFile, AFailedWriteKeepsTheOldPaletteAndReportsIt)
{
    ScratchDir dir;
    std::string path = dir.file("keep.pal");
    GmHandle list = colourList({0xAA, 0xBB});
    ASSERT_EQ(1, palWriteFile(path.c_str(), list, 2, 0));
    const Bytes before = fileBytes(path);
    FlOsHooks hooks = flGetOsHooks();
    // A copy of the real hooks with just the write replaced, so opening, renaming and deleting
    // still work and the failure strikes in the middle of the save.
    FlOsHooks failing = hooks;
    failing.writeFile = failingWrite;
    flSetOsHooks(&failing);
    MsgRecorder boxes;
    GmHandle bigger = colourList({1, 2, 3, 4, 5});
    int rc = palWriteFile(path.c_str(), bigger, 5, 0);
    // The real hooks must be back before the file is read again for the comparison.
    flSetOsHooks(&hooks);
    EXPECT_EQ(0, rc);
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ("Error writing file\r\n  " + path, boxes.last().text);
    EXPECT_EQ(before, fileBytes(path));
    // The name list also shows that the broken save left no temporary file beside the palette.
    EXPECT_EQ(std::vector<std::string>{"keep.pal"}, dir.files());
    gmFree(list);
    gmFree(bigger);
}

TEST(PalFile, DefaultPaletteIsTheTableOfFifty)
{
    int16_t n = 0;
    GmHandle list = palGetDefault(&n);
    ASSERT_EQ(50, n);
    std::vector<COLORREF> v = colours(list, n);
    // Spot checks spread over the table, including its first and last entry, so that a shifted or
    // shortened table is noticed.
    struct Row {
        int index;
        COLORREF colour;
    } rows[] = {{0, 0xFFFFFF}, {1, 0x000000}, {9, 0x00FFFF}, {13, 0x0000FF}, {22, 0xFF0000},
                {30, 0xFF00FF}, {40, 0x00FF00}, {48, 0x408080}, {49, 0x008080}};
    for (const Row& r : rows) EXPECT_EQ(r.colour, v[r.index]) << r.index;
    gmFree(list);
    // Out of memory: no list and no count.
    MsgRecorder boxes;
    // Makes the allocation for the list fail; the count must then drop to 0 as well, so that a
    // caller does not walk through a missing list.
    gmFailAfter(1);
    n = 7;
    EXPECT_EQ(nullptr, palGetDefault(&n));
    gmFailAfter(0);
    EXPECT_EQ(0, n);
}

// A COLORREF holds red in its lowest byte, so 0x123456 must come out as red 0x56, green 0x34 and
// blue 0x12. PC_NOCOLLAPSE asks GDI to give an entry its own place in the system palette, while
// there is room, instead of matching it to a colour already there.
TEST(PalGdi, ColourListEntriesCarryNoCollapse)
{
    const COLORREF v[] = {0x0000FF, 0x00FF00, 0x123456};
    HPALETTE pal = palCreateFromColors(v, 3);
    ASSERT_NE(nullptr, pal);
    PALETTEENTRY e[3] = {};
    ASSERT_EQ(3u, GetPaletteEntries(pal, 0, 3, e));
    EXPECT_EQ(255, e[0].peRed);
    EXPECT_EQ(0, e[0].peBlue);
    EXPECT_EQ(255, e[1].peGreen);
    EXPECT_EQ(0x56, e[2].peRed);
    EXPECT_EQ(0x34, e[2].peGreen);
    EXPECT_EQ(0x12, e[2].peBlue);
    for (const PALETTEENTRY& x : e) EXPECT_EQ(PC_NOCOLLAPSE, x.peFlags);
    DeleteObject(pal);
    // A count of zero gives no palette at all, not an empty one.
    EXPECT_EQ(nullptr, palCreateFromColors(v, 0));
}

TEST(PalGdi, PagePaletteBlocksAreCheckedBeforeUse)
{
    // Length and count are given apart from the number of colours really stored, so a block can
    // claim more than it holds. The memory block itself is 10 + 4 * colours bytes.
    auto block = [](int32_t length, int32_t tag, int16_t n, int colours) {
        Bytes b(10 + 4 * colours);
        put32(b, 0, length);
        put32(b, 4, tag);
        put16(b, 8, n);
        // The first colour is pure green and the second adds 1 in the red byte, which is what the
        // entries read back below must show.
        for (int i = 0; i < colours; ++i) put32(b, 10 + 4 * i, 0x00FF00 + i);
        return gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
    };
    struct Case {
        int32_t length;
        int16_t n;
        int colours;
        int count;   // palPageBlockCount
    } cases[] = {{18, 2, 2, 2}, {10, 0, 0, 0}, {22, 3, 2, -1}, {18, -1, 2, -1}, {14, 2, 2, -1}, {5000, 1000, 2, -1}};
    for (const Case& c : cases) {
        GmHandle b = block(c.length, 64, c.n, c.colours);
        EXPECT_EQ(c.count, palPageBlockCount(b)) << c.length << " " << c.n;
        HPALETTE pal = palCreateGdiPalette(b);
        // Both an empty and a bad block give no palette.
        EXPECT_EQ(c.count > 0, pal != nullptr);
        if (pal) {
            PALETTEENTRY e[2] = {};
            GetPaletteEntries(pal, 0, 2, e);
            EXPECT_EQ(255, e[0].peGreen);
            EXPECT_EQ(1, e[1].peRed);
            DeleteObject(pal);
        }
        gmFree(b);
    }
    EXPECT_EQ(nullptr, palCreateGdiPalette(nullptr));
}

// Damaged copies: every read ends with colours that lie inside the file, or
// with none; no block is left behind.
TEST(PalFileDamaged, SeededCopiesReadWithoutCrashOrLeak)
{
    ScratchDir dir;
    std::string good = dir.file("seed.pal");
    int16_t n = 0;
    GmHandle list = palGetDefault(&n);
    ASSERT_EQ(1, palWriteFile(good.c_str(), list, n, 0));
    gmFree(list);
    const Bytes base = fileBytes(good);
    // Values at the edges: 6 is the packet length of an empty palette, 206 the true one for fifty
    // colours and 207 one too many, while 0x7FFF and 0x8000 lie on either side of the sign change
    // of a 16-bit count.
    const int32_t interesting[] = {0, 1, -1, 4, 5, 6, 7, 10, 46, 206, 207, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, INT32_MIN};
    // A fixed seed gives the same damage in each run, so a failure can be repeated; the messages
    // also print the bytes of the file concerned.
    Rng rng(0x9A1E77);
    std::string path = dir.file("hurt.pal");
    MsgRecorder boxes;
    int readOk = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes b = base;
        // One to three changes pile up on the same copy, so a wrong count can meet a wrong length
        // or a shortened file.
        for (int k = 0, hits = 1 + static_cast<int>(rng.below(3)); k < hits; ++k) {
            size_t at = rng.below(static_cast<uint32_t>(b.size()));
            int32_t v = interesting[rng.below(std::size(interesting))];
            switch (rng.below(5)) {
            case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
            case 1: put16(b, 44, v); break;
            case 2: put32(b, 40, v); break;
            case 3: b.resize(rng.below(static_cast<uint32_t>(b.size()) + 1)); break;
            default:
                if (at + 4 <= b.size()) put32(b, at, v);
                break;
            }
        }
        putFile(path, b);
        LeakCheck leaks;
        int16_t count = -5;
        GmHandle read = palReadFile(path.c_str(), &count);
        if (read) {
            ++readOk;
            ASSERT_GT(count, 0) << hexOf(b);
            // The claimed colours must lie inside the damaged file. With 50 colours that takes 46
            // + 200 = 246 bytes.
            ASSERT_LE(46u + 4u * static_cast<uint32_t>(count), b.size()) << hexOf(b);
            gmFree(read);
        } else {
            ASSERT_EQ(0, count) << hexOf(b);
        }
        ASSERT_EQ(0, leaks.delta()) << hexOf(b);
    }
    // If each copy were refused, the check on accepted colours would never have run.
    EXPECT_GT(readOk, 0);
}
