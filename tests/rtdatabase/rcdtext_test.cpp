// Records as text: the text of each value kind, delimited lines with the
// values guarded against their delimiter and separator, selected-field
// lines, raw and XML tagged lines, and value blocks from imported text.
#include <gtest/gtest.h>
#include <algorithm>
#include "model/qzfobj.h"
#include "richtext/txtext.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdtext.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
// Builds value blocks, record images and form definitions by hand, turns them into text with the
// rcd functions and compares the exact characters. The tests go from single values through
// delimited, selected, tagged and XML lines to text read back into blocks, and end with randomly
// damaged input. An image holds its values in order, and the format arrays and definition entries
// are matched to them by position. Lines come back as global handles that the caller must free,
// which rcdTextOf does while copying them. This helper wraps rcdValueString, using format 0x205
// unless told otherwise.
std::string valueText(const Bytes& block, int32_t format = 0x205)
{
    return rcdValueString(block.data(), static_cast<int32_t>(block.size()), format);
}

// Takes over the handle and frees it. The copy stops at the NUL or at the block's size, so an
// unterminated text is not overrun. A null handle also gives "", so tests that expect null compare
// the handle directly.
std::string rcdTextOf(GmHandle h)
{
    std::string s;
    if (h) {
        GmLock<char> t(h);
        s.assign(t.get(), strnlen(t.get(), gmSize(h)));
    }
    gmFree(h);
    return s;
}

Bytes floatBlock(float v)
{
    Bytes d(4);
    memcpy(d.data(), &v, 4);
    return typed(93, d);
}

// A text object record (kind 40) in file layout holding the text.
Bytes richBlock(const char* text)
{
    TxFormat f;
    LOGFONTA lf = {};
    lf.lfHeight = -320;
    strcpy(lf.lfFaceName, "Arial");
    txInitFormat(&f, &lf, 0, 0, 1, 4, 0);
    const int32_t colors[3] = {0, 0, 0xFFFFFF};
    const PageRect rc = {0, 0, 2000, 1000};
    GmHandle obj = txCreateObj(&rc, colors, &f, text);
    GmHandle file = qzfObjToFile(obj);
    Bytes b;
    // If the object can't be converted the result stays empty, which the caller checks before
    // using it.
    if (file) {
        GmLock<uint8_t> p(file);
        b.assign(p.get(), p.get() + gmSize(file));
    }
    gmFree(file);
    gmFree(obj);
    return b;
}

// One record (301) of three values inside an image (310). The caller frees the handle.
GmHandle image3(const Bytes& a, const Bytes& b, const Bytes& c) { return blockOf(join(310, {join(301, {a, b, c})})); }
}  // namespace

TEST(RcdText, ValueTextByKind)
{
    // Under 0x205 the 91, 93 and floating values show two decimals and the long also groups its
    // thousands, while kind 95 prints as a plain 7. Unknown kinds and blocks too short for their
    // kind both give "...".
    const struct { Bytes block; const char* text; } cases[] = {
        {emptyBlock(), ""},
        {textBlock("Ann"), "Ann"},
        {shortBlock(12), "12.00"},
        {longBlock(-1234567), "-1,234,567.00"},
        {doubleBlock(12.5), "12.50"},
        {floatBlock(0.25f), "0.25"},
        {typed(95, Bytes{7, 0}), "7"},
        {typed(600, Bytes{1, 2, 3}), "..."},
        {typed(91, Bytes{1}), "..."},        // too short for its kind
        {typed(300, Bytes{'a', 'b'}), "ab"}, // no NUL: the block's end ends it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, valueText(c.block)) << hexOf(c.block);
        // The length function must agree with the text it measures, not counting the NUL.
        EXPECT_EQ(static_cast<int32_t>(strlen(c.text)),
                  rcdValueTextLength(c.block.data(), static_cast<int32_t>(c.block.size()), 0x205));
    }
    // A text object: its plain text, a line feed added after a lone return.
    const Bytes rich = richBlock("Hi\rthere");
    ASSERT_FALSE(rich.empty());
    EXPECT_EQ("Hi\r\nthere", valueText(rich));
    // A picture inside the text stands as "^"; an object code cut off at the
    // block's end reads nothing past it.
    Bytes picture = richBlock("AXYZB");
    // The letters are replaced in place, so the record keeps its size and layout. The three bytes
    // 29, 1, 7 then read as one object code, giving "A^B".
    const auto xyz = std::search(picture.begin(), picture.end(), std::begin("XYZ"), std::begin("XYZ") + 3);
    ASSERT_NE(picture.end(), xyz);
    xyz[0] = 29, xyz[1] = 1, xyz[2] = 7;
    EXPECT_EQ("A^B", valueText(picture));
    // Raising the middle byte from 1 to 255 makes the code claim more than the block holds. The
    // text isn't compared; the call only has to return.
    xyz[1] = static_cast<uint8_t>(255);
    valueText(picture);
    // A length past the bytes held reads as unknown, nothing beyond.
    Bytes lying = textBlock("Ann");
    // The size field now claims 400 data bytes where "Ann" and its NUL take 4.
    put32(lying, 0, 400);
    EXPECT_EQ("...", valueText(lying));
    char small[3];
    const Bytes ann = textBlock("Annabel");
    // Returns the full length, 7, even though the 3-byte buffer has room only for "An" and the
    // NUL. A result not below the buffer size therefore means the text was cut.
    EXPECT_EQ(7, rcdValueText(small, sizeof small, ann.data(), static_cast<int32_t>(ann.size()), 0));
    EXPECT_STREQ("An", small);
    // An empty value, just the 6-byte header, gives no block at all rather than a block with empty
    // text.
    EXPECT_EQ(nullptr, rcdValueToTextBlock(emptyBlock().data(), 6, 0));
    // The 8 bytes are the 6-byte header and a 2-byte short. The result is a text block (300) whose
    // five bytes include the NUL.
    GmHandle t = rcdValueToTextBlock(shortBlock(3).data(), 8, 0x205);
    EXPECT_EQ(typed(300, Bytes{'3', '.', '0', '0', 0}), bytesOf(t));
    gmFree(t);
}

TEST(RcdText, DelimitedLineOfThreeFields)
{
    GmHandle img = image3(textBlock("Ann"), doubleBlock(12.5), emptyBlock());
    const int32_t formats[3] = {0, 0x205, 0};
    int32_t altered = 0;
    // Even the empty value gets its pair of delimiters, so the line still shows three columns.
    EXPECT_EQ("\"Ann\",\"12.50\",\"\"", rcdTextOf(rcdDelimitedLine(img, 3, formats, '"', ',', false, false, &altered)));
    EXPECT_EQ(0, altered);
    // Delimiter 0 means none. The two true flags together add a separator after the last value and
    // a CR LF; the altered count may be left out.
    EXPECT_EQ("Ann\t12.50\t\t\r\n", rcdTextOf(rcdDelimitedLine(img, 3, formats, 0, '\t', true, true)));
    // Asked for more fields than the image has: the line ends after the last.
    const int32_t five[5] = {0, 0x205, 0, 0, 0};
    EXPECT_EQ("'Ann';'12.50';''", rcdTextOf(rcdDelimitedLine(img, 5, five, '\'', ';', false, false)));
    gmFree(img);
}

TEST(RcdText, ValuesHoldingTheDelimiterOrSeparatorAreGuarded)
{
    // Each value carries a different hazard: the delimiter itself, the separator, and a line end.
    GmHandle img = image3(textBlock("say \"hi\""), textBlock("a,b"), textBlock("one\r\ntwo"));
    const int32_t formats[3] = {0, 0, 0};
    int32_t altered = 0;
    // With a delimiter, each delimiter inside is doubled.
    EXPECT_EQ("\"say \"\"hi\"\"\",\"a,b\",\"one\r\ntwo\"",
              rcdTextOf(rcdDelimitedLine(img, 3, formats, '"', ',', false, false, &altered)));
    EXPECT_EQ(0, altered);   // doubled delimiters read back whole
    // Without one, a separator, CR or LF becomes a blank.
    altered = 0;
    // CR and LF each become a blank, so "one" and "two" end up two blanks apart. The count is of
    // values, not characters: "a,b" and the two-line text make 2. The quotes stay, as no delimiter
    // is in use.
    EXPECT_EQ("say \"hi\",a b,one  two", rcdTextOf(rcdDelimitedLine(img, 3, formats, 0, ',', false, false, &altered)));
    EXPECT_EQ(2, altered);
    // One message for the whole export.
    MsgRecorder rec;
    rcdReportGuarded(nullptr, 2);
    // A count of zero must show nothing, so the recorder still holds a single message.
    rcdReportGuarded(nullptr, 0);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("2 values held the separator or a line end, changed to blanks to keep the columns.", rec.last().text);
    gmFree(img);
}

TEST(RcdText, SelectedLineLeavesOutMissingFieldsButKeepsTheirSeparator)
{
    GmHandle img = image3(textBlock("Ann"), doubleBlock(12.5), textBlock("x"));
    // Output follows this array, not the image: index 1, then the missing -1, then 0. The missing
    // field leaves two separators side by side.
    RcdSelectedField f[3] = {{"Price", 1, 0x205}, {"Gone", -1, 0}, {"Customer", 0, 0}};
    EXPECT_EQ("12.50,,Ann", rcdTextOf(rcdSelectedLine(img, f, 3, 0, ',', false, false)));
    // Index 9 is past the three values. When none of the selected fields exists the result is
    // null, not a line of separators.
    RcdSelectedField none[1] = {{"Gone", 9, 0}};
    EXPECT_EQ(nullptr, rcdSelectedLine(img, none, 1, 0, ',', false, false));
    gmFree(img);
}

TEST(RcdText, TaggedLinesRawAndForXml)
{
    GmHandle id = blockOf(formId("tags", 1, {{{3, 0, "City"}, {3, 0, ""}, {3, 0, "2nd name"}}}));
    GmHandle img = image3(textBlock("Boston"), textBlock("a<b"), textBlock("Caf\xE9 & 'co'"));
    // The raw form copies names and values as they are, so an empty name gives "<>" and "a<b" is
    // not escaped.
    EXPECT_EQ("<City> Boston </City>\r\n<> a<b </>\r\n<2nd name> Caf\xE9 & 'co' </2nd name>\r\n",
              rcdTextOf(rcdTaggedLines(img, id, 3)));
    // The unnamed field takes its zero-based position, Field_1. A leading digit gets an underscore
    // in front, the blank becomes one, and the single byte E9 turns into the UTF-8 pair C3 A9.
    EXPECT_EQ("<City> Boston </City>\r\n<Field_1> a&lt;b </Field_1>\r\n"
              "<_2nd_name> Caf\xC3\xA9 &amp; &apos;co&apos; </_2nd_name>\r\n",
              rcdTextOf(rcdXmlLines(img, id, 3)));
    // Fewer entries than asked: the missing ones are skipped.
    EXPECT_EQ("<City> Boston </City>\r\n", rcdTextOf(rcdTaggedLines(img, id, 1)));
    gmFree(img);
    gmFree(id);
}

TEST(RcdText, XmlNamesAndTexts)
{
    // The index counts only when the name is empty. Digits, hyphens and dots may stay inside a
    // name, but one that starts with a digit or hyphen gets an underscore in front. Bytes such as
    // E9 are replaced by underscores.
    const struct { const char* name; int32_t index; const char* xml; } names[] = {
        {"Name", 0, "Name"}, {"", 4, "Field_4"}, {"1st", 0, "_1st"}, {"a b:c", 0, "a_b_c"},
        {"_ok-1.x", 0, "_ok-1.x"}, {"-x", 0, "_-x"}, {"\xE9t\xE9", 0, "_t_"},
    };
    for (const auto& n : names) EXPECT_EQ(n.xml, rcdXmlName(n.name, n.index)) << n.name;
    EXPECT_EQ("&amp;&lt;&gt;&quot;&apos;", rcdXmlText("&<>\"'"));
    // The literal is split because a hex escape would otherwise swallow the following "b" as
    // another digit. The control character 1 becomes a blank, while tab, CR and LF pass through.
    EXPECT_EQ("a b\tc\r\n", rcdXmlText(std::string("a\x01" "b\tc\r\n")));
}

TEST(RcdText, ValueFromTextByDataType)
{
    // Empty text gives an empty value, not a text value of length zero.
    GmHandle v = rcdValueFromText(3, "");
    EXPECT_EQ(emptyBlock(), bytesOf(v));
    gmFree(v);
    v = rcdValueFromText(3, "Ann");
    EXPECT_EQ(textBlock("Ann"), bytesOf(v));
    gmFree(v);
    v = rcdValueFromText(5, "42");
    EXPECT_EQ(longBlock(42), bytesOf(v));
    gmFree(v);
    // A number is read from the first 48 characters only.
    v = rcdValueFromText(5, (std::string(47, ' ') + "7" + "99").c_str());
    EXPECT_EQ(longBlock(7), bytesOf(v));
    gmFree(v);
    // A data type that isn't handled gives an empty value, not a null handle.
    v = rcdValueFromText(200, "x");
    EXPECT_EQ(emptyBlock(), bytesOf(v));
    gmFree(v);
}

TEST(RcdText, NamedValueTextAndFieldTextN)
{
    GmHandle id = blockOf(formId("tags", 1, {{{3, 0, "City"}, {7, 0x205, "Price"}, {3, 0, "Empty"}}}));
    GmHandle img = image3(textBlock("Boston"), doubleBlock(2.5), emptyBlock());
    bool found = false;
    // Names match regardless of case, and the number is formatted with the 0x205 from the
    // definition entry.
    EXPECT_EQ("2.50", rcdTextOf(rcdNamedValueText(img, id, "price", &found)));
    EXPECT_TRUE(found);
    // Null alone is ambiguous: an empty value and an unknown name both return it, and only found
    // tells them apart.
    EXPECT_EQ(nullptr, rcdNamedValueText(img, id, "Empty", &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(nullptr, rcdNamedValueText(img, id, "Nope", &found));
    EXPECT_FALSE(found);
    char out[32] = "untouched";
    EXPECT_TRUE(rcdFieldTextN(img, 0, out));
    EXPECT_STREQ("Boston", out);
    // Field 1 holds a double, and this function accepts only text there.
    EXPECT_FALSE(rcdFieldTextN(img, 1, out));
    strcpy(out, "untouched");
    // An index past the last value counts as success and leaves the buffer alone, so a caller has
    // to fill it beforehand.
    EXPECT_TRUE(rcdFieldTextN(img, 7, out));
    EXPECT_STREQ("untouched", out);
    gmFree(img);
    gmFree(id);
}

TEST(RcdText, DamagedImagesAndDefinitionsGiveLinesOfWhatReads)
{
    // Two records of two fields each. Positions run on across records, so "N" is index 3 and four
    // formats are needed.
    const Bytes goodId = formId("tags", 1, {{{3, 0, "City"}, {7, 0x205, "Price"}}, {{3, 0, ""}, {4, 0x205, "N"}}});
    const Bytes goodImg = join(310, {join(301, {textBlock("Boston"), doubleBlock(2.5)}),
                                     join(301, {textBlock("x"), shortBlock(3)})});
    // Mixes small numbers, block kinds used in these images, and extremes. The draw below uses
    // below(15), so its bound must follow the length of this list.
    const int32_t values[] = {0, 1, 5, 6, 7, 40, 90, 91, 94, 300, 301, 310, 0x7FFF, -1, 0x7FFFFFFF};
    const int32_t formats[4] = {0, 0x205, 0, 0x205};
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    Rng rng(0x74657874);
    LeakCheck leaks;
    for (int round = 0; round < 400; ++round) {
        Bytes id = goodId, img = goodImg;
        // Only one of the two blocks is damaged per round, so an intact definition also meets a
        // broken image and the other way round.
        Bytes& hit = rng.below(2) ? id : img;
        for (int k = 0; k < 2; ++k) {
            const size_t at = rng.below(static_cast<uint32_t>(hit.size()));
            // When the damage can't be applied the block is cut at that point instead, but keeps
            // at least one byte so that the next draw has a range.
            if (!damagePlain(hit, at, values[rng.below(15)], rng.below(5), rng)) hit.resize(at ? at : 1);
        }
        GmHandle hi = blockOf(img), hd = blockOf(id);
        gmFree(rcdDelimitedLine(hi, 4, formats, '"', ',', true, true));
        RcdSelectedField f[2] = {{"N", 3, 0x205}, {"City", 0, 0}};
        gmFree(rcdSelectedLine(hi, f, 2, 0, ';', false, true));
        gmFree(rcdTaggedLines(hi, hd, 4));
        gmFree(rcdXmlLines(hi, hd, 4));
        bool found = false;
        gmFree(rcdNamedValueText(hi, hd, "Price", &found));
        // Each block read alone over exactly its bytes.
        GuardedBytes room;
        const uint8_t* p = room.place(img);
        // Starts at even offsets, most of them not the start of a real block, and stops when fewer
        // than the 6 header bytes remain.
        for (size_t at = 0; at + 6 <= img.size(); at += 2)
            rcdValueString(p + at, static_cast<int32_t>(img.size() - at), 0x205);
        gmFree(hi);
        gmFree(hd);
    }
    // Results and inputs of each round are freed above, so any difference comes from inside the
    // calls.
    EXPECT_EQ(0, leaks.delta());
}
