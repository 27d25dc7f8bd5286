// Converting values for the data type of a box, and values as text.
#include <gtest/gtest.h>
#include "fillin/ibvalue.h"
#include "fillin/valconv.h"
#include "fillin/valnum.h"
#include "fillin/valobj.h"
#include "model/obpack.h"
#include "model/objtree.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
// The rectangle matters for object, image and rich-text boxes, whose values are fitted into it: it
// runs from 720 to 4320 across and from 720 to 2160 down.
InputBoxRec entryBoxOf(int16_t dataType)
{
    InputBoxRec b = {};
    b.kind = kObtEntry;
    b.dataType = dataType;
    b.maxChars = -1;
    b.flags = kIbfSingleLine;
    b.column = b.row = kIbNotInTable;
    b.rect[0] = 720;
    b.rect[1] = 720;
    b.rect[2] = 4320;
    b.rect[3] = 2160;
    return b;
}

GmHandle longValue(int32_t v) { return valNewLong(nullptr, v); }
}  // namespace

TEST(ValConvert, ValuesForTheDataTypeOfABox)
{
    MsgRecorder rec;
    LeakCheck leaks;
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string present = std::string(dir) + "valconv_present.bmp";
    // Four bytes of 1 are no picture. For a file name box it only counts that the file exists.
    putFile(present, Bytes(4, 1));
    const std::string missing = std::string(dir) + "valconv_missing.bmp";
    // A file left by an earlier run would turn the missing case into a present one.
    DeleteFileA(missing.c_str());
    // No value and an error are separate outcomes. Empty text, or text for type 1, gives nothing
    // with error 0, while types 111, 99 and 0 set kValNoConversion. A format holds its style in
    // the low byte and the decimals in the next: 3 | 1 << 8 shows 5 as "5.0", stored as 352E3000.
    // Text with an @ is read from behind it, so "qty@12" gives 12.
    const struct {
        const char* what;
        int16_t type;
        GmHandle value;
        int32_t format;
        const char* hex;   // "" none
        int error;
    } cases[] = {
        {"long 5 for Short", 4, longValue(5), 0, "080000005B000500", 0},
        {"long 5 for Rating", 110, longValue(5), 0, "080000005B000500", 0},
        {"short 7 for Long", 5, shortValue(7), 0, "0A0000005C0007000000", 0},
        {"text without a number for Double", 7, textValue("abc"), 0, "0E0000005E000000000000000000", 0},
        {"text after its @", 4, textValue("qty@12"), 0, "080000005B000C00", 0},
        {"empty text", 7, textValue(""), 0, "", 0},
        {"text ending with its @", 7, textValue("x@"), 0, "", 0},
        {"number for text, no format", 3, longValue(5), 0, "", 0},
        {"number for text by its format", 3, longValue(5), 3 | 1 << 8, "0A0000002C01352E3000", 0},
        {"text for text", 3, textValue("abc"), 0, "0A0000002C0161626300", 0},
        {"missing file for Image (File Name)", 12, textValue(missing.c_str()), 0, "", 0},
        {"decimal for Double", 7, valNewDecimal("1.5"), 0, "", 0},
        {"text for type 1", 1, textValue("1"), 0, "", 0},
        {"text for Decimal", 111, textValue("1"), 0, "", kValNoConversion},
        {"text for type 99", 99, textValue("1"), 0, "", kValNoConversion},
        {"text for type 0", 0, textValue("1"), 0, "", kValNoConversion},
    };
    for (const auto& c : cases) {
        InputBoxRec b = entryBoxOf(c.type);
        // The error starts at 1, so a conversion that fails to write its result would be noticed
        // even where 0 is expected.
        int error = 1;
        GmHandle out = ibConvertValue(nullptr, &b, c.value, c.format, &error);
        EXPECT_EQ(c.hex, hexOf(blockBytes(out))) << c.what;
        EXPECT_EQ(c.error, error) << c.what;
        gmFree(out);
        // The conversion leaves the source value with the caller, whether it succeeds or not, and
        // both blocks are freed here.
        gmFree(c.value);
    }
    // A file that exists is kept by name.
    InputBoxRec file = entryBoxOf(12);
    GmHandle name = textValue(present.c_str());
    // A caller that has no use for the error may pass null.
    GmHandle kept = ibConvertValue(nullptr, &file, name, 0, nullptr);
    EXPECT_EQ(present, textOf(kept));
    gmFree(kept);
    gmFree(name);
    DeleteFileA(present.c_str());
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(0, leaks.delta());
}

TEST(ValConvert, ValuesAsText)
{
    LeakCheck leaks;
    GmHandle number = valNewDouble(nullptr, 1234.5);
    GmHandle text = textValue("plain");
    GmHandle decimal = valNewDecimal("2.5");
    char out[64];
    // Style 5 groups the thousands and 2 << 8 asks for two decimals, so 1234.5 becomes "1,234.50".
    // The result is 8, without the NUL.
    EXPECT_EQ(8, valToText(out, sizeof out, number, 5 | 2 << 8));
    EXPECT_STREQ("1,234.50", out);
    EXPECT_EQ(5, valToText(out, sizeof out, text, 0));
    EXPECT_STREQ("plain", out);
    // A decimal has no text form here. The buffer is still set to an empty string, so the text of
    // the call before does not remain in it.
    EXPECT_EQ(0, valToText(out, sizeof out, decimal, 3));
    EXPECT_STREQ("", out);
    // With room for 4 the text is cut to three characters, because the NUL takes the last place.
    EXPECT_EQ(3, valToText(out, 4, text, 0));
    EXPECT_EQ(nullptr, valAsText(decimal, 3));
    // A number needs a format to become text. Format 0 gives null, just as the conversion for a
    // text box gives no value.
    EXPECT_EQ(nullptr, valAsText(number, 0));
    EXPECT_EQ(nullptr, valAsDouble(decimal));
    // Style 1 without decimals rounds: 1234.5 becomes "1235".
    GmHandle t = valAsText(number, 1);
    EXPECT_EQ("1235", textOf(t));
    gmFree(t);
    // A text object gives its plain text.
    const PageRect r = {720, 720, 4320, 1440};
    GmHandle obj = valToTextObject(text, &r, nullptr, nullptr);
    t = valAsText(obj, 0);
    EXPECT_EQ("plain", textOf(t));
    gmFree(t);
    // Object and image boxes get a packed list and a bitmap made from it.
    InputBoxRec objects = entryBoxOf(10);
    // The steps build on each other: the text becomes a packed list, and the bitmap below is made
    // from that list.
    GmHandle packed = ibValueAsObjects(nullptr, &objects, text, 0);
    EXPECT_EQ(kObTaggedKind, valKind(packed));
    InputBoxRec image = entryBoxOf(11);
    GmHandle bitmap = ibValueAsImage(nullptr, &image, packed);
    EXPECT_EQ(kObtBitmap, obGetType(bitmap));
    PageRect in;
    obGetRect(bitmap, &in);
    // The bitmap must stay within the left and right edges of its box, 720 and 4320.
    EXPECT_GE(in.left, 720);
    EXPECT_LE(in.right, 4320);
    InputBoxRec rich = entryBoxOf(14);
    // Style 3 with one decimal does not group the thousands, so the text is "1234.5" without a
    // comma.
    GmHandle richText = ibValueAsRichText(&rich, number, 3 | 1 << 8);
    EXPECT_EQ(kObtText, obGetType(richText));
    t = valAsText(richText, 0);
    EXPECT_EQ("1234.5", textOf(t));
    gmFree(t);
    // Objects are released with obFreeTree, which also covers what hangs below them. The packed
    // list is a single block and goes through gmFree like the plain values.
    obFreeTree(richText);
    obFreeTree(bitmap);
    gmFree(packed);
    obFreeTree(obj);
    for (GmHandle h : {number, text, decimal}) gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}
