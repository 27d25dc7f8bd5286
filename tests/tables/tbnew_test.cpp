// New tables: the proposed counts, the block a new table is made of (its
// bytes at their fixed places), vertical text, the Create Table dialog's
// choices applied, and memory running out on the way.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "model/obj.h"
#include "model/objgeom.h"
#include "richtext/txmeasure.h"
#include "tables/tbblock.h"
#include "tables/tbcreatedlg.h"
#include "tables/tbnew.h"
#include "tables/tbops.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// Builds new tables from a dragged rectangle and checks the finished record byte by byte, through
// fixed offsets instead of the structures the code itself uses. A table first gets its proposed
// counts and is laid out by tbNewFromRect; tbSetupNew then applies the dialog's choices, comparing
// the header with a snapshot taken before. The tests also make allocations fail at different steps
// and check that nothing leaks and that a table which could not grow keeps its old shape.
const char kAskVertical[] = "Use vertical text for the table?";

// Supplies the page settings a new table starts from, a recorder for the vertical text question,
// and readers that fetch parts of a table record as copies.
struct NewTable : ::testing::Test {
    MsgRecorder boxes;
    HDC dc = nullptr;
    TbNewPage page = {};
    void SetUp() override
    {
        dc = txGetMeasureDC(nullptr, false);
        ASSERT_NE(dc, nullptr);
        page.measure = dc;
        // A negative lfHeight gives the character height without the internal leading; 240 units
        // are 12 points here.
        page.font.lfHeight = -240;
        page.font.lfWeight = 400;
        strcpy(page.font.lfFaceName, "Arial");
        page.align = 1;
    }
    void TearDown() override
    {
        // The vertical text test installs its own face check, and this removes it even when that
        // test stops early.
        tbSetFaceCheck(nullptr);
        txReleaseMeasureDC(nullptr, dc, false);
    }
    // The type data of the record as bytes.
    static std::vector<unsigned char> data(GmHandle h)
    {
        // The type data begins behind the fixed header and the name, whose length varies. The
        // bytes are copied out while the record is locked, so the caller needs no lock.
        GmLock<ObjRec> r(h);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
        return std::vector<unsigned char>(p + kObHeaderSize + r->nameLen, p + r->length);
    }
    static int16_t i16(const std::vector<unsigned char>& d, size_t at)
    {
        int16_t v;
        // memcpy because an offset in the byte vector need not be aligned for the type read.
        memcpy(&v, &d.at(at), 2);
        return v;
    }
    static int32_t i32(const std::vector<unsigned char>& d, size_t at)
    {
        int32_t v;
        (void)d.at(at + 3);
        memcpy(&v, &d[at], 4);
        return v;
    }
    static TbCell cell(GmHandle h, int c, int r)
    {
        TbCell x = {};
        tbGetCell(h, static_cast<int16_t>(c), static_cast<int16_t>(r), &x);
        return x;
    }
    static PageRect rect(GmHandle h)
    {
        PageRect r = {};
        obGetRect(h, &r);
        return r;
    }
    // Runs the table code's own block check over the copied bytes, which covers more than the
    // single offsets compared in the tests.
    static bool sound(GmHandle h)
    {
        std::vector<unsigned char> d = data(h);
        return tbCheckBlock(d.data(), static_cast<int32_t>(d.size()));
    }
};

}  // namespace

TEST(NewTableCounts, TheFontRuleTheFitAndTheGivenCountsMeet)
{
    // A 12-point font (lfHeight -240) of average width 100 and line height
    // 280 on a rectangle 2 inches by 1 inch fits 11 columns and 3 rows; the
    // font rule allows 2880 / 1440 = 2 columns.
    int16_t fitC = 0, fitR = 0;
    const PageRect twoByOne = {0, 0, 2880, 1440};
    tbSuggestMax(&twoByOne, 100, 280, &fitC, &fitR);
    EXPECT_EQ(fitC, 11);
    EXPECT_EQ(fitR, 3);
    struct Case {
        PageRect r;
        // The sign does not matter for the rule, so 240 and -240 both give 2 columns, and a height
        // of 0 counts as 220.
        int32_t lfHeight;
        // Given counts of -1 or 0 mean that none was given. A given column count is still held to
        // what fits, 20 becoming 11, while a given row count may exceed the fit, as 7 does over 3,
        // up to 128.
        int16_t fitC, fitR, givenC, givenR;
        bool vertical;
        int16_t cols, rows;
    } cases[] = {
        {{0, 0, 2880, 1440}, -240, 11, 3, -1, -1, false, 2, 3},
        {{0, 0, 2880, 1440}, 240, 11, 3, 0, 0, false, 2, 3},
        {{0, 0, 2880, 1440}, 0, 11, 3, -1, -1, false, 2, 3},      // 220: 2880 / 1320
        {{0, 0, 8640, 1440}, -240, 33, 3, -1, -1, false, 6, 3},
        {{0, 0, 8640, 1440}, -240, 4, 3, -1, -1, false, 4, 3},    // no more than fit
        {{0, 0, 2880, 1440}, -240, 11, 3, 5, 7, false, 5, 7},
        {{0, 0, 2880, 1440}, -240, 11, 3, 20, 2, false, 11, 2},
        {{0, 0, 2880, 1440}, -240, 11, 3, -1, -1, true, 3, 2},    // exchanged
        {{0, 0, 100, 100}, -240, 1, 1, -1, -1, false, 1, 1},      // at least one
        {{0, 0, 2880, 1440}, -240, 11, 3, -1, 300, false, 2, 128},
    };
    for (const Case& c : cases) {
        int16_t cols = 0, rows = 0;
        // Without given counts the columns are the width divided by six font heights, but no more
        // than fit and at least one: 8640 / 1440 = 6, cut to 4 where only 4 fit. The rows come
        // from the fit.
        tbProposeCounts(&c.r, c.lfHeight, c.fitC, c.fitR, c.givenC, c.givenR, c.vertical, &cols, &rows);
        EXPECT_EQ(cols, c.cols) << c.r.right << " " << c.lfHeight << " " << c.givenC;
        EXPECT_EQ(rows, c.rows) << c.r.right << " " << c.lfHeight << " " << c.givenR;
    }
}

TEST_F(NewTable, ItsBytesStandAtTheirPlaces)
{
    const PageRect drag = {1440, 1440, 4330, 2890};
    // No column count is given, so the width of 2890 yields 2890 / 1440 = 2 columns; the 3 rows
    // are given.
    GmHandle t = tbNewFromRect(&page, &drag, -1, 3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(obGetType(t), 45);
    EXPECT_EQ(obGetFillKind(t), 1);
    const std::vector<unsigned char> d = data(t);
    // A head of 122 bytes, 16 more bytes, five 4-byte sizes for two columns and three rows, and
    // six cells of 90 bytes each.
    ASSERT_EQ(d.size(), 122u + 16 + 4 * 5 + 6 * 90);
    EXPECT_EQ(i16(d, 0), 257);
    EXPECT_EQ(d[2], 1);
    EXPECT_EQ(d[3], 1);
    EXPECT_EQ(d[4], 1);
    EXPECT_EQ(d[5], 0);
    EXPECT_EQ(i16(d, 6), 2);
    EXPECT_EQ(i16(d, 8), 3);
    // Sizes are whole quotients: 2890 / 2 = 1445 and 1450 / 3 = 483, with one unit left over.
    EXPECT_EQ(i32(d, 10), 1445);
    EXPECT_EQ(i32(d, 14), 483);
    EXPECT_EQ(i16(d, 18), 256);
    EXPECT_EQ(i16(d, 24), 256);
    EXPECT_EQ(i16(d, 30), 16);
    EXPECT_EQ(i32(d, 32), 540);
    EXPECT_EQ(i32(d, 36), 0);
    EXPECT_EQ(i32(d, 40), 0);
    EXPECT_EQ(i16(d, 44), 0);
    EXPECT_EQ(d[50], 3);
    EXPECT_EQ(i16(d, 54), 10);
    EXPECT_EQ(i16(d, 56), 1);
    EXPECT_EQ(static_cast<uint16_t>(i16(d, 58)), 537);
    EXPECT_EQ(i32(d, 60), -240);
    // The font starts at offset 60 as a LOGFONTA, whose face name begins 28 bytes into it.
    EXPECT_STREQ(reinterpret_cast<const char*>(&d[60 + 28]), "Arial");
    const unsigned char head[16] = {14, 0, 6, 0};
    EXPECT_EQ(memcmp(&d[122], head, 16), 0);
    // Widths, heights; the rectangle trimmed to them from its corner.
    EXPECT_EQ(i32(d, 138), 1445);
    EXPECT_EQ(i32(d, 142), 1445);
    // The heights follow the two widths directly, so they start at 138 + 2 * 4 = 146.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(i32(d, 146 + 4 * r), 483);
    const PageRect rc = rect(t);
    EXPECT_EQ(rc.left, 1440);
    EXPECT_EQ(rc.top, 1440);
    EXPECT_EQ(rc.right, 1440 + 2 * 1445);
    // Three rows of 483 make 1449, so the bottom edge ends at 2889, one unit above the dragged
    // 2890.
    EXPECT_EQ(rc.bottom, 1440 + 3 * 483);
    int32_t colours[3];
    {
        // The lock is held only while the colours are copied and is gone before the cells are read
        // through the handle.
        GmLock<ObjRec> r(t);
        colours[0] = r->lineColor;
        colours[1] = r->fillColor;
        colours[2] = r->backColor;
    }
    EXPECT_EQ(i32(d, 20), colours[0]);
    EXPECT_EQ(i32(d, 26), colours[0]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            const TbCell x = cell(t, c, r);
            EXPECT_EQ(x.column, c);
            EXPECT_EQ(x.row, r);
            EXPECT_EQ(x.border, 10);
            EXPECT_EQ(x.align, 1);
            EXPECT_EQ(static_cast<uint16_t>(x.editOpts), 537);
            EXPECT_EQ(x.frameColor, colours[0]);
            // The text colour comes from the record's fill colour, and the cell background from
            // its back colour.
            EXPECT_EQ(x.textColor, colours[1]);
            EXPECT_EQ(x.backColor, colours[2]);
            EXPECT_EQ(x.colSpan, 0);
            EXPECT_EQ(x.font.lfHeight, -240);
            // An offset of -1 marks a cell that has no text or no extra block yet, in contrast to
            // 0, which is a real position in the pool.
            EXPECT_EQ(x.textOffset, -1);
            EXPECT_EQ(x.extraOffset, -1);
        }
    EXPECT_TRUE(sound(t));
    gmFree(t);
}

TEST_F(NewTable, AVerticalFaceAskedYesTurnsTheTable)
{
    tbSetFaceCheck(anyFace);
    // The at sign in front of a face name is the Windows mark for its vertical form; this is what
    // brings up the question.
    strcpy(page.font.lfFaceName, "@Arial");
    const PageRect drag = {0, 0, 2880, 1440};
    struct Case {
        int answer;
        int16_t cols, rows;
        uint8_t tabSeq, flags;
        int32_t angle;
    } cases[] = {{IDYES, 3, 2, 0, 0x80, 2700}, {IDNO, 2, 3, 1, 0, 0}};
    for (const Case& c : cases) {
        boxes.clear();
        boxes.answer(c.answer);
        GmHandle t = tbNewFromRect(&page, &drag, -1, 3);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, kAskVertical);
        EXPECT_EQ(boxes.last().type, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
        const std::vector<unsigned char> d = data(t);
        EXPECT_EQ(i16(d, 6), c.cols) << c.answer;
        EXPECT_EQ(i16(d, 8), c.rows) << c.answer;
        EXPECT_EQ(d[2], c.tabSeq) << c.answer;
        EXPECT_EQ(d[5], c.flags) << c.answer;
        // Offsets 8 and 12 in the font are its escapement and orientation; both must carry the
        // same angle.
        EXPECT_EQ(i32(d, 60 + 8), c.angle) << c.answer;
        EXPECT_EQ(i32(d, 60 + 12), c.angle) << c.answer;
        // The columns are divided after the exchange: 2880 / 3 = 960 for Yes, 2880 / 2 = 1440 for
        // No.
        EXPECT_EQ(i32(d, 10), 2880 / c.cols) << c.answer;
        EXPECT_EQ(tbIsVertical(t), c.answer == IDYES);
        gmFree(t);
    }
    // A face without the at sign asks nothing.
    boxes.clear();
    strcpy(page.font.lfFaceName, "Arial");
    GmHandle t = tbNewFromRect(&page, &drag, -1, 3);
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(t);
}

TEST_F(NewTable, TheDialogsChoicesSetFrameDividersAndCounts)
{
    const PageRect drag = {1440, 1440, 4320, 2880};
    struct Case {
        bool medium, colDiv, rowDiv;
        int16_t frame, line, border;
    } cases[] = {
        {true, true, true, 257, 256, 10},
        {false, true, true, 1, 0, 10},
        {false, true, false, 1, 0, 2},
        {false, false, true, 1, 0, 8},
        {true, false, false, 257, 256, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh table, because the set-up rewrites the frame, the lines
        // and the borders of all cells.
        GmHandle t = tbNewFromRect(&page, &drag, -1, 3);
        ASSERT_NE(t, nullptr);
        TbHead snap;
        memcpy(&snap, data(t).data(), sizeof snap);
        // The column divider contributes 2 to the border and the row divider 8, so both together
        // give 10. The medium choice adds 256 to the frame and to both line values.
        ASSERT_EQ(tbSetupNew(t, &snap, c.medium, c.colDiv, c.rowDiv), t);
        const std::vector<unsigned char> d = data(t);
        EXPECT_EQ(i16(d, 0), c.frame);
        EXPECT_EQ(i16(d, 18), c.line);
        EXPECT_EQ(i16(d, 24), c.line);
        EXPECT_EQ(i16(d, 54), c.border);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 2; ++col) EXPECT_EQ(cell(t, col, r).border, c.border) << col << "," << r;
        EXPECT_EQ(d.size(), 122u + 16 + 4 * 5 + 6 * 90);
        gmFree(t);
    }
    // Counts changed in the dialog: laid out again inside the rectangle.
    GmHandle t = tbNewFromRect(&page, &drag, -1, 3);
    ASSERT_NE(t, nullptr);
    TbHead snap;
    memcpy(&snap, data(t).data(), sizeof snap);
    {
        GmLock<ObjRec> r(t);
        // Adds only the fixed header size, where data() also adds the name length, so this fits a
        // record with an empty name.
        TbHead* h = reinterpret_cast<TbHead*>(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize);
        h->columns = 4;
        h->rows = 2;
    }
    // The counts now differ from the snapshot, so the table is laid out anew. The lock above has
    // ended by then, since the block has to grow from 6 to 8 cells.
    ASSERT_EQ(tbSetupNew(t, &snap, false, false, false), t);
    const std::vector<unsigned char> d = data(t);
    ASSERT_EQ(d.size(), 122u + 16 + 4 * 6 + 8 * 90);
    // The dragged rectangle stays and is divided again: 2880 / 4 = 720 across and 1440 / 2 = 720
    // down.
    EXPECT_EQ(i32(d, 10), 720);
    EXPECT_EQ(i32(d, 14), 720);
    EXPECT_EQ(i32(d, 32), 720);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(i32(d, 138 + 4 * i), 720);
    // With four widths the heights now start at 138 + 4 * 4 = 154.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(i32(d, 154 + 4 * i), 720);
    const PageRect rc = rect(t);
    EXPECT_EQ(rc.left, 1440);
    EXPECT_EQ(rc.top, 1440);
    EXPECT_EQ(rc.right, 4320);
    EXPECT_EQ(rc.bottom, 2880);
    EXPECT_EQ(cell(t, 3, 1).column, 3);
    EXPECT_EQ(cell(t, 3, 1).row, 1);
    EXPECT_EQ(cell(t, 3, 1).border, 0);
    EXPECT_TRUE(sound(t));
    gmFree(t);
}

TEST_F(NewTable, ARectangleWithoutWidthOrHeightMakesNothing)
{
    LeakCheck leaks;
    const PageRect flat[] = {{100, 100, 100, 900}, {100, 100, 900, 100}, {100, 100, 100, 100}};
    // No width, no height and neither of them must all give null, without leaving a partly built
    // block behind.
    for (const PageRect& r : flat) EXPECT_EQ(tbNewFromRect(&page, &r, -1, -1), nullptr);
    EXPECT_EQ(tbNewFromRect(nullptr, &flat[0], -1, -1), nullptr);
    EXPECT_EQ(tbSetupNew(nullptr, nullptr, true, true, true), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(NewTable, MemoryRunningOutMakesNothingAndLeaksNothing)
{
    const PageRect drag = {0, 0, 2880, 1440};
    int made = 0, failed = 0;
    // Moves the failure one allocation further each time, so that every early step fails once and
    // the later rounds come through.
    for (int n = 1; n <= 8; ++n) {
        LeakCheck leaks;
        gmFailAfter(n);
        GmHandle t = tbNewFromRect(&page, &drag, -1, 3);
        // Ended at once, so that the checks and the freeing below run with normal memory.
        gmFailAfter(0);
        if (t) {
            ++made;
            EXPECT_TRUE(sound(t)) << n;
            gmFree(t);
        } else {
            ++failed;
        }
        EXPECT_EQ(leaks.delta(), 0) << n;
    }
    // Both counts must be above zero; otherwise the loop would have tested only one of the two
    // outcomes.
    EXPECT_GT(failed, 0);
    EXPECT_GT(made, 0);
    // Growing for new counts fails: the table keeps its counts and cells.
    GmHandle t = tbNewFromRect(&page, &drag, -1, 3);
    ASSERT_NE(t, nullptr);
    TbHead snap;
    memcpy(&snap, data(t).data(), sizeof snap);
    {
        GmLock<ObjRec> r(t);
        TbHead* h = reinterpret_cast<TbHead*>(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize);
        // The header already claims 8 by 8 while the block still holds 6 cells, which is the state
        // the set-up finds after the dialog.
        h->columns = 8;
        h->rows = 8;
    }
    gmFailAfter(1);
    // On failure the result is null but the table still exists and stays with the caller, who
    // frees it below.
    EXPECT_EQ(tbSetupNew(t, &snap, true, true, true), nullptr);
    gmFailAfter(0);
    // The header must show the snapshot's counts again, since 8 by 8 would no longer match the
    // sizes and cells in the block.
    EXPECT_EQ(tbGetColCount(t), 2);
    EXPECT_EQ(tbGetRowCount(t), 3);
    EXPECT_TRUE(sound(t));
    gmFree(t);
}
