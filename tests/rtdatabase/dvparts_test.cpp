// The DataView's parts without a window: cell texts, the record-number
// column's digits, column blocks, record transfer packets, the drag clamp
// and the layout file reader.
#include <gtest/gtest.h>
#include <string>
#include "rtdatabase/dvinst.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/dvlayout.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
// Reads a block's cell text the way the view would, passing the block's real byte count beside it,
// so that a length word inside the block can be tested against what is held.
std::string cellOf(const Bytes& block, int32_t format = 0)
{
    // Starts as "x" so that an expected empty text shows dvCellText wrote the buffer and did not
    // just leave it alone. The longest text expected here is 80 characters and "[...]", 86 bytes
    // with the NUL.
    char out[160] = "x";
    dvCellText(block.data(), static_cast<uint32_t>(block.size()), format, out);
    return out;
}

// Length and kind are written as given and not derived from the entries, so a caller can build a
// block whose head disagrees with its body. Two entries make 6 + 36 = 42 bytes, with the entry
// numbers at offsets 6 and 24.
Bytes columnBlock(int32_t length, int16_t kind, size_t entries)
{
    Bytes b(6 + entries * 18, 0);
    put32(b, 0, length);
    put16(b, 4, kind);
    for (size_t i = 0; i < entries; ++i) put16(b, 6 + i * 18, static_cast<int>(i));
    return b;
}
}  // namespace

TEST(DvCells, TextsAreCutAtEightyCharactersAndAtTheFirstLineFeed)
{
    const std::string eighty(80, 'a');
    // Exactly 80 characters pass whole; the 81st brings the mark. A line feed brings it too, even
    // as the last character with nothing behind it, as "ab\n" shows.
    struct Case {
        Bytes block;
        std::string shown;
    } cases[] = {
        {textBlock(eighty), eighty},
        {textBlock(eighty + "b"), eighty + "[...]"},
        {textBlock("ab\ncd"), "ab[...]"},
        {textBlock("ab\n"), "ab[...]"},
        {textBlock("plain"), "plain"},
        {emptyBlock(), ""},
        {typed(140, Bytes(12, 0)), "RPTB-Data"},
        {typed(60, Bytes(40, 0)), "QZ-Obj"},
        {typed(95, Bytes{7, 0}), "7"},
        {shortBlock(12), "12.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, cellOf(c.block)) << c.shown;
}

TEST(DvCells, ABlockWhoseLengthLiesShowsNothing)
{
    Bytes b = textBlock("abcdef");
    put32(b, 0, 500);   // longer than what is held
    EXPECT_EQ("", cellOf(b));
    b = textBlock("abcdef");
    put32(b, 0, 3);     // shorter than a block head
    EXPECT_EQ("", cellOf(b));
    // Three bytes cannot even hold the four-byte length word, so the size must be checked before
    // the head is read.
    EXPECT_EQ("", cellOf(Bytes{1, 2, 3}));
}

TEST(DvCells, TheNumberColumnHasTwoMoreFivesThanTheCountHasDigits)
{
    // Zero counts as one digit and gives 3. The other counts sit on both sides of a power of ten,
    // where the width must step: 99 gives 4, 100 gives 5.
    const int32_t counts[] = {0, 9, 10, 99, 100, 99999, 100000};
    const int fives[] = {3, 3, 4, 4, 5, 7, 8};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(fives[i], dvNumberDigits(counts[i])) << counts[i];
}

TEST(DvColumns, ABlockIsEighteenBytesAnEntryAfterASixByteHead)
{
    LeakCheck leaks;
    DvColumn cols[2] = {{0, 0, 112, 3, 0x205, 110}, {2, 1, 90, 7, 0x300, 200}};
    GmHandle list = gmFromBytes(cols, sizeof cols);
    GmHandle block = dvPackColumns(list, 2);
    const Bytes b = bytesOf(block);
    // Two entries of 18 and the head of 6. An assertion, because the checks after it index into
    // the bytes.
    ASSERT_EQ(42u, b.size());
    EXPECT_EQ(42, get32(b, 0));
    EXPECT_EQ(307, b[4] | (b[5] << 8));
    int32_t n = 0;
    GmHandle back = dvUnpackColumns(block, &n);
    EXPECT_EQ(2, n);
    // Comparing the lists byte for byte catches a column value that packing or unpacking drops or
    // narrows.
    EXPECT_EQ(bytesOf(list), bytesOf(back));
    gmFree(back);
    gmFree(block);
    gmFree(list);
}

TEST(DvColumns, BlocksOfNoColumnsOrAnotherLengthAreRefused)
{
    LeakCheck leaks;
    // A good length is 18 n + 6 and must fit the bytes held: 24 and 42 pass, 25 leaves a
    // remainder, and 42 over one entry claims 18 bytes too many. The last block has a valid length
    // and kind but ends right after its head.
    struct Case {
        Bytes block;
        int32_t count;
    } cases[] = {
        {columnBlock(24, 307, 1), 1},
        {columnBlock(42, 307, 2), 2},
        {columnBlock(6, 307, 0), 0},     // no column
        {columnBlock(25, 307, 1), 0},    // not 18 n + 6
        {columnBlock(42, 307, 1), 0},    // longer than the block
        {columnBlock(24, 308, 1), 0},    // another kind
        {Bytes{24, 0, 0, 0, 0x33, 1}, 0},  // shorter than 7 bytes
    };
    for (const Case& c : cases) {
        GmHandle block = blockOf(c.block);
        // Starts at -1, a value no case expects, so a refusal has to set the count to 0 itself and
        // return a null list.
        int32_t n = -1;
        GmHandle list = dvUnpackColumns(block, &n);
        EXPECT_EQ(c.count, n);
        EXPECT_EQ(c.count != 0, list != nullptr);
        gmFree(list);
        gmFree(block);
    }
}

TEST(DvColumns, AListFitsTheFormIdWhenEveryColumnStillNamesItsField)
{
    LeakCheck leaks;
    const Bytes id = formId("Order", 1000, orderFields());
    GmHandle fid = blockOf(id);
    int32_t n = 0;
    GmHandle list = dvBuildColumns(nullptr, fid, &n, 100);
    ASSERT_EQ(6, n);
    {
        // The inner block ends the lock before the list goes to dvCheckColumns.
        GmLock<DvColumn> c(list);
        EXPECT_EQ(0, c.get()[0].field);
        EXPECT_EQ(0, c.get()[0].block);
        EXPECT_EQ(3, c.get()[0].dataType);
        EXPECT_EQ(110, c.get()[0].entryOffset);   // 70 head + 40 block head
        EXPECT_EQ(1, c.get()[3].block);
        EXPECT_EQ(100, c.get()[5].width);
        char name[32];
        EXPECT_TRUE(dvColumnName(fid, &c.get()[5], name));
        EXPECT_STREQ("Price", name);
    }
    // The list may name fewer columns than the form has, so 1 of 6 passes; 0 columns and one more
    // than the six built do not.
    EXPECT_TRUE(dvCheckColumns(fid, list, 6));
    EXPECT_TRUE(dvCheckColumns(fid, list, 1));
    EXPECT_FALSE(dvCheckColumns(fid, list, 0));
    EXPECT_FALSE(dvCheckColumns(fid, list, 7));
    {
        GmLock<DvColumn> c(list);
        c.get()[1].dataType = 7;   // the field's type changed
    }
    EXPECT_FALSE(dvCheckColumns(fid, list, 6));
    gmFree(list);
    gmFree(fid);
}

TEST(DvXfer, APacketIsFortyEightBytesAndOwnsItsImage)
{
    LeakCheck leaks;
    GmHandle formId = gmFromStr("id");
    GmHandle image = blockOf(twoPageImage());
    GmHandle xfer = rcdNewXfer(formId, nullptr, image, "a name longer than thirty-one characters");
    ASSERT_NE(nullptr, xfer);
    EXPECT_EQ(48u, gmSize(xfer));
    // The outputs start with values other than the expected ones where it matters: c begins as a
    // real handle, so reading null back shows that the packet's empty second handle was stored
    // over it.
    GmHandle f = nullptr, c = formId, i = nullptr;
    char name[32];
    ASSERT_TRUE(rcdReadXfer(xfer, &f, &c, &i, name));
    EXPECT_EQ(formId, f);
    EXPECT_EQ(nullptr, c);
    EXPECT_EQ(image, i);
    EXPECT_STREQ("a name longer than thirty-one c", name);
    EXPECT_EQ(31u, strlen(name));
    // Setting another image does not free the one it replaces, so the test frees that itself. The
    // form id stays the test's as well and is freed at the end.
    GmHandle other = gmFromStr("other");
    rcdXferSetImage(xfer, other);
    gmFree(image);
    rcdFreeXfer(xfer);   // frees the packet and "other"
    // A block that is not a packet is not read.
    GmHandle notOne = gmFromStr("not a packet");
    EXPECT_FALSE(rcdReadXfer(notOne, nullptr, nullptr, &i, name));
    gmFree(notOne);
    gmFree(formId);
}

TEST(DvDrag, AnEdgeStopsAtThreeCharactersAndAtTheClientEdge)
{
    // Column left 100, minimum 21 pixels (3 characters of 7), client right 480.
    const int32_t xs[] = {0, 100, 121, 122, 300, 480, 481, 900};
    // The width is the pointer's x less the column's left: 122 gives 22, while 121 and everything
    // left of it give the minimum 21. From 480 on it stays 480 - 100 = 380.
    const int32_t widths[] = {21, 21, 21, 22, 200, 380, 380, 380};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(widths[i], dvDragWidth(100, 21, 480, xs[i])) << xs[i];
}

TEST(DvLayoutFile, RunFlagsNeverTravelThroughTheFile)
{
    DvInstance d = {};
    d.size = 232;
    d.kind = 305;
    d.version = 1;
    // Of these five bits 0x0004 and 0x0002 belong in the file; the other three must be masked out,
    // which leaves 0x0006.
    d.flags = 0x8000 | 0x0020 | 0x0010 | 0x0004 | 0x0002;
    // Made-up handle values: dvLayoutInstanceBytes may test them for null but must not lock or
    // follow them.
    d.columns = reinterpret_cast<GmHandle>(0x1234);
    d.db = reinterpret_cast<GmHandle>(0x5678);
    uint8_t out[232];
    dvLayoutInstanceBytes(&d, out);
    uint16_t flags;
    memcpy(&flags, out + 134, 2);
    EXPECT_EQ(0x0006, flags);
    EXPECT_EQ(1, get32(Bytes(out, out + 232), 144));   // a column block follows
    EXPECT_EQ(0, get32(Bytes(out, out + 232), 136));   // handles are not written
}
