/*
 * Checks how page records are built, read, changed, copied and freed, largely by comparing raw
 * bytes at fixed offsets with expected values. Most tests start from one of two pages:
 * defaultPage() fills a block with the built-in defaults and no resources, while pgNewRecord also
 * gives the page its margins, from the user's default page or from a template. Calls that store a
 * resource may return a different handle, so their result replaces the old one. The fixture
 * creates the user's default page first, because a LeakCheck started earlier would count it as a
 * leak.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "model/envdefaults.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "tests/model/objtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// Reads `width` bytes (1, 2 or 4) at a byte offset of the record, sign
// extended.
int64_t at(GmHandle h, int32_t offset, int width)
{
    // A single byte is read unsigned, so 0xFF gives 255, while the wider fields keep their sign:
    // the bytes FF FF read with width 2 give -1. The copies through memcpy are needed because many
    // page data fields do not lie on a multiple of their size.
    GmLock<unsigned char> p(h);
    int64_t v = 0;
    switch (width) {
    case 1: v = p.get()[offset]; break;
    case 2: { int16_t x; memcpy(&x, p.get() + offset, 2); v = x; break; }
    default: { int32_t x; memcpy(&x, p.get() + offset, 4); v = x; break; }
    }
    return v;
}

// Offsets into the page data of a page without a name.
int32_t data(int32_t offset) { return kObHeaderSize + offset; }

// Warm the user's default page, which lives for the program's run, so that
// leak baselines are taken after it exists.
class Pages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(envGetDefPage(), nullptr); }
};

// A page with the built-in defaults alone: no name, no objects and no resources, so data() gives
// the right offsets and pgGetMargins finds nothing. The caller owns it and frees it with pgFree,
// since the layer list is a block of its own.
GmHandle defaultPage()
{
    GmHandle h = gmReAlloc(nullptr, kPgFixedSize);
    EXPECT_EQ(pgInitDefault(h), 1);
    return h;
}

TEST_F(Pages, BuiltInDefaultsLieAtTheirOffsets)
{
    LeakCheck leaks;
    GmHandle h = defaultPage();
    // Plain offsets lie in the object header, those through data() in the page data behind it. The
    // first row is the record's length word: 494 bytes as long as there is no name and no
    // resource.
    struct Row { int32_t offset; int width; int64_t value; };
    const Row rows[] = {
        {0, 4, 494}, {4, 2, 1000}, {6, 1, 1}, {7, 1, 0},
        {8, 4, 6120}, {12, 4, 7920}, {16, 4, 12240}, {20, 4, 15840},
        {28, 2, 20}, {44, 4, 0xFFFF}, {48, 4, 0xFFFF}, {40, 4, 0xFFFFFF},
        // No fill, black lines and a black foreground: new objects copy them.
        {30, 1, 0}, {32, 4, 0}, {36, 4, 0},
        {data(2), 1, 0}, {data(3), 1, 1}, {data(4), 2, 3}, {data(6), 4, 90}, {data(10), 4, 90},
        {data(14), 4, 29}, {data(18), 4, 29}, {data(22), 4, 29}, {data(26), 4, 29},
        {data(30), 2, 16}, {data(32), 4, 0xFFFFFF}, {data(36), 2, 180}, {data(38), 2, 180},
        {data(40), 2, 0}, {data(42), 2, 0}, {data(45), 1, 1},
        {data(90), 2, 1}, {data(92), 2, 0}, {data(96), 2, 16},
        {data(138), 4, -240}, {data(198), 4, 525}, {data(202), 2, 4}, {data(204), 1, 1},
        {data(260), 2, 9}, {data(262), 2, 1}, {data(264), 2, -1}, {data(266), 2, 3},
        {data(268), 2, 1}, {data(270), 2, 9}, {data(272), 4, 0}, {data(336), 4, 514},
        {data(340), 4, 0}, {data(344), 2, 0}, {data(346), 2, 0},
        {data(360), 2, 0}, {data(366), 4, 2},
        {data(376), 4, 0}, {data(380), 2, 0}, {data(382), 2, 0},
        {data(384), 4, 0}, {data(388), 4, 0}, {data(392), 4, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(at(h, r.offset, r.width), r.value) << "offset " << r.offset;
    {
        GmLock<unsigned char> p(h);
        const PageData* d = reinterpret_cast<const PageData*>(p.get() + kObHeaderSize);
        EXPECT_STREQ(reinterpret_cast<const LOGFONTA*>(d->textFormat)->lfFaceName, "Arial");
        // The field properties carry a copy of the page font.
        EXPECT_EQ(memcmp(d->fieldProps + kPgFpFont, d->textFormat, kPgFontSize), 0);
        EXPECT_EQ(d->layers.usedCount, 1);
        EXPECT_EQ(d->layers.current, 1);
        EXPECT_NE(d->layers.used, nullptr);
    }
    EXPECT_TRUE(pgIsValid(h));
    EXPECT_EQ(pgGetResLen(h, kPgResMargins), 0);
    pgFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Pages, DefaultFillWithoutASetUpRecord)
{
    // Start values that differ from the expected ones, so that a call that writes nothing fails
    // the test.
    uint8_t kind = 9;
    int32_t colors[3] = {1, 1, 1};
    envGetDefFill(&kind, colors);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(colors[0], 0);
    EXPECT_EQ(colors[1], 0);
    EXPECT_EQ(colors[2], 0xFFFFFF);
    // The colours alone, or nothing asked for.
    int32_t only[3] = {7, 7, 7};
    envGetDefFill(nullptr, only);
    EXPECT_EQ(only[1], 0);
    envGetDefFill(&kind, nullptr);
    EXPECT_EQ(kind, 0);
}

TEST_F(Pages, InitDefaultRefusesASmallBlock)
{
    // A block's size is a multiple of 4, so asking for a single byte less could be rounded up to a
    // block that is large enough. Four bytes less stays too small.
    GmHandle h = gmReAlloc(nullptr, kPgFixedSize - 4);
    EXPECT_EQ(pgInitDefault(h), 0);
    // Released with gmFree, because the refused block never became a page whose lists pgFree could
    // follow.
    gmFree(h);
}

TEST_F(Pages, NewRecordFromTheUserDefaultsHasItsMargins)
{
    LeakCheck leaks;
    GmHandle h = pgNewRecord(nullptr);
    ASSERT_NE(h, nullptr);
    PageRect m;
    EXPECT_EQ(pgGetMargins(h, &m), 1);
    EXPECT_EQ(m.left, 1440);
    EXPECT_EQ(m.bottom, 1440);
    EXPECT_TRUE(pgIsValid(h));
    // The fixed part, then a 6-byte entry head and the 16 bytes of the four margins: 516 bytes in
    // all.
    EXPECT_EQ(at(h, 0, 4), 494 + 6 + 16);
    pgFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// Gives the template a value of each kind, then checks which of them reach the new page. Grid,
// margins and window fit do; background, entry commands, title, name, objects and the base page
// setting do not.
TEST_F(Pages, TemplateGivesItsSettingsMarginsAndFitButNothingElse)
{
    LeakCheck leaks;
    GmHandle t = pgNewRecord(nullptr);
    int32_t grid = 45;
    pgSetAttr(t, kPgaGridX, &grid);
    uint8_t zero = 0;
    pgSetAttr(t, kPgaImportOption, &zero);
    PageRect margins = {100, 200, 300, 400};
    t = pgSetRes(t, kPgResMargins, &margins, sizeof margins);
    unsigned char fit[20] = {20};
    t = pgSetRes(t, kPgResFitWindow, fit, sizeof fit);
    const char bk[] = "background";
    t = pgSetRes(t, kPgResBkImage, bk, sizeof bk);
    const char cmds[] = "beep";
    t = pgSetRes(t, kPgResEntryCmds, cmds, sizeof cmds);
    t = pgSetTitle(t, "Cover");
    pgSetUseBasePage(t, false);
    pgAppendObj(t, newObj(kObtRectangle));
    char name[] = "P1";
    // The name takes 3 bytes with its NUL and lies between header and page data. From here on
    // data() is wrong for the template, which is why its layer handle is read 3 bytes further on
    // below.
    ASSERT_NE(obSetName(t, name), nullptr);

    GmHandle h = pgNewRecord(t);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(at(h, data(6), 4), 45);
    // The template stores 0 here, which stands for the preference; the new page holds a 1 instead
    // of the copied zero.
    EXPECT_EQ(at(h, data(45), 1), 1);
    // Header byte 7 counts the bytes of the name, so 0 means that the template's name was left
    // behind.
    EXPECT_EQ(at(h, 7, 1), 0);
    PageRect m;
    EXPECT_EQ(pgGetMargins(h, &m), 1);
    EXPECT_EQ(memcmp(&m, &margins, sizeof m), 0);
    EXPECT_EQ(pgGetResLen(h, kPgResFitWindow), 20);
    EXPECT_EQ(pgGetResLen(h, kPgResBkImage), 0);
    EXPECT_EQ(pgGetResLen(h, kPgResEntryCmds), 0);
    EXPECT_EQ(pgGetResLen(h, kPgResTitle), 0);
    EXPECT_EQ(pgGetTitleDup(h), nullptr);
    EXPECT_EQ(pgGetFirstObj(h), nullptr);
    EXPECT_TRUE(pgUsesBasePage(h));
    EXPECT_TRUE(pgIsValid(h));
    // Two resources, each with a 6-byte head: 6 + 16 for the margins and 6 + 20 for the window
    // fit, 542 bytes together with the fixed part.
    EXPECT_EQ(at(h, 0, 4), 494 + 22 + 26);
    // Each page owns its own layer lists.
    EXPECT_NE(at(h, data(46), 4), at(t, kObHeaderSize + 3 + 46, 4));
    pgFree(h);
    pgFree(t);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Pages, TemplateThatIsNoPageIsRefused)
{
    LeakCheck leaks;
    // With 500 bytes of type data the object is larger than a page's fixed part, so it is not
    // refused for being too small. The refused template still belongs to the caller.
    GmHandle notPage = newObj(kObtRectangle, 500);
    EXPECT_EQ(pgNewRecord(notPage), nullptr);
    gmFree(notPage);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Pages, AllocationFailureAnswersNone)
{
    MsgRecorder rec;
    LeakCheck leaks;
    // Forces an allocation inside pgNewRecord to fail. Blocks obtained before the failure must be
    // released again, or the leak count at the end is not 0.
    gmFailAfter(1);
    EXPECT_EQ(pgNewRecord(nullptr), nullptr);
    // Ends the forced failure before anything else allocates.
    gmFailAfter(0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Memory allocation failed");
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Pages, AttributesReadAndWriteTheirFields)
{
    GmHandle h = defaultPage();
    // get and set tell which directions a code supports. The unsupported direction still answers 1
    // but does nothing: setting the line colour leaves the field alone, and reading the grid
    // leaves the caller's variable alone.
    struct Row { int code; int32_t offset; int width; bool get; bool set; };
    const Row rows[] = {
        {kPgaLineColor, 32, 4, true, false},       {kPgaOrientation, data(3), 1, true, false},
        {kPgaUnit, data(4), 2, true, true},        {kPgaColor, data(32), 4, true, false},
        {kPgaGridX, data(6), 4, false, true},      {kPgaGridY, data(10), 4, false, true},
        {kPgaPaper, data(2), 1, true, false},      {kPgaLayer, 6, 1, true, true},
        {kPgaFillKind, 30, 1, true, true},         {kPgaFlags, 52, 4, true, true},
        {kPgaLineEndStyleStart, data(40), 2, true, true},
        {kPgaLineEndStyleEnd, data(42), 2, true, true},
        {kPgaLineEndSizeStart, data(36), 2, true, true},
        {kPgaLineEndSizeEnd, data(38), 2, true, true},
        {kPgaPickWidth, data(14), 4, true, false}, {kPgaPickHeight, data(18), 4, true, false},
        {kPgaHatch, 31, 1, true, true},            {kPgaImportOption, data(45), 1, true, true},
    };
    for (const Row& r : rows) {
        // The lowest byte comes first in memory, so this one variable holds a 3 for fields of 1, 2
        // and 4 bytes alike.
        int32_t value = 3;
        int64_t before = at(h, r.offset, r.width);
        EXPECT_EQ(pgSetAttr(h, r.code, &value), 1) << r.code;
        int32_t stored = static_cast<int32_t>(at(h, r.offset, r.width));
        EXPECT_EQ(stored, r.set ? 3 : before) << r.code;
        // A pattern that shows whether the read wrote anything. Only the field's own width is
        // compared below, as the bytes above it need not be written.
        int32_t got = 0x55555555;
        EXPECT_EQ(pgGetAttr(h, r.code, &got), 1);
        if (r.get)
            EXPECT_EQ(memcmp(&got, &stored, r.width), 0) << r.code;
        else
            EXPECT_EQ(got, 0x55555555) << r.code;
    }
    // An unknown code is no error: the answer is 1 and the buffer stays as it was. Only a missing
    // page answers 0.
    int32_t untouched = 7;
    EXPECT_EQ(pgGetAttr(h, 99, &untouched), 1);
    EXPECT_EQ(untouched, 7);
    EXPECT_EQ(pgGetAttr(nullptr, kPgaUnit, &untouched), 0);
    EXPECT_EQ(pgSetAttr(nullptr, kPgaUnit, &untouched), 0);
    pgFree(h);
}

TEST_F(Pages, BlockAttributesReadAndWriteTheirBytes)
{
    struct Row { int code; int32_t offset; int width; };
    // Pattern, gradient, shadow, text format and field properties adjoin: 66 + 24 = 90, 90 + 40 =
    // 130, 130 + 8 = 138, 138 + 122 = 260. A write one byte too long would therefore damage the
    // next block. The font is the first 60 bytes of the text format.
    const Row rows[] = {
        {kPgaFont, data(138), 60},       {kPgaColors, 32, 12},           {kPgaPattern, data(66), 24},
        {kPgaGradient, data(90), 40},    {kPgaTextFormat, data(138), 122},
        {kPgaFieldProps, data(260), 100}, {kPgaShadow, data(130), 8},
    };
    for (const Row& r : rows) {
        // A fresh page for each row, so that bytes written for one code cannot hide a mistake in
        // an overlapping one.
        GmHandle h = defaultPage();
        std::string before;
        {
            GmLock<char> p(h);
            before.assign(p.get(), kPgFixedSize);
        }
        // The widest block has 122 bytes; the output has 2 more, so there is a byte behind even
        // that one to watch.
        unsigned char in[122], out[124];
        // The values run from 0x40 to at most 0xB9, so none equals the 0xEE that marks untouched
        // output.
        for (int i = 0; i < r.width; ++i) in[i] = static_cast<unsigned char>(0x40 + i);
        EXPECT_EQ(pgSetAttr(h, r.code, in), 1) << r.code;
        {
            GmLock<char> p(h);
            std::string after(p.get(), kPgFixedSize);
            EXPECT_EQ(after.substr(r.offset, r.width),
                      std::string(reinterpret_cast<char*>(in), r.width)) << r.code;
            // Nothing outside the field changed.
            EXPECT_EQ(after.substr(0, r.offset), before.substr(0, r.offset)) << r.code;
            EXPECT_EQ(after.substr(r.offset + r.width), before.substr(r.offset + r.width)) << r.code;
        }
        memset(out, 0xEE, sizeof out);
        EXPECT_EQ(pgGetAttr(h, r.code, out), 1);
        EXPECT_EQ(memcmp(out, in, r.width), 0) << r.code;
        EXPECT_EQ(out[r.width], 0xEE) << "no byte beyond the field is written, code " << r.code;
        pgFree(h);
    }
    GmHandle h = defaultPage();
    LOGFONTA font;
    EXPECT_EQ(pgGetFont(h, &font), 1);
    EXPECT_EQ(font.lfHeight, -240);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    pgFree(h);
}

TEST_F(Pages, ImportOptionZeroReadsAsThePreference)
{
    GmHandle h = defaultPage();
    uint8_t v = 0;
    pgSetAttr(h, kPgaImportOption, &v);
    EXPECT_EQ(at(h, data(45), 1), 0);
    // A start value that is neither the stored 0 nor the expected 1, so the result must come from
    // the call.
    v = 9;
    pgGetAttr(h, kPgaImportOption, &v);
    EXPECT_EQ(v, envGetImportOption());
    EXPECT_EQ(v, 1);
    pgFree(h);
}

// Header and page data also hold the name's length, links and handles that belong to one record.
// If b took a's layer handle over with the bytes, the two pgFree calls at the end would free the
// same list twice.
TEST_F(Pages, WholeHeaderAndDataKeepWhatTheRecordHolds)
{
    LeakCheck leaks;
    GmHandle a = pgNewRecord(nullptr);
    GmHandle b = defaultPage();
    char name[] = "Named";
    ASSERT_NE(obSetName(b, name), nullptr);
    GmHandle obj = newObj(kObtRectangle);
    pgAppendObj(b, obj);
    unsigned char header[kObHeaderSize], pd[kPgDataSize];
    ASSERT_EQ(pgGetAttr(a, kPgaHeader, header), 1);
    ASSERT_EQ(pgGetAttr(a, kPgaData, pd), 1);
    ASSERT_EQ(pgSetAttr(b, kPgaHeader, header), 1);
    ASSERT_EQ(pgSetAttr(b, kPgaData, pd), 1);
    // b keeps its name, its object and its (empty) resource list; a's
    // margins list header did not come across.
    char got[32];
    obGetName(b, got);
    EXPECT_STREQ(got, "Named");
    EXPECT_EQ(pgGetFirstObj(b), obj);
    EXPECT_EQ(pgGetResLen(b, kPgResMargins), 0);
    EXPECT_TRUE(pgIsValid(b));
    EXPECT_EQ(pgGetBkColor(b), 0xFFFFFF);
    pgFree(a);
    pgFree(b);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Pages, PaperForPrinting)
{
    // Page size in inches, and the paper and orientation expected back. With 255 the paper is
    // chosen by the size, and the stored orientation may be overruled: 8.5 by 11 stored with
    // orientation 2 comes back as 1.
    struct Row { int paper, orientation; double w, h; int wantPaper, wantOrientation; };
    const Row rows[] = {
        {255, 1, 8.5, 14, 1, 1},     // automatic, legal size
        {255, 2, 11, 8.5, 0, 2},     // automatic, wide: Letter with the stored orientation
        {255, 2, 8.5, 11, 0, 1},
        {255, 2, 11, 14, 1, 1},
        {255, 2, 11, 17, 0, 2},
        {9, 2, 11.69, 8.268, 9, 2},  // a preset stays
    };
    for (const Row& r : rows) {
        GmHandle h = defaultPage();
        {
            GmLock<ObjRec> rec(h);
            // Inches become twips with the fraction cut off: 11.69 * 1440 = 16833.6 gives 16833.
            // The pitch expected below is cut in the same way.
            rec->width = static_cast<int32_t>(r.w * 1440);
            rec->height = static_cast<int32_t>(r.h * 1440);
        }
        // Paper and orientation are neighbouring bytes and are written directly, because pgSetAttr
        // ignores both codes.
        uint8_t bytes[2] = {static_cast<uint8_t>(r.paper), static_cast<uint8_t>(r.orientation)};
        gmWriteBytes(h, data(2), bytes, 2);
        int paper = -1, orientation = -1;
        LabelSheetLayout layout;
        EXPECT_EQ(pgGetPaper(h, &paper, &orientation, &layout), r.wantPaper);
        EXPECT_EQ(paper, r.wantPaper) << r.w << "x" << r.h;
        EXPECT_EQ(orientation, r.wantOrientation) << r.w << "x" << r.h;
        // Without a label layout the sheet counts as one label as large as the page, in one column
        // and one row.
        EXPECT_EQ(layout.pitchX, static_cast<int32_t>(r.w * 1440));
        EXPECT_EQ(layout.columns, 1);
        EXPECT_EQ(layout.rows, 1);
        EXPECT_EQ(pgIsAutoPaper(h), r.paper == 255);
        pgFree(h);
    }
}

TEST_F(Pages, LabelSheetIsUsedOnlyWhenItsRecordHasItsSize)
{
    LabelLayoutRec label = {};
    label.length = kLblRecSize;
    label.unit = kLblUnitInches;
    label.labelWidth = 2;
    label.labelHeight = 1;
    label.pitchX = 2.5;
    label.pitchY = 1;
    label.columns = 3;
    label.rows = 10;
    // The record's own length word is right each time; only the size of the resource varies. One
    // byte too few and two too many are both refused.
    for (int n : {178, 177, 180}) {
        GmHandle h = defaultPage();
        uint8_t paper = kPaperLabel;
        gmWriteBytes(h, data(2), &paper, 1);
        // Two spare zero bytes, so that storing 180 bytes does not read past the array.
        unsigned char bytes[kLblRecSize + 2] = {};
        memcpy(bytes, &label, kLblRecSize);
        h = pgSetRes(h, kPgResLabel, bytes, n);
        LabelSheetLayout layout;
        pgGetPaper(h, nullptr, nullptr, &layout);
        LabelLayoutRec copy;
        bool whole = n == kLblRecSize;
        EXPECT_EQ(pgGetLabelSpec(h, &copy), whole ? 1 : 0) << n;
        EXPECT_EQ(layout.columns, whole ? 3 : 1) << n;
        EXPECT_EQ(layout.rows, whole ? 10 : 1) << n;
        // A pitch of 2.5 inches is 3600 twips. If the record is refused, the pitch is the width of
        // the default page, 12240.
        EXPECT_EQ(layout.pitchX, whole ? 3600 : 12240) << n;
        pgFree(h);
    }
}

TEST_F(Pages, PaperSizesAndDefaultMargins)
{
    struct Row { int code, orientation; int32_t w, h; int32_t margin; };
    // Sizes are in twips for the given orientation; 2 swaps the sides, as the two rows for code 4
    // show. Code 77 gets the size of code 0 but not its margins: codes 0, 1 and 4 have one inch,
    // the others here a quarter of an inch, 360.
    const Row rows[] = {
        {0, 1, 12240, 15840, 1440}, {1, 1, 12240, 20160, 1440}, {4, 1, 24480, 15840, 1440},
        {4, 2, 15840, 24480, 1440}, {9, 1, 11905, 16833, 360},  {40, 2, 4320, 7200, 360},
        {77, 1, 12240, 15840, 360},
    };
    for (const Row& r : rows) {
        int32_t w, h;
        pgPaperSize(r.code, r.orientation, &w, &h);
        EXPECT_EQ(w, r.w) << r.code;
        EXPECT_EQ(h, r.h) << r.code;
        GmHandle page = defaultPage();
        uint8_t code = static_cast<uint8_t>(r.code);
        gmWriteBytes(page, data(2), &code, 1);
        PageRect m;
        pgDefaultMargins(page, &m);
        EXPECT_EQ(m.left, r.margin) << r.code;
        EXPECT_EQ(m.top, r.margin);
        EXPECT_EQ(m.right, r.margin);
        EXPECT_EQ(m.bottom, r.margin);
        pgFree(page);
    }
    PageRect m;
    pgDefaultMargins(nullptr, &m);
    EXPECT_EQ(m.left, 360);
}

TEST_F(Pages, EnsureMarginsAddsKeepsOrRepairs)
{
    GmHandle h = defaultPage();
    // The built-in page has no margins, so they are added here: 1440 each, as its paper code is 0.
    h = pgEnsureMargins(h);
    PageRect m;
    EXPECT_EQ(pgGetMargins(h, &m), 1);
    EXPECT_EQ(m.top, 1440);
    PageRect mine = {10, 20, 30, 40};
    h = pgSetRes(h, kPgResMargins, &mine, sizeof mine);
    h = pgEnsureMargins(h);
    pgGetMargins(h, &m);
    EXPECT_EQ(m.top, 20);
    // A margins record of the wrong size is no margins at all.
    h = pgSetRes(h, kPgResMargins, &mine, 12);
    EXPECT_EQ(pgGetMargins(h, &m), 0);
    // A failed read clears the rectangle rather than leaving the 10 from the call before.
    EXPECT_EQ(m.left, 0);
    h = pgEnsureMargins(h);
    EXPECT_EQ(pgGetResLen(h, kPgResMargins), 16);
    pgGetMargins(h, &m);
    EXPECT_EQ(m.left, 1440);
    EXPECT_TRUE(pgIsValid(h));
    pgFree(h);
}

// Hangs something on each kind of link a page has, so that a branch missed by pgFree shows up as a
// leak.
TEST_F(Pages, FreeingAPageFreesItsObjectsLayersAndBlocks)
{
    LeakCheck leaks;
    GmHandle h = pgNewRecord(nullptr);
    GmHandle group = newObj(kObtGroup);
    obAppendChild(group, newObj(kObtRectangle));
    pgAppendObj(h, group);
    pgAppendObj(h, newObj(kObtLine));
    {
        GmLock<unsigned char> p(h);
        PageData* d = reinterpret_cast<PageData*>(p.get() + kObHeaderSize);
        d->palette = gmReAlloc(nullptr, 16);
        d->extraBlock = gmPrefixFromStr("extra");
    }
    obSetAttached(h, newObj(kObtText));
    GmHandle second = pgNewRecord(nullptr);
    // The linked page is not freed on its own: pgFree on the first page must release the second as
    // well.
    obLink(h, second);
    pgFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// Here the page is reached through obFreeTree and not pgFree. Its layer list is a separate block,
// so releasing just the record and its objects would leak it.
TEST_F(Pages, FreeingATreeThatHoldsAPageFreesThePageContents)
{
    LeakCheck leaks;
    GmHandle page = pgNewRecord(nullptr);
    pgAppendObj(page, newObj(kObtRectangle));
    GmHandle holder = newObj(kObtGroup);
    obSetAttached(holder, page);
    obFreeTree(holder);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Pages, CopyGeometryAndBasePageFlag)
{
    GmHandle a = defaultPage(), b = defaultPage();
    {
        GmLock<ObjRec> r(a);
        r->width = 1000;
        r->height = 2000;
        r->cx = 500;
        r->cy = 1000;
    }
    uint8_t paper = 9;
    gmWriteBytes(a, data(2), &paper, 1);
    // The destination comes first and is also the answer. Size, centre and paper code are copied.
    EXPECT_EQ(pgCopyGeometry(b, a), b);
    EXPECT_EQ(header(b).width, 1000);
    EXPECT_EQ(header(b).cy, 1000);
    EXPECT_EQ(at(b, data(2), 1), 9);
    pgSetUseBasePage(b, false);
    EXPECT_FALSE(pgUsesBasePage(b));
    // The flag is stored inverted: the top bit set means that the page does without the base page.
    // The cast is needed because at() extends the sign to 64 bits.
    EXPECT_EQ(static_cast<uint32_t>(at(b, 52, 4)) & 0x80000000u, 0x80000000u);
    pgSetUseBasePage(b, true);
    EXPECT_TRUE(pgUsesBasePage(b));
    // No page at all counts as using the base page.
    EXPECT_TRUE(pgUsesBasePage(nullptr));
    pgFree(a);
    pgFree(b);
}
}  // namespace
