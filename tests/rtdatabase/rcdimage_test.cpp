// Record images: field numbering across pages, typed reads, value blocks
// from text, splices that keep every length right, and damaged images.
#include <gtest/gtest.h>
#include "rtdatabase/rcdimage.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
// Owns one image block for a test. Calls that hand back a new handle must have it stored in h,
// since the destructor frees whatever h holds at the end.
struct Image {
    GmHandle h;
    explicit Image(const Bytes& b) : h(blockOf(b)) {}
    ~Image() { gmFree(h); }
};
}  // namespace

TEST(RecordImage, TwoPagesOfThreeBoxesGiveFieldsZeroToFive)
{
    Image img(twoPageImage());
    EXPECT_EQ(72u, gmSize(img.h));
    EXPECT_EQ(6, rcdFieldCount(img.h));
    EXPECT_EQ(310, rcdFieldKind(img.h));
    GmLock<uint8_t> p(img.h);
    // Offsets of the fields: the page records' heads are stepped over.
    const int at[6] = {12, 20, 30, 42, 52, 58};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(p.get() + at[n], rcdGetFieldBlock(p.get(), 72, n)) << n;
    EXPECT_EQ(nullptr, rcdGetFieldBlock(p.get(), 72, 6));
    EXPECT_EQ(nullptr, rcdGetFieldBlock(p.get(), 72, -1));
    // The empty box is {6, 0} and still a field.
    EXPECT_EQ("060000000000", hexOf(Bytes(p.get() + 30, p.get() + 36)));
    // Walking on from a field: into the next page, and nothing after the last.
    EXPECT_EQ(p.get() + 20, rcdNextField(p.get() + 12, 60));
    EXPECT_EQ(p.get() + 42, rcdNextField(p.get() + 30, 42));
    EXPECT_EQ(nullptr, rcdNextField(p.get() + 58, 14));
    int32_t count = 0;
    int status = 0;
    GmHandle list = rcdListFields(p.get(), 72, &count, &status);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(6, count);
    EXPECT_EQ(0, status);
    {
        GmLock<const uint8_t*> l(list);
        EXPECT_EQ(p.get() + 42, l.get()[3]);
    }
    gmFree(list);
}

TEST(RecordImage, TypedReadsOfEachKind)
{
    Image img(twoPageImage());
    char text[16] = "untouched";
    EXPECT_EQ(1, rcdFieldText(text, img.h, 1, 15));
    EXPECT_STREQ("abc", text);
    // The limit counts characters without the terminator: 2 gives "ab" and still ends the string.
    EXPECT_EQ(1, rcdFieldText(text, img.h, 1, 2));
    EXPECT_STREQ("ab", text);
    strcpy(text, "untouched");
    // A number in field 0 gives 0 and a field number past the last gives 1. Neither call writes to
    // the buffer, so one check after both is enough.
    EXPECT_EQ(0, rcdFieldText(text, img.h, 0, 15));
    EXPECT_EQ(1, rcdFieldText(text, img.h, 9, 15));
    EXPECT_STREQ("untouched", text);
    int32_t v = 0;
    // Both integer kinds can be read: field 0 is a short, field 3 a long. Text is refused.
    EXPECT_TRUE(rcdFieldInt(img.h, 0, &v));
    EXPECT_EQ(12, v);
    EXPECT_TRUE(rcdFieldInt(img.h, 3, &v));
    EXPECT_EQ(5, v);
    EXPECT_FALSE(rcdFieldInt(img.h, 1, &v));
    EXPECT_DOUBLE_EQ(2.5, rcdFieldFloat(img.h, 5));
    // rcdFieldFloat reads a double and gives 0.0 for the short 12, whereas rcdFieldNumber converts
    // it to 12.0.
    EXPECT_DOUBLE_EQ(0.0, rcdFieldFloat(img.h, 0));
    EXPECT_DOUBLE_EQ(12.0, rcdFieldNumber(img.h, 0));
    EXPECT_DOUBLE_EQ(0.0, rcdFieldNumber(img.h, 1));
    GmHandle copy = rcdFieldCopy(img.h, 1);
    EXPECT_EQ("0A0000002C0161626300", hexOf(bytesOf(copy)));
    gmFree(copy);
    GmHandle any = rcdFieldValueAny(img.h, 3);
    EXPECT_EQ("0A0000005C0005000000", hexOf(bytesOf(any)));
    gmFree(any);
    // An empty field yields no value block here.
    EXPECT_EQ(nullptr, rcdFieldValueAny(img.h, 2));
}

TEST(RecordImage, ValueBlocksFromTextByDataType)
{
    // A block is a 4 byte length that counts itself, a 2 byte kind, then the data, low bytes
    // first. "abc" gives 4 + 2 + 3 + 1 = 10 bytes with its zero, and 70000 is 0x11170, written 70
    // 11 01 00. Types 4, 100 and 110 give a short. Type 99 gives the empty block, whatever the
    // text.
    struct Case {
        int16_t type;
        const char* text;
        const char* hex;
    } cases[] = {
        {3, "abc", "0A0000002C0161626300"},
        {18, "", "070000002C0100"},
        {4, "12", "080000005B000C00"},
        {110, "7", "080000005B000700"},
        {100, "3", "080000005B000300"},
        {5, "70000", "0A0000005C0070110100"},
        {7, "2.5", "0E0000005E000000000000000440"},
        {99, "x", "060000000000"},
    };
    for (const Case& c : cases) {
        GmHandle v = rcdNewValueBlock(c.type, c.text);
        EXPECT_EQ(c.hex, hexOf(bytesOf(v))) << c.type;
        gmFree(v);
    }
    // A report table from text waits for the report tables at run time.
    EXPECT_EQ(nullptr, rcdNewValueBlock(200, "a\tb"));
    GmHandle e = rcdEmptyValue();
    EXPECT_EQ("060000000000", hexOf(bytesOf(e)));
    gmFree(e);
    uint8_t small[8];
    // "abc" needs 10 bytes, so a buffer of 8 is refused.
    EXPECT_FALSE(rcdMakeValueBlock(small, sizeof small, 3, "abc", 3));
}

TEST(RecordImage, NumbersAddAndSubtractByMode)
{
    struct Case {
        // Field 0 holds 12 and the value is 5: mode 1 adds to 17, mode -1 subtracts to 7 and mode
        // 0 replaces with 5.
        int mode;
        int32_t want;
    } cases[] = {{1, 17}, {-1, 7}, {0, 5}};
    for (const Case& c : cases) {
        Image img(twoPageImage());
        GmHandle five = blockOf(shortBlock(5));
        ASSERT_EQ(1, rcdSetFieldValue(&img.h, 0, five, c.mode));
        int32_t v = 0;
        EXPECT_TRUE(rcdFieldInt(img.h, 0, &v));
        EXPECT_EQ(c.want, v) << c.mode;
        // The result is still a short, so no length in the image may change.
        EXPECT_EQ(72u, static_cast<uint32_t>(bytesOf(img.h).size()));
        gmFree(five);
    }
}

TEST(RecordImage, EqualBytesLeaveTheImageByteForByte)
{
    Image img(twoPageImage());
    const Bytes before = bytesOf(img.h);
    GmHandle same = blockOf(textBlock("abc"));
    GmHandle old = img.h;
    EXPECT_EQ(1, rcdSetFieldValue(&img.h, 1, same, 0));
    // The same handle shows that an equal value does not cause a new block to be made.
    EXPECT_EQ(old, img.h);
    EXPECT_EQ(before, bytesOf(img.h));
    gmFree(same);
}

TEST(RecordImage, TextOverAnEmptyFieldGrowsImageAndPageRecordByFour)
{
    Image img(twoPageImage());
    GmHandle grown = rcdSetFieldText(img.h, 2, 3, "abc");
    ASSERT_NE(nullptr, grown);
    // The returned handle takes over from the old one, so the destructor frees the live block.
    img.h = grown;
    const Bytes b = bytesOf(img.h);
    ASSERT_EQ(76u, b.size());
    // The empty block of 6 bytes becomes one of 10, so three things must move by 4 together: the
    // image length, the length of page 1 and the position of page 2, from 36 to 40.
    EXPECT_EQ(76, get32(b, 0));
    EXPECT_EQ(34, get32(b, 6));    // page 1: 30 + 4
    EXPECT_EQ(36, get32(b, 40));   // page 2 as it was, now at 40
    EXPECT_EQ("0A0000002C0161626300", hexOf(Bytes(b.begin() + 30, b.begin() + 40)));
    EXPECT_EQ(6, rcdFieldCount(img.h));
    // A shorter value shrinks both again.
    GmHandle empty = rcdEmptyValue();
    ASSERT_EQ(1, rcdSetFieldValue(&img.h, 2, empty, 0));
    EXPECT_EQ(twoPageImage(), bytesOf(img.h));
    gmFree(empty);
    // A field beyond the image changes nothing.
    EXPECT_EQ(nullptr, rcdSetFieldText(img.h, 6, 3, "x"));
    EXPECT_EQ(twoPageImage(), bytesOf(img.h));
}

TEST(RecordImage, EmptyImagesAndEmptiness)
{
    const Bytes def = formId("ORDER", 1000, orderFields());
    GmHandle id = blockOf(def);
    GmHandle img = rcdEmptyImage(id);
    // {54, 310}, two page records {24, 301} of three {6, 0} each.
    const Bytes b = bytesOf(img);
    // A page record is 6 + 3 * 6 = 24 bytes and the image 6 + 2 * 24 = 54. The second page's
    // length is therefore at 6 + 24 = 30.
    ASSERT_EQ(54u, b.size());
    EXPECT_EQ(24, get32(b, 6));
    EXPECT_EQ(24, get32(b, 30));
    EXPECT_EQ(6, rcdFieldCount(img));
    EXPECT_TRUE(rcdIsEmpty(img));
    // The name is found ignoring case, and the field's type in the definition decides the block:
    // Qty has type 4, so the text "2" becomes a short.
    GmHandle named = rcdSetNamedText(img, id, "qty", "2");
    ASSERT_NE(nullptr, named);
    img = named;
    EXPECT_FALSE(rcdIsEmpty(img));
    int16_t type = 0;
    GmHandle v = rcdGetNamedValueEx(img, id, "Qty", &type);
    EXPECT_EQ(4, type);
    EXPECT_EQ("080000005B000200", hexOf(bytesOf(v)));
    gmFree(v);
    // A name the definition lacks leaves the image as it is.
    EXPECT_EQ(img, rcdSetNamedText(img, id, "Nothing", "x"));
    EXPECT_EQ(nullptr, rcdGetNamedValue(img, id, "Nothing"));
    gmFree(img);
    gmFree(id);
    GmHandle pages = rcdEmptyPages(2);
    // Two page records without fields: 6 + 2 * 6 = 18 bytes, 0x12.
    EXPECT_EQ("120000003601060000002D01060000002D01", hexOf(bytesOf(pages)));
    gmFree(pages);
}

TEST(RecordImage, DamagedImagesHaveNoFields)
{
    // Every case overwrites one length of the good 72 byte image. With 40 at offset 20 the block
    // would end at 60, past page 1, which ends at 36. With 20 at offset 6 the page would end at
    // 26, in the middle of the block from 20 to 30.
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    } cases[] = {
        {"a value block of 5 bytes", 12, 5},
        {"a value block past its page record", 20, 40},
        {"a page record past the image", 6, 80},
        {"a page record shorter than its blocks", 6, 20},
        {"an image longer than its block", 0, 100},
        {"an image shorter than its head", 0, 4},
    };
    for (const Case& c : cases) {
        Bytes b = twoPageImage();
        put32(b, c.at, c.value);
        Image img(b);
        EXPECT_EQ(-1, rcdFieldCount(img.h)) << c.what;
        EXPECT_TRUE(rcdImageIsDamaged(img.h)) << c.what;
        // A damaged image also counts as empty, so rcdIsEmpty alone does not tell the two apart.
        EXPECT_TRUE(rcdIsEmpty(img.h)) << c.what;
        EXPECT_EQ(nullptr, rcdFieldCopy(img.h, 0)) << c.what;
        GmHandle five = blockOf(shortBlock(5));
        EXPECT_EQ(0, rcdSetFieldValue(&img.h, 0, five, 0)) << c.what;
        gmFree(five);
    }
    // Three bytes left over at the end of a page record.
    Bytes b = join(310, {typed(301, Bytes{1, 2, 3})});
    Image img(b);
    EXPECT_EQ(-1, rcdFieldCount(img.h));
}
