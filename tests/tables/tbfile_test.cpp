// Tables through the page-file form: round trips, the reader's upgrades,
// and damaged records refused with their message.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/qzfobj.h"
#include "richtext/txcode.h"
#include "tables/tbedit.h"
#include "tables/tbdraw.h"
#include "tables/tbops.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtest_util.h"

namespace {
// The caller passes the record's length, so the comparison covers just the record. It must not
// exceed the block.
Bytes memBytes(GmHandle h, int32_t n)
{
    GmLock<uint8_t> p(h);
    return Bytes(p.get(), p.get() + n);
}

int32_t lengthOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r->length;
}

// Uses the optional parts of a table together: headers, alternate rows, a join, texts and an entry
// cell. The join covers cell 1, whose text is therefore empty, and the entry at column 2, row 3 is
// cell 11.
TbSpec fullSpec()
{
    TbSpec s;
    s.frameStyle = 0x0301;
    s.hdrCol = s.hdrRow = 1;
    s.border = 10;
    s.altRow = true;
    s.texts = {"Head", "", "B", "c1", "c2", "c3"};
    s.joins = {{0, 0, 2, 1}};
    s.entries = {{2, 3, "A2+B2"}};
    return s;
}

Bytes fileOf(GmHandle mem)
{
    GmHandle f = qzfObjToFile(mem);
    // A fatal assertion returns without a value and so can't be used in a function that returns
    // Bytes.
    EXPECT_NE(f, nullptr);
    Bytes b = memBytes(f, lengthOf(f));
    gmFree(f);
    return b;
}

TEST(TbFile, RoundTripKeepsEveryByte)
{
    MsgRecorder boxes;
    for (int16_t type : {45, 54}) {
        TbSpec s = fullSpec();
        s.type = type;
        if (type == 54) s.entries.clear();
        GmHandle mem = tbMakeTable(s);
        const int32_t n = lengthOf(mem);
        Bytes file = fileOf(mem);
        // The file form leaves out 10 bytes for each of the 12 cells, 80 against 90 in memory, and
        // 24 bytes more.
        EXPECT_EQ(static_cast<int32_t>(file.size()), n - 24 - 10 * 12);
        GmHandle back = qzfObjFromFile(file.data(), static_cast<uint32_t>(file.size()));
        ASSERT_NE(back, nullptr) << type;
        EXPECT_EQ(lengthOf(back), n);
        // Comparing the memory forms shows that the reader rebuilds the bytes the file leaves out.
        // Writing the result again must give the same file.
        EXPECT_EQ(memBytes(back, n), memBytes(mem, n)) << type;
        EXPECT_EQ(fileOf(back), file);
        gmFree(back);
        gmFree(mem);
    }
    EXPECT_EQ(boxes.count(), 0u);
}

// Stored texts are laid out: their line-information codes hold NUL bytes,
// and the reader takes them whole. A text whose codes run past the pool is
// refused though a NUL stands before the pool's end.
TEST(TbFile, LaidOutTextsRoundTripAndBrokenCodesAreRefused)
{
    MsgRecorder boxes;
    GmHandle mem = tbMakeTable(fullSpec());
    ASSERT_EQ(tbReflowObj(nullptr, mem), mem);
    const int32_t n = lengthOf(mem);
    const Bytes file = fileOf(mem);
    GmHandle back = qzfObjFromFile(file.data(), static_cast<uint32_t>(file.size()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(memBytes(back, lengthOf(back)), memBytes(mem, n));
    gmFree(back);
    EXPECT_EQ(boxes.count(), 0u);
    // The last text's first code claims more bytes than the pool holds.
    int32_t poolAt, lastAt;
    {
        GmLock<ObjRec> r(mem);
        TbAreas a;
        ASSERT_TRUE(tbAreasOf(r.get(), &a));
        poolAt = static_cast<int32_t>(reinterpret_cast<unsigned char*>(a.texts) - reinterpret_cast<unsigned char*>(r.get()));
        // The last text is used because its distance to the record's end is the same in both
        // forms, whatever the file drops before the pool.
        lastAt = a.cells[5].textOffset;   // "c3", the last in the pool
        ASSERT_EQ(static_cast<unsigned char>(a.texts[lastAt]), kTxCodeOpen);
    }
    // In the file the pool ends the record as in memory.
    Bytes bad = file;
    // Counts back from the end: n - poolAt - lastAt is the number of bytes from the start of this
    // text to the end of the record. The check below confirms that a code really starts there.
    const size_t at = bad.size() - (n - poolAt - lastAt);
    ASSERT_EQ(bad[at], kTxCodeOpen);
    // The byte after the opening code gives its length, and 120 reaches beyond the few bytes left
    // in the pool.
    bad[at + 1] = 120;
    GmHandle refused = qzfObjFromFile(bad.data(), static_cast<uint32_t>(bad.size()));
    EXPECT_EQ(refused, nullptr);
    gmFree(refused);
    gmFree(mem);
}

TEST(TbFile, ReaderUpgrades)
{
    MsgRecorder boxes;
    const int at = kQzfHeadSize + 4;   // the type data in the file record
    // Options of 0 are read as 537, while other values such as 600 or 16 stay. For type 45, format
    // 2 is raised to 3 and an empty fill turns solid, but a record already at 3 keeps its fill.
    // Type 54 keeps format 1.
    const struct { int16_t type; uint16_t opts; uint8_t format; uint16_t optsRead; uint8_t formatRead; uint8_t fill; } cases[] = {
        {45, 0, 3, 537, 3, kFillNone},   {45, 600, 3, 600, 3, kFillNone}, {45, 537, 2, 537, 3, kFillSolid},
        {54, 0, 1, 537, 1, kFillNone},   {54, 16, 1, 16, 1, kFillNone},
    };
    for (const auto& c : cases) {
        TbSpec s = fullSpec();
        s.type = c.type;
        s.entries.clear();
        s.fillKind = kFillNone;
        GmHandle mem = tbMakeTable(s);
        Bytes file = fileOf(mem);
        // Patches the file bytes directly: the options word is at offset 58 of the type data and
        // the format byte at 50.
        put16(file, at + 58, static_cast<int16_t>(c.opts));
        file[at + 50] = c.format;
        GmHandle back = qzfObjFromFile(file.data(), static_cast<uint32_t>(file.size()));
        ASSERT_NE(back, nullptr);
        {
            GmLock<ObjRec> r(back);
            TbAreas a;
            ASSERT_TRUE(tbAreasOf(r.get(), &a));
            EXPECT_EQ(a.head->defEditOpts, c.optsRead);
            EXPECT_EQ(a.head->format, c.formatRead);
            EXPECT_EQ(r->fillKind, c.fill);
        }
        gmFree(back);
        gmFree(mem);
    }
    EXPECT_EQ(boxes.count(), 0u);
    // Tables of format 0 or 1 are refused.
    for (uint8_t format : {0, 1}) {
        GmHandle mem = tbMakeTable(fullSpec());
        Bytes file = fileOf(mem);
        file[at + 50] = format;
        // A recorder for each pass, so that the first box belongs to this format alone.
        MsgRecorder refused;
        GmHandle rec = gmFromBytes(file.data(), static_cast<int32_t>(file.size()));
        GmHandle up = qzfUpgradeRec(rec);
        EXPECT_EQ(up, nullptr);
        ASSERT_GE(refused.count(), 1u);
        EXPECT_EQ(refused.boxes()[0].text, "Table data format too old, not supported.");
        gmFree(up);
        gmFree(mem);
    }
}

// Single faults at the places the checks guard, each refused.
TEST(TbFile, UnsoundBlocksAreRefused)
{
    const int at = kQzfHeadSize + 4;
    TbSpec s = fullSpec();
    GmHandle mem = tbMakeTable(s);
    const Bytes good = fileOf(mem);
    gmFree(mem);
    // The offsets follow the file layout: a 112-byte table head, the 16-byte extension with
    // another 16 bytes, seven 4-byte sizes, as many as 3 columns and 4 rows, then cells of 80
    // bytes. A change to fullSpec that alters these parts must be followed here.
    const int ext = at + 112, widths = ext + 16 + 16, cells = widths + 4 * 7;
    // Each value breaks one rule while the rest stays sound. For example, the cell area claims 13
    // cells where the table has 12, and offset 30 lies beyond the only extra block, which for
    // "A2+B2" has 16 + 6 + 6 = 28 bytes.
    const struct { const char* what; int offset, width; int32_t value; } cases[] = {
        {"no columns", at + 6, 2, 0},           {"129 rows", at + 8, 2, 129},
        {"cell area", at + 32, 4, 12 * 80 + 80}, {"short extension", at + 30, 2, 8},
        {"extension count", ext + 12, 2, 2},    {"text offset past the pool", cells + 80 * 3 + 72, 4, 400},
        {"span past the table", cells + 80 * 1 + 20, 1, 3},
        {"covered cell names no join", cells + 80 * 1 + 0, 1, 2},
        {"extra offset past the area", cells + 80 * 11 + 76, 4, 30},
        {"negative text offset", cells + 80 * 4 + 72, 4, -3},
    };
    for (const auto& c : cases) {
        Bytes b = good;
        if (c.width == 1) b[c.offset] = static_cast<uint8_t>(c.value);
        else if (c.width == 2) put16(b, c.offset, c.value);
        else put32(b, c.offset, c.value);
        MsgRecorder boxes;
        GmHandle h = qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size()));
        EXPECT_EQ(h, nullptr) << c.what;
        ASSERT_EQ(boxes.count(), 1u) << c.what;
        EXPECT_EQ(boxes.last().text, "Reading object failed") << c.what;
        gmFree(h);
    }
    // A text without its NUL before the pool's end.
    Bytes b = good;
    // The pool ends the record, so its last byte is the NUL of the last text.
    b[b.size() - 1] = 'x';
    MsgRecorder boxes;
    EXPECT_EQ(qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size())), nullptr);
    EXPECT_EQ(boxes.count(), 1u);
}

TEST(TbFile, DamagedTablesAreRefusedOrReadSound)
{
    GuardedBytes guard(8192);
    GmHandle mem = tbMakeTable(fullSpec());
    const Bytes good = fileOf(mem);
    gmFree(mem);
    Rng rng(4601);
    // Mostly limits and their neighbours, where range checks and signed arithmetic tend to go
    // wrong, and the cell size of 80.
    const int32_t kInteresting[] = {0, 1, -1, -2, 2, 3, 80, 127, 128, 129, 255, 0x7FFF, -32768, 0x7FFFFFFF};
    int read = 0;
    for (int i = 0; i < 1500; ++i) {
        Bytes b = good;
        const int edits = 1 + static_cast<int>(rng.below(3));
        for (int e = 0; e < edits; ++e) {
            // Leaves the head and the next four bytes alone and stays at least 5 bytes before the
            // end, so a 4-byte write fits within the data.
            const size_t at = kQzfHeadSize + 4 + rng.below(static_cast<uint32_t>(b.size() - kQzfHeadSize - 8));
            switch (rng.below(4)) {
            case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
            case 1: put16(b, at, kInteresting[rng.below(std::size(kInteresting))]); break;
            case 2: put32(b, at, kInteresting[rng.below(std::size(kInteresting))]); break;
            // Shortens the record and sets its leading length word to match, so that the cut isn't
            // given away by a length mismatch alone.
            default: b.resize(rng.below(static_cast<uint32_t>(b.size()))); put32(b, 0, static_cast<int32_t>(b.size())); break;
            }
            // Stops before the range for the next offset, the size less the head less 8, could
            // reach zero or wrap around.
            if (b.size() < kQzfHeadSize + 16) break;
        }
        MsgRecorder boxes;
        const unsigned char* p = guard.place(b.data(), b.size());
        GmHandle h = qzfObjFromFile(p, static_cast<uint32_t>(b.size()));
        if (!h) {
            for (const RecordedBox& box : boxes.boxes())
                EXPECT_TRUE(box.text == "Reading object failed" || box.text == "Table data format too old, not supported.")
                    << box.text << " case " << i << " " << hexOf(b);
            // A refusal must be reported to the user, and a successful read must stay silent.
            EXPECT_GE(boxes.count(), 1u) << i;
            continue;
        }
        ++read;
        EXPECT_EQ(boxes.count(), 0u) << i;
        {
            GmLock<ObjRec> r(h);
            // The table block starts after the object header and the name, so both are taken off
            // the length.
            EXPECT_TRUE(tbCheckBlock(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen,
                                     r->length - kObHeaderSize - r->nameLen))
                << i;
        }
        // What was read is used: counted, drawn and written back.
        tbInputBoxCount(h);
        // A memory device context lets the drawing code run without a window.
        HDC dc = CreateCompatibleDC(nullptr);
        tbDrawHandle(dc, h);
        DeleteDC(dc);
        GmHandle again = qzfObjToFile(h);
        EXPECT_NE(again, nullptr) << i;
        gmFree(again);
        gmFree(h);
    }
    // Makes sure that enough damaged records are still accepted for the checks on used tables to
    // mean something.
    EXPECT_GT(read, 50);
}
}  // namespace
