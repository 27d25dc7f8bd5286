// New report tables: the proposed columns, the header a drag gives, the
// columns laid out, the object with its heading row and its row of entry
// cells (each with an empty 16-byte extra block), the guides, and the
// object through the page-file layout and back.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/qzfobj.h"
#include "richtext/txmeasure.h"
#include "tables/rptbnew.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"
#include "tests/support/msgrecorder.h"

namespace {
// Builds report tables from a rectangle and checks every stage: rptbInitHeader turns the page
// settings and the rectangle into a header, rptbCreate turns both into an object, and data and
// cell read the result back. Most tests leave page.measure null, so widths and heights follow from
// plain arithmetic instead of from a font. make runs the whole path for the tests that need a
// finished object, and the caller frees what it returns.
struct RptbNew : ::testing::Test {
    MsgRecorder boxes;
    RptbPage page = {};
    void SetUp() override
    {
        page.measure = nullptr;
        page.font.lfHeight = -240;
        page.font.lfWeight = 400;
        strcpy(page.font.lfFaceName, "Arial");
        page.frameColour = RGB(0x12, 0x34, 0x56);
    }
    // The bytes behind the record's head and name, up to the length the record states. They are
    // copied, so they stay usable after the lock ends, and objects with different names can still
    // be compared.
    static std::vector<unsigned char> data(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
        return std::vector<unsigned char>(p + kObHeaderSize + r->nameLen, p + r->length);
    }
    // Column first, then row. A failed read is reported but does not stop the test; the caller
    // then gets whatever the zeroed cell holds.
    static TbCell cell(GmHandle h, int c, int r)
    {
        TbCell x = {};
        EXPECT_TRUE(tbGetCell(h, static_cast<int16_t>(c), static_cast<int16_t>(r), &x));
        return x;
    }
    // A header without a measuring DC: average width 0 (160 per column),
    // font height 0 (the heading row 240 high).
    GmHandle make(PageRect rect, int16_t columns, int16_t guides)
    {
        TbHead h;
        if (!rptbInitHeader(&page, &rect, &h, columns)) return nullptr;
        // Must come between the two calls: rptbInitHeader sets the guides to 2, and rptbCreate
        // derives the cell borders from them.
        h.defBorder = guides;
        return rptbCreate(&rect, &h);
    }
};
}  // namespace

TEST(RptbColumns, TheDragWidthProposesAtLeastTwoAndAtMost128)
{
    // A column takes 16 average character widths plus 160 units: 16 * 100 + 160 = 1760, or just
    // 160 for an average of 0. The division drops the remainder, and the result is held within 2
    // and 128, so 100000 / 160 = 625 becomes 128.
    struct Case {
        int32_t width, avg;
        int16_t columns;
    } cases[] = {
        {2880, 100, 2},     // 2880 / 1760 = 1: still two
        {8640, 100, 4},     // 8640 / 1760
        {100, 100, 2},
        {0, 100, 2},
        {1600, 0, 10},      // 1600 / 160
        {100000, 0, 128},
        {10560, 100, 6},
    };
    for (const Case& c : cases) EXPECT_EQ(rptbProposeColumns(c.width, c.avg), c.columns) << c.width;
}

TEST_F(RptbNew, TheHeaderOfADragHoldsTheFixedValues)
{
    PageRect rect = {1000, 2000, 2610, 3000};
    TbHead h;
    // A column count of -1 asks for the proposal from the rectangle's width, here 1610.
    ASSERT_TRUE(rptbInitHeader(&page, &rect, &h, -1));
    EXPECT_EQ(h.frameStyle, 1);
    EXPECT_EQ(h.tabSeq, 1);
    EXPECT_EQ(h.hdrRow, 1);
    EXPECT_EQ(h.hdrCol, 0);
    EXPECT_EQ(h.hdrRowStyle, 0);
    EXPECT_EQ(h.hdrColStyle, 0);
    // RGB puts red in the lowest byte, so 0x12, 0x34, 0x56 reads as 0x563412.
    EXPECT_EQ(h.hdrRowColor, 0x563412);
    EXPECT_EQ(h.hdrColColor, 0x563412);
    EXPECT_EQ(h.columns, 10);      // 1610 / 160
    EXPECT_EQ(h.rows, 2);
    // 1610 / 10 leaves no remainder, which is why the right edge stays at 2610 below.
    EXPECT_EQ(h.defColWidth, 161);
    EXPECT_EQ(h.defRowHeight, 240);
    EXPECT_EQ(h.extSize, 16);
    // 90 bytes for each cell of both rows. The extra blocks next are 16 bytes for each column, as
    // only one of the rows has them.
    EXPECT_EQ(h.cellBytes, 10 * 2 * 90);
    EXPECT_EQ(h.extraBytes, 160);
    EXPECT_EQ(h.textBytes, 0);
    EXPECT_EQ(h.cellDlgKind, 2);
    EXPECT_EQ(h.format, 3);
    EXPECT_EQ(h.defBorder, 2);
    EXPECT_EQ(h.defAlign, 9);
    EXPECT_EQ(h.defEditOpts, 537);
    EXPECT_EQ(h.font.lfHeight, -240);
    EXPECT_STREQ(h.font.lfFaceName, "Arial");
    EXPECT_EQ(h.firstRowOffset, 0);
    EXPECT_EQ(rect.right, 2610);
    // Given columns; then laid out again for another count.
    PageRect r2 = {0, 0, 3001, 1000};
    ASSERT_TRUE(rptbInitHeader(&page, &r2, &h, 3));
    EXPECT_EQ(h.columns, 3);
    EXPECT_EQ(h.defColWidth, 1000);
    // 3001 / 3 gives 1000, and the right edge moves in to 3 * 1000 so that the columns fill the
    // rectangle exactly.
    EXPECT_EQ(r2.right, 3000);
    // Starts from the rectangle already narrowed to 3000: 3000 / 7 = 428, and 7 * 428 = 2996 is
    // the new right edge.
    rptbSetColumns(&r2, &h, 7);
    EXPECT_EQ(h.columns, 7);
    EXPECT_EQ(h.defColWidth, 428);
    EXPECT_EQ(h.cellBytes, 1260);
    EXPECT_EQ(h.extraBytes, 112);
    EXPECT_EQ(r2.right, 2996);
    // Nothing for a rectangle without width or height.
    PageRect flat = {0, 0, 3000, 0};
    EXPECT_FALSE(rptbInitHeader(&page, &flat, &h, -1));
    PageRect thin = {10, 0, 10, 500};
    EXPECT_FALSE(rptbInitHeader(&page, &thin, &h, -1));
}

// Arial of 12 points measures 135 units wide on average and 255 high on the
// page DC: 2320 units a column.
TEST_F(RptbNew, AMeasuredTwoInchDragProposesTwoColumnsAndSixInchesThree)
{
    page.measure = txGetMeasureDC(nullptr, false);
    ASSERT_NE(page.measure, nullptr);
    PageRect two = {0, 0, 2880, 1440}, six = {0, 0, 8640, 1440};
    TbHead h2, h6;
    ASSERT_TRUE(rptbInitHeader(&page, &two, &h2, -1));
    ASSERT_TRUE(rptbInitHeader(&page, &six, &h6, -1));
    txReleaseMeasureDC(nullptr, page.measure, false);
    // 2880 / 2320 is 1, raised to the minimum of 2; 8640 / 2320 is 3, and each column then gets
    // 8640 / 3 = 2880.
    EXPECT_EQ(h2.columns, 2);
    EXPECT_EQ(h6.columns, 3);
    EXPECT_EQ(h6.defColWidth, 2880);
    // The heading row: the font's height and 240 more.
    EXPECT_EQ(h2.defRowHeight, 495);
    EXPECT_EQ(h6.defRowHeight, 495);
}

TEST_F(RptbNew, TheObjectHasTwoRowsAndEntryCellsWithEmptyExtraBlocks)
{
    // 3200 wide and 1200 high: four columns of 800, a heading row of 240 and the remaining 960 for
    // the entry row.
    GmHandle t = make({1440, 1440, 4640, 2640}, 4, 2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(obGetType(t), 54);
    EXPECT_EQ(obGetFillKind(t), 1);
    char name[32] = "x";
    obGetName(t, name);
    EXPECT_STREQ(name, "");
    PageRect rc = {};
    obGetRect(t, &rc);
    EXPECT_EQ(rc.left, 1440);
    EXPECT_EQ(rc.top, 1440);
    EXPECT_EQ(rc.right, 4640);
    EXPECT_EQ(rc.bottom, 2640);
    const std::vector<unsigned char> d = data(t);
    // Head, extension head, 4 widths and 2 heights, 8 cells, 4 extra blocks.
    ASSERT_EQ(d.size(), 122u + 16 + 24 + 8 * 90 + 64);
    EXPECT_TRUE(tbCheckBlock(d.data(), static_cast<int32_t>(d.size())));
    const unsigned char ext[16] = {3, 0, 6, 0};
    EXPECT_EQ(memcmp(&d[122], ext, 16), 0);
    int32_t lengths[6];
    // The lengths start at 122 + 16 = 138, the four widths first and then the two heights.
    memcpy(lengths, &d[138], sizeof lengths);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(lengths[c], 800) << c;
    EXPECT_EQ(lengths[4], 240);
    EXPECT_EQ(lengths[5], 960);
    const std::vector<unsigned char> zeros(64, 0);
    // The extra blocks close the data, 4 * 16 = 64 bytes.
    EXPECT_EQ(std::vector<unsigned char>(d.end() - 64, d.end()), zeros);
    int32_t colours[3];
    {
        // Cells take their frame, text and back colours from the object's line, fill and back
        // colours, so those are read first for comparison.
        GmLock<ObjRec> r(t);
        colours[0] = r->lineColor;
        colours[1] = r->fillColor;
        colours[2] = r->backColor;
    }
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            const TbCell x = cell(t, c, r);
            EXPECT_EQ(x.column, c);
            EXPECT_EQ(x.row, r);
            EXPECT_EQ(x.border, 2) << c << "," << r;
            EXPECT_EQ(x.align, 9);
            EXPECT_EQ(static_cast<uint16_t>(x.editOpts), 537);
            EXPECT_EQ(x.frameColor, colours[0]);
            EXPECT_EQ(x.textColor, colours[1]);
            EXPECT_EQ(x.backColor, colours[2]);
            EXPECT_EQ(x.font.lfHeight, -240);
            EXPECT_EQ(x.textOffset, -1);
            // Offsets count from the start of the extra blocks: 0, 16, 32 and 48 in the entry row.
            // The heading cells have no block and hold -1, as textOffset does for a cell without
            // text.
            EXPECT_EQ(x.extraOffset, r == 1 ? 16 * c : -1) << c << "," << r;
        }
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(t);
}

TEST_F(RptbNew, RowDividersGiveTheBottomBorderToRowOneOnly)
{
    // Guide 2 reaches both rows, guide 8 only row 1. With 10 the heading row therefore gets 2 and
    // the entry row 10.
    struct Case {
        int16_t guides, row0, row1;
    } cases[] = {{0, 0, 0}, {2, 2, 2}, {8, 0, 8}, {10, 2, 10}};
    for (const Case& k : cases) {
        GmHandle t = make({0, 0, 3000, 1000}, 3, k.guides);
        ASSERT_NE(t, nullptr);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(cell(t, c, 0).border, k.row0) << k.guides;
            EXPECT_EQ(cell(t, c, 1).border, k.row1) << k.guides;
        }
        gmFree(t);
    }
}

TEST_F(RptbNew, EmptyRectanglesAndBadCountsMakeNothing)
{
    PageRect rect = {0, 0, 3000, 1000};
    TbHead h;
    // A good header first, so that each refusal below comes from the one argument or field that
    // was changed.
    ASSERT_TRUE(rptbInitHeader(&page, &rect, &h, 3));
    const PageRect flat = {0, 0, 3000, 0};
    EXPECT_EQ(rptbCreate(&flat, &h), nullptr);
    EXPECT_EQ(rptbCreate(nullptr, &h), nullptr);
    EXPECT_EQ(rptbCreate(&rect, nullptr), nullptr);
    TbHead bad = h;
    bad.columns = 0;
    EXPECT_EQ(rptbCreate(&rect, &bad), nullptr);
    bad.columns = 129;
    EXPECT_EQ(rptbCreate(&rect, &bad), nullptr);
    EXPECT_FALSE(rptbInitCells(nullptr));
}

TEST_F(RptbNew, MemoryRunningOutMakesNothing)
{
    PageRect rect = {0, 0, 3000, 1000};
    TbHead h;
    ASSERT_TRUE(rptbInitHeader(&page, &rect, &h, 3));
    int made = 0;
    // Each round moves the failure to a later point. Whichever point it hits, the result must be
    // null or a complete table, never a half-built one.
    for (int n = 1; n <= 6; ++n) {
        gmFailAfter(n);
        GmHandle t = rptbCreate(&rect, &h);
        // Failing is switched off before the table is read and freed.
        gmFailAfter(0);
        if (t) {
            ++made;
            EXPECT_EQ(tbGetRowCount(t), 2) << n;
        }
        gmFree(t);
    }
    // At least one round must get through, or the check on the row count would never have run.
    EXPECT_GE(made, 1);
}

TEST_F(RptbNew, ThroughThePageFileLayoutItReadsBackTheSameBytes)
{
    GmHandle t = make({1440, 1440, 4640, 2640}, 4, 10);
    ASSERT_NE(t, nullptr);
    char name[] = "rptb001";
    // The same handle must come back, since the test goes on using t.
    ASSERT_EQ(obSetName(t, name), t);
    GmHandle file = qzfObjToFile(t);
    ASSERT_NE(file, nullptr);
    GmHandle back;
    {
        GmLock<unsigned char> p(file);
        int32_t length = 0;
        memcpy(&length, p.get(), 4);
        // The file record begins with its own length. The memory block may be larger, so the
        // reader is given this length and not gmSize.
        ASSERT_GT(length, 72);
        ASSERT_LE(static_cast<uint32_t>(length), gmSize(file));
        back = qzfObjFromFile(p.get(), static_cast<uint32_t>(length));
    }
    ASSERT_NE(back, nullptr);
    // data leaves out the head and the name, so the name and the type are checked on their own
    // below.
    EXPECT_EQ(data(back), data(t));
    char n[32] = "";
    obGetName(back, n);
    EXPECT_STREQ(n, "rptb001");
    EXPECT_EQ(obGetType(back), 54);
    gmFree(back);
    gmFree(file);
    gmFree(t);
}
