// Chart records made from data texts and edited: lengths, defaults, items,
// titles and ranges with fixed numbers.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "graphics/grfdata.h"
#include "graphics/grfitem.h"
#include "graphics/grfnew.h"
#include "graphics/grfset.h"
#include "model/obdisp.h"
#include "model/qzfobj.h"
#include "tests/support/msgrecorder.h"

namespace {
// The left edge at 0 and a width of 7200 give the header a centre of 3600, so the defaults test
// reads cx 3600 and width 7200 from this rectangle.
const PageRect kRecRect = {0, 0, 7200, 4320};

int32_t recLength(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r->length;
}

// The record's first four bytes hold its length, and that many bytes are copied out. The copy
// outlives the lock, so a test can keep it and compare it after later edits.
std::vector<uint8_t> storedRecBytes(GmHandle h)
{
    GmLock<unsigned char> p(h);
    int32_t len;
    memcpy(&len, p.get(), 4);
    return std::vector<uint8_t>(p.get(), p.get() + len);
}

// The offset counts from the start of the type data, which lies behind the header and a name of
// nameLen bytes. The value is copied with memcpy because a packed field may lie on an address
// unsuitable for T.
template <class T>
T field(GmHandle h, int32_t offset)
{
    GmLock<unsigned char> p(h);
    T v;
    memcpy(&v, p.get() + kObHeaderSize + reinterpret_cast<ObjRec*>(p.get())->nameLen + offset, sizeof v);
    return v;
}

std::string tagText(GmHandle h, uint32_t tag)
{
    GmLock<ObjRec> r(h);
    const char* s = grfTagText(r.get(), tag);
    return s ? s : "<none>";
}

// Gives -1 for a record without chart fields, since 0 is a real answer: a chart that has no item
// list.
int32_t listLen(GmHandle h)
{
    GmLock<ObjRec> r(h);
    GrfFixedFields f;
    return grfFixedFields(r.get(), &f) ? *f.listLen : -1;
}

// The first number of the type data is the size of the fixed part plus the tagged texts. The item
// list behind them is not counted, so a record is 86 + ownLen + listLen bytes long when it has no
// name.
int32_t ownLen(GmHandle h) { return field<int32_t>(h, 0); }

// Holds the first six bytes of a stored item, a 4-byte length and a 2-byte code. The tests compare
// lists by these two values.
struct Item {
    int32_t length;
    int16_t code;
};

// Reads the items in list order. The fields are copied one by one because Item may have padding
// that the stored bytes lack.
std::vector<Item> items(GmHandle h)
{
    std::vector<Item> out;
    GmLock<ObjRec> r(h);
    for (int16_t i = 0; i < grfSeriesCount(r.get()); ++i) {
        Item it;
        memcpy(&it.length, grfSeriesItem(r.get(), i), 4);
        memcpy(&it.code, grfSeriesItem(r.get(), i) + 4, 2);
        out.push_back(it);
    }
    return out;
}

// std::vector needs this to compare its elements in EXPECT_EQ and ASSERT_EQ.
bool operator==(const Item& a, const Item& b) { return a.length == b.length && a.code == b.code; }
}  // namespace

// Kind 99 is none of the four chart kinds 134 to 137, so the data text and the titles add nothing
// and the record stays at the 86 bytes of its header.
TEST(GrfRecord, OtherKindsAreABareHeader)
{
    // Stands before the first handle is made, so that delta() after the last gmFree covers the
    // whole test.
    LeakCheck leaks;
    GmHandle h = grfCreateFromText(&kRecRect, 99, "1 2", "T", "L", "B");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(recLength(h), 86);
    EXPECT_EQ(obGetType(h), 99);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GrfRecord, EmptyDataTextGivesAnEmptyXYSeriesAndNoListOtherwise)
{
    LeakCheck leaks;
    // The list of 45 bytes for kind 134 is an 8-byte head plus one item of 37. A list of 0 means
    // that even the head is absent.
    struct Case {
        int16_t kind;
        int32_t fixed;
        int32_t list;
    } cases[] = {{134, 208, 45}, {136, 208, 0}, {135, 204, 0}, {137, 98, 0}};
    for (const Case& c : cases) {
        GmHandle h = grfCreateFromText(&kRecRect, c.kind, "", "Title", "Y", "X");
        ASSERT_NE(h, nullptr);
        // Tagged texts: 6 + 6 ("Title"), 6 + 2, 6 + 2.
        EXPECT_EQ(ownLen(h), c.fixed + 28) << c.kind;
        EXPECT_EQ(listLen(h), c.list) << c.kind;
        // For kind 134 this is 86 + 208 + 28 + 45 = 367 bytes, for kind 137 it is 86 + 98 + 28 + 0
        // = 212.
        EXPECT_EQ(recLength(h), 86 + c.fixed + 28 + c.list) << c.kind;
        if (c.kind == 134) {
            ASSERT_EQ(items(h), (std::vector<Item>{{37, 154}}));
            GmLock<ObjRec> r(h);
            ChartSeries s;
            // The item begins 86 + 208 + 28 + 8 = 330 bytes into the record, which is no multiple
            // of four, so it is copied into an aligned structure before its fields are read.
            memcpy(&s, grfSeriesItem(r.get(), 0), sizeof s);
            EXPECT_EQ(s.n, 0);
            EXPECT_STREQ(grfItemText(grfSeriesItem(r.get(), 0)), "");
        }
        EXPECT_EQ(tagText(h, kGrfTagTop), "Title");
        EXPECT_EQ(tagText(h, kGrfTagLeft), "Y");
        EXPECT_EQ(tagText(h, kGrfTagBottom), "X");
        EXPECT_EQ(tagText(h, kGrfTagRight), "<none>");
        gmFree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

// The points (1, 2) and (3, -4) give x from 1 to 3 and y from -4 to 2, and an XY plot takes these
// as its plot range unchanged. The bar and pie parts then show where their defaults differ, such
// as a right margin of 30 or 40 instead of 20.
TEST(GrfRecord, HeaderAndFixedPartsCarryTheDefaults)
{
    LeakCheck leaks;
    GmHandle h = grfCreateFromText(&kRecRect, kGrfXY, "1 2\n3 -4", "T", "", "");
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(r->layer, 1);
        EXPECT_EQ(r->xScale, 0xFFFF);
        EXPECT_EQ(r->yScale, 0xFFFF);
        EXPECT_EQ(r->lineWidth, 20);
        EXPECT_EQ(r->lineStyle, 20);
        EXPECT_EQ(r->fillKind, 1);
        EXPECT_EQ(r->lineColor, 0);
        EXPECT_EQ(r->fillColor, 0);
        EXPECT_EQ(r->backColor, 0xFFFFFF);
        EXPECT_EQ(r->cx, 3600);
        EXPECT_EQ(r->width, 7200);
        const PlotChartData* d = grfPlotData(r.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->code, 231);
        EXPECT_EQ(d->marginLeft, 50);
        EXPECT_EQ(d->marginTop, 40);
        EXPECT_EQ(d->marginRight, 20);
        EXPECT_EQ(d->marginBottom, 40);
        EXPECT_EQ(d->xDecimals, 1);
        EXPECT_EQ(d->yDecimals, 1);
        EXPECT_EQ(d->xDivisions, 4);
        EXPECT_EQ(d->yDivisions, 4);
        EXPECT_EQ(d->tickLen, 6);
        EXPECT_EQ(d->axisFlags, 0x3);
        EXPECT_EQ(d->borderStyle, 1);
        EXPECT_EQ(d->fontSize, 10);
        EXPECT_STREQ(d->face, "Arial");
        EXPECT_EQ(d->dataXMin, 1);
        EXPECT_EQ(d->dataXMax, 3);
        EXPECT_EQ(d->dataYMin, -4);
        EXPECT_EQ(d->dataYMax, 2);
        EXPECT_EQ(d->plotXMin, 1);
        EXPECT_EQ(d->plotXMax, 3);
        EXPECT_EQ(d->plotYMin, -4);
        EXPECT_EQ(d->plotYMax, 2);
        // The empty left and bottom titles make no entries, and an XY plot keeps its data text in
        // the item, so the top title is the one entry and sets the one bit.
        EXPECT_EQ(d->tagCount, 1);
        EXPECT_EQ(d->tagMask, 0x4u);
    }
    gmFree(h);

    h = grfCreateFromText(&kRecRect, kGrfBar, "5 red A\n10", "", "", "");
    {
        GmLock<ObjRec> r(h);
        const BarChartData* d = grfBarData(r.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->code, 233);
        EXPECT_EQ(d->marginLeft, 50);
        EXPECT_EQ(d->marginTop, 40);
        EXPECT_EQ(d->marginRight, 30);
        EXPECT_EQ(d->marginBottom, 40);
        EXPECT_EQ(d->axisFlags, 0x401);
        EXPECT_EQ(d->yDecimals, 1);
        EXPECT_EQ(d->yDivisions, 4);
        EXPECT_EQ(d->tickLen, 6);
        EXPECT_EQ(d->dataYMin, 5);
        EXPECT_EQ(d->dataYMax, 10);
        EXPECT_EQ(d->sourceFlags, 0);
    }
    // A line without a label counts with its whole text: "10" adds 2 to the 19 bytes, while the
    // first line adds 1 for its label "A".
    EXPECT_EQ(items(h), (std::vector<Item>{{20, 234}, {19 + 2, 234}}));
    EXPECT_EQ(tagText(h, kGrfTagData), "5 red A\n10");
    gmFree(h);

    h = grfCreateFromText(&kRecRect, kGrfPie, "1 red North\n1\n2", "", "", "");
    {
        GmLock<ObjRec> r(h);
        const PieChartData* d = grfPieData(r.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->code, 235);
        EXPECT_EQ(d->marginLeft, 40);
        EXPECT_EQ(d->marginRight, 40);
        EXPECT_EQ(d->borderStyle, 1);
        EXPECT_EQ(d->fontSize, 10);
        ChartSlice s;
        memcpy(&s, grfSeriesItem(r.get(), 0), sizeof s);
        // A Windows colour value has red in its lowest byte, so pure red is 0x0000FF.
        EXPECT_EQ(s.color, 0x0000FFu);
        EXPECT_EQ(s.value, 1);
        EXPECT_STREQ(grfItemLabel(grfSeriesItem(r.get(), 0)), "North");
    }
    // The 39 bytes of a slice grow by the label, 5 for "North", or by the whole line when it has
    // no label, 1 for "1" and for "2".
    EXPECT_EQ(items(h), (std::vector<Item>{{44, 232}, {40, 232}, {40, 232}}));
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// Three values with an increment of 1 lie at x from 1 to 3. The plot range gets one increment on
// either side, 0 to 4, while y keeps the data range 1 to 3.
TEST(GrfRecord, TSPlotRangeIsWidenedByOneIncrement)
{
    LeakCheck leaks;
    GmHandle h = grfCreateFromText(&kRecRect, kGrfTS, "1\n3\n2", "", "", "");
    {
        GmLock<ObjRec> r(h);
        const PlotChartData* d = grfPlotData(r.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->xIncrement, 1.0);
        EXPECT_EQ(d->dataXMin, 1);
        EXPECT_EQ(d->dataXMax, 3);
        EXPECT_EQ(d->dataYMin, 1);
        EXPECT_EQ(d->dataYMax, 3);
        EXPECT_EQ(d->plotXMin, 0);
        EXPECT_EQ(d->plotXMax, 4);
        EXPECT_EQ(d->plotYMin, 1);
        EXPECT_EQ(d->plotYMax, 3);
    }
    EXPECT_EQ(items(h), (std::vector<Item>{{37 + 5, 155}}));
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GrfRecord, NewChartsFromTheToolAreTitledByKind)
{
    LeakCheck leaks;
    struct Case {
        int16_t kind;
        const char* name;
        int32_t list;
    } cases[] = {{134, "XY Plot", 45}, {135, "Bar Chart", 0}, {136, "TS Plot", 0}, {137, "Pie Chart", 0}};
    for (const Case& c : cases) {
        // Starts from a bare header. The type has to be written before grfInitNew, which picks the
        // fixed part and the title by it and answers with the same handle although the record
        // grows.
        GmHandle h = gmNewCounted(kObHeaderSize);
        {
            GmLock<ObjRec> r(h);
            r->type = c.kind;
            r->layer = 1;
            r->fillKind = 1;
        }
        ASSERT_EQ(grfInitNew(h, &kRecRect, "Times New Roman", 10), h);
        EXPECT_EQ(tagText(h, kGrfTagTop), c.name);
        EXPECT_EQ(tagText(h, kGrfTagLeft), "Y-Value");
        EXPECT_EQ(tagText(h, kGrfTagBottom), "X-Value");
        EXPECT_EQ(listLen(h), c.list) << c.kind;
        {
            GmLock<ObjRec> r(h);
            GrfFixedFields f;
            ASSERT_TRUE(grfFixedFields(r.get(), &f));
            EXPECT_STREQ(f.face, "Times New Roman");
            EXPECT_EQ(*f.fontSize, 10);
            EXPECT_EQ(r->length, grfGetSize(r.get()));
            // A title takes 6 bytes, its characters and a terminating zero, so "Y-Value" and
            // "X-Value" need 14 each. For the XY plot the sum is 86 + 208 + 14 + 14 + 14 + 45 =
            // 381.
            EXPECT_EQ(r->length, 86 + grfFixedSize(c.kind) + 6 + int32_t(strlen(c.name)) + 1 + 14 + 14 + c.list);
        }
        gmFree(h);
    }
    // Another kind comes back as it was.
    GmHandle other = gmNewCounted(kObHeaderSize);
    {
        GmLock<ObjRec> r(other);
        r->type = 15;
    }
    EXPECT_EQ(grfInitNew(other, &kRecRect, "Arial", 10), other);
    EXPECT_EQ(recLength(other), 86);
    gmFree(other);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GrfRecord, SlicesAndBarsAreBuiltFromEveryNonEmptyLine)
{
    LeakCheck leaks;
    GmHandle pie = grfCreateFromText(&kRecRect, kGrfPie, "1.5 red Sales figures\n\n2 blue", "", "", "");
    EXPECT_EQ(items(pie), (std::vector<Item>{{39 + 13, 232}, {39 + 6, 232}}));
    // The head of 8 bytes, then 39 + 13 for the label "Sales figures" and 39 + 6 for the line "2
    // blue". The blank line between them makes no item.
    EXPECT_EQ(listLen(pie), 8 + 52 + 45);
    EXPECT_EQ(recLength(pie), 86 + ownLen(pie) + 105);
    // A text that fails the check leaves no items but is kept.
    EXPECT_EQ(grfPieSetData(pie, "1\n-1"), 0);
    // The length is 0 and not 8, so the list head goes too. A plot whose last series is removed
    // keeps its head, as a later test shows.
    EXPECT_EQ(listLen(pie), 0);
    EXPECT_EQ(tagText(pie, kGrfTagData), "1\n-1");
    EXPECT_EQ(recLength(pie), 86 + ownLen(pie));
    gmFree(pie);

    GmHandle bar = grfCreateFromText(&kRecRect, kGrfBar, "", "", "", "");
    EXPECT_EQ(grfBarSetData(bar, "-3 red\n\n4 blue Up"), 1);
    EXPECT_EQ(items(bar), (std::vector<Item>{{19 + 6, 234}, {21, 234}}));
    EXPECT_EQ(grfBarDataRange(bar), 1);
    // The four values are x minimum, x maximum, y minimum and y maximum, so a bar chart's values
    // show up in places 2 and 3.
    double range[4];
    ASSERT_TRUE(grfGetDataRange(bar, range));
    EXPECT_EQ(range[2], -3);
    EXPECT_EQ(range[3], 4);
    // The getter hands out a block of its own that the caller must free. A tag without an entry
    // gives null, as the right title does below.
    GmHandle text = grfBarGetText(bar, kGrfTagData);
    ASSERT_NE(text, nullptr);
    {
        GmLock<char> t(text);
        EXPECT_STREQ(t.get(), "-3 red\n\n4 blue Up");
    }
    gmFree(text);
    EXPECT_EQ(grfBarGetText(bar, kGrfTagRight), nullptr);
    gmFree(bar);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GrfRecord, EmptyTitleRemovesItsEntry)
{
    LeakCheck leaks;
    GmHandle h = grfCreateFromText(&kRecRect, kGrfBar, "1\n2", "Sales", "Y", "X");
    const int32_t before = recLength(h);
    const int32_t own = ownLen(h);
    ASSERT_EQ(grfSetTopTitle(h, ""), h);
    // The entry takes 6 + 5 + 1 = 12 bytes for "Sales", and both the record length and the own
    // length must shrink by exactly that.
    EXPECT_EQ(recLength(h), before - (6 + 5 + 1));
    EXPECT_EQ(ownLen(h), own - 12);
    EXPECT_EQ(tagText(h, kGrfTagTop), "<none>");
    // Three bits remain for the data text and the left and bottom titles; the 0x4 of the top title
    // is gone. Mask and count have to change together.
    EXPECT_EQ(field<uint32_t>(h, offsetof(BarChartData, tagMask)), 0x80000009u);
    EXPECT_EQ(field<int16_t>(h, offsetof(BarChartData, tagCount)), 3);
    // The items behind the tagged texts moved with them.
    EXPECT_EQ(items(h), (std::vector<Item>{{20, 234}, {20, 234}}));
    ASSERT_EQ(grfSetRightTitle(h, "Right side"), h);
    // "Right side" has 10 characters, so its new entry takes 6 + 10 + 1 = 17 bytes.
    EXPECT_EQ(recLength(h), before - 12 + 17);
    EXPECT_EQ(tagText(h, kGrfTagRight), "Right side");
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// A refusal is told by a null result alone, with no message box, and leaves the stored bytes as
// they were. The handle stays valid and still belongs to the caller.
TEST(GrfRecord, TextsPastTheSixteenBitLengthAreRefused)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    GmHandle h = grfCreateFromText(&kRecRect, kGrfXY, "1 2", "T", "Y", "X");
    const std::vector<uint8_t> before = storedRecBytes(h);
    const std::string huge(40000, 'a');
    EXPECT_EQ(grfSetLeftTitle(h, huge.c_str()), nullptr);
    EXPECT_EQ(storedRecBytes(h), before);
    // Each fits alone, but the list of both would pass 32767 bytes.
    const std::string big(20000, 'b');
    ASSERT_EQ(grfSetRightTitle(h, big.c_str()), h);
    const std::vector<uint8_t> withBig = storedRecBytes(h);
    EXPECT_EQ(grfPlotSetText(h, kGrfTagTop, big.c_str(), 20000), nullptr);
    EXPECT_EQ(storedRecBytes(h), withBig);
    EXPECT_EQ(grfPieSetText(h, kGrfTagTop, "x", 1), nullptr);   // not a pie chart
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GrfRecord, ReplacingTheOnlyItemMovesAllLengthsAlike)
{
    LeakCheck leaks;
    GmHandle h = grfCreateFromText(&kRecRect, kGrfXY, "1 2", "T", "", "");
    const int32_t size = recLength(h), list = listLen(h), own = ownLen(h);
    ChartSeriesStyle style;
    grfInitSeriesStyle(&style);
    GmHandle item = grfNewXYText("1 2\n3 4\n5 6", &style);
    ASSERT_EQ(grfPlotPutSeries(h, item, 0), h);
    // The chart holds a copy of the item, so the caller still owns its own handle and frees it
    // after each put.
    gmFree(item);
    // The new text has 11 characters and the old one 3. The record length, the list length and the
    // length stored in the list head must all grow by the same 8.
    const int32_t grow = 8;   // "1 2\n3 4\n5 6" against "1 2"
    EXPECT_EQ(recLength(h), size + grow);
    EXPECT_EQ(listLen(h), list + grow);
    // The list starts right behind the own part, so own serves as its offset. Its head holds the
    // list length first and the item count at byte 6.
    EXPECT_EQ(field<int32_t>(h, own), list + grow);   // the list's own length
    EXPECT_EQ(field<int16_t>(h, own + 6), 1);
    EXPECT_EQ(ownLen(h), own);
    double range[4];
    ASSERT_TRUE(grfGetDataRange(h, range));
    EXPECT_EQ(range[1], 5);
    EXPECT_EQ(range[3], 6);

    // Appended past the end, then removed: an empty list keeps its head.
    double pairs[] = {-1, 7};
    item = grfNewXYPairs(pairs, 1, &style);
    // Index 5 lies past the single item, so the new one is appended. It holds numbers, not text:
    // 36 bytes plus two doubles make 52, under code 152.
    ASSERT_EQ(grfPlotPutSeries(h, item, 5), h);
    gmFree(item);
    EXPECT_EQ(items(h), (std::vector<Item>{{37 + 11, 154}, {36 + 16, 152}}));
    ASSERT_TRUE(grfGetDataRange(h, range));
    EXPECT_EQ(range[0], -1);
    EXPECT_EQ(range[3], 7);
    // A null item removes the one at the index. The second item moves to index 0 after the first
    // call, so the same call twice empties the list.
    ASSERT_EQ(grfPlotPutSeries(h, nullptr, 0), h);
    ASSERT_EQ(grfPlotPutSeries(h, nullptr, 0), h);
    EXPECT_EQ(listLen(h), 8);
    EXPECT_EQ(field<int16_t>(h, own + 6), 0);
    EXPECT_EQ(recLength(h), 86 + own + 8);
    // A TS item does not belong in an XY plot.
    item = grfNewTSValues(pairs, 2, &style);
    EXPECT_EQ(grfPlotPutSeries(h, item, 0), nullptr);
    gmFree(item);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GrfRecord, SeriesGettersCopyItemsAndTexts)
{
    LeakCheck leaks;
    GmHandle h = grfCreateFromText(&kRecRect, kGrfXY, "1 2\n3 4", "", "", "");
    GmHandle item = grfGetSeries(h, 0);
    ASSERT_NE(item, nullptr);
    // The copy begins with its own length, 37 bytes for an empty text item plus the 7 characters
    // of the data.
    EXPECT_EQ(gmPrefixSize(item), 37 + 7);
    gmFree(item);
    EXPECT_EQ(grfGetSeries(h, 1), nullptr);
    GmHandle text = grfGetSeriesText(h, 0);
    ASSERT_NE(text, nullptr);
    {
        GmLock<char> t(text);
        EXPECT_STREQ(t.get(), "1 2\n3 4");
    }
    gmFree(text);
    gmFree(h);
    h = grfCreateFromText(&kRecRect, kGrfXY, "", "", "", "");
    EXPECT_EQ(grfGetSeriesText(h, 0), nullptr);   // an empty text
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GrfRecord, SizedByTheKindDispatchAndReadBackByteForByte)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    const char* texts[] = {"1 2\n3 4", "5 red A\n\n10 blue B", "1\n3\n2", "1 red North\n1\n2"};
    for (int16_t kind : {kGrfXY, kGrfBar, kGrfTS, kGrfPie}) {
        // The index kind - kGrfXY needs the texts in the order of the kind numbers: 134 XY, 135
        // bar, 136 TS, 137 pie.
        GmHandle h = grfCreateFromText(&kRecRect, kind, texts[kind - kGrfXY], "Title", "Y", "X");
        const int32_t length = recLength(h);
        EXPECT_EQ(obGetRecSize(h, 0), length) << kind;
        const std::vector<uint8_t> before = storedRecBytes(h);
        GmHandle file = qzfObjToFile(h);
        ASSERT_NE(file, nullptr) << kind;
        GmHandle back;
        {
            GmLock<unsigned char> f(file);
            int32_t n;
            // The file form starts with its own byte count, which the reader has to be given as
            // its limit.
            memcpy(&n, f.get(), 4);
            back = qzfObjFromFile(f.get(), static_cast<uint32_t>(n));
        }
        ASSERT_NE(back, nullptr) << kind;
        EXPECT_EQ(recLength(back), length) << kind;
        // The type data comes back byte for byte.
        const std::vector<uint8_t> after = storedRecBytes(back);
        // The comparison starts behind the 86-byte header, whose length field was checked on its
        // own just before.
        EXPECT_EQ(std::vector<uint8_t>(after.begin() + 86, after.end()),
                  std::vector<uint8_t>(before.begin() + 86, before.end())) << kind;
        gmFree(file);
        gmFree(back);
        gmFree(h);
    }
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}
