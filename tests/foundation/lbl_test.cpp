/*
 * Checks the arithmetic behind a sheet of labels: turning a record in real-world units into whole
 * page units, placing one cell, summing the sheet size, and refusing damaged records. The tests
 * start from the same sample sheet, 3 columns by 10 rows in inches, and change just the fields
 * under test. Data flows from the record through lblLayoutToPage into an integer layout, which
 * lblGetCellRect and lblSheetExtents then read, so the conversion has to run before those two
 * unless a layout is filled in by hand.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/lbl.h"
#include "tests/support/labelsheet.h"


TEST(LabelLayout, InchesConvertToTwips)
{
    LabelLayoutRec r = testLabelSheet();
    LabelSheetLayout l;
    // A non-zero fill shows which fields the conversion writes; a zeroed layout could not tell a
    // skipped field from one set to 0.
    memset(&l, 0x5A, sizeof l);
    lblLayoutToPage(&l, &r);
    EXPECT_EQ(l.sideMargin, 270);
    EXPECT_EQ(l.topMargin, 720);
    EXPECT_EQ(l.labelWidth, 3780);
    EXPECT_EQ(l.labelHeight, 1440);
    EXPECT_EQ(l.pitchX, 3960);
    EXPECT_EQ(l.pitchY, 1440);
    EXPECT_EQ(l.columns, 3);
    EXPECT_EQ(l.rows, 10);
    EXPECT_EQ(l.spare[0], 0x5A);   // left as it was
    EXPECT_EQ(l.spare[1], 0x5A);

    RECT rc;
    // Column and row count from 0, so this is the last cell: left is 270 + 2 * 3960 = 8190 and top
    // is 720 + 9 * 1440 = 13680.
    ASSERT_TRUE(lblGetCellRect(&l, 2, 9, &rc));
    EXPECT_EQ(rc.left, 8190);
    EXPECT_EQ(rc.top, 13680);
    EXPECT_EQ(rc.right, 8190 + 3780);
    EXPECT_EQ(rc.bottom, 13680 + 1440);

    int32_t w, h;
    lblSheetSizePage(&r, &w, &h);
    // Three columns have two steps between them, then one label width and both margins: 7920 + 540
    // + 3780 = 12240, which is 8.5 inches at 1440 to the inch.
    EXPECT_EQ(w, 2 * 3960 + 2 * 270 + 3780);
    EXPECT_EQ(h, 9 * 1440 + 2 * 720 + 1440);
    double dw, dh;
    lblSheetSize(&r, &dw, &dh);
    EXPECT_DOUBLE_EQ(dw, 8.5);
    EXPECT_DOUBLE_EQ(dh, 11);
}

TEST(LabelLayout, CellsOutsideTheGridAreRefused)
{
    LabelLayoutRec r = testLabelSheet();
    LabelSheetLayout l = {};
    lblLayoutToPage(&l, &r);
    RECT rc;
    struct Case {
        int32_t column, row;
        bool inside;
    } cases[] = {{0, 0, true}, {2, 9, true}, {3, 0, false}, {0, 10, false}, {-1, 0, false},
                 {0, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(lblGetCellRect(&l, c.column, c.row, &rc), c.inside) << c.column << "," << c.row;
}

TEST(LabelLayout, OtherUnitsGoThroughInches)
{
    LabelLayoutRec r = testLabelSheet();
    r.unit = 6;   // centimetres
    r.sideMargin = 2.54;
    r.labelWidth = 5.08;
    LabelSheetLayout l = {};
    lblLayoutToPage(&l, &r);
    // 2.54 cm is 0.99999998 inches by the stored factors, truncated to 1439.
    EXPECT_EQ(l.sideMargin, 1439);
    EXPECT_EQ(l.labelWidth, 2879);
    r.unit = 2;   // page units
    // Page units make the same trip and come back a hair under 1440, so truncation costs one unit
    // here too.
    r.sideMargin = 1440;
    lblLayoutToPage(&l, &r);
    EXPECT_EQ(l.sideMargin, 1439);
}

TEST(LabelLayout, UnitsConvertThroughCentimetres)
{
    // Units: 2 page units, 3 inches, 4 feet, 5 metres, 6 centimetres; any
    // other code counts as inches.
    struct Case {
        double value;
        int from, to;
        double expect;
    } cases[] = {
        {7.25, 6, 6, 7.25},                          // same unit: unchanged
        {1e300, 2, 2, 1e300},
        {1, 3, 6, 2.540000047752001},
        {2.54, 6, 3, 0.9999999812},                  // 2.54 x 0.39370078
        {1, 4, 3, 30.480000882700825 * 0.39370078},  // a foot, about 12 inches
        {3, 5, 6, 300},
        {50, 6, 5, 0.5},
        {1, 6, 4, 0.032808398},
        {1440, 2, 3, 1440 * 0.0017638889220500007 * 0.39370078},
        {1, 3, 2, 2.540000047752001 * 566.9291231999999},
        {1, 0, 6, 2.540000047752001},                // unknown units count as inches
        {1, 6, 9, 0.39370078},
    };
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so changing a stored factor,
    // even to a more exact one, fails here.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(unConvert(c.value, c.from, c.to), c.expect)
            << c.value << " from " << c.from << " to " << c.to;
    EXPECT_NEAR(unConvert(1, 4, 3), 12, 1e-6);
    EXPECT_NEAR(unConvert(1440, 2, 3), 1, 1e-6);
}

TEST(LabelLayout, SwapTwiceIsTheIdentity)
{
    LabelLayoutRec r = testLabelSheet();
    LabelLayoutRec s = r;
    lblSwapXY(&s);
    EXPECT_EQ(s.sideMargin, 0.5);
    EXPECT_EQ(s.topMargin, 0.1875);
    EXPECT_EQ(s.columns, 10);
    EXPECT_EQ(s.rows, 3);
    EXPECT_EQ(s.pitchX, 1);
    lblSwapXY(&s);
    // Comparing the raw bytes also covers the fields not checked above, such as the label width
    // and height.
    EXPECT_EQ(memcmp(&s, &r, sizeof r), 0);
}

TEST(LabelLayout, DefaultsAndBounds)
{
    LabelSheetLayout l = {10, 20, 300, 400, 0, 0, 0, 0, {0, 0}};
    lblFillDefaults(&l);
    EXPECT_EQ(l.pitchX, 300);
    EXPECT_EQ(l.pitchY, 400);
    EXPECT_EQ(l.columns, 1);
    EXPECT_EQ(l.rows, 1);
    int32_t w, h;
    // The zero pitches and counts became one label, so the width is 300 + 2 * 10 = 320 and the
    // height 400 + 2 * 20 = 440.
    lblSheetExtents(&l, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 440);

    LabelLayoutRec r = testLabelSheet();
    r.columns = 5000;
    r.rows = -7;
    r.pitchX = 1e300;   // a damaged value must not overflow
    LabelSheetLayout big = {};
    lblLayoutToPage(&big, &r);
    EXPECT_EQ(big.columns, kLblMaxCount);
    EXPECT_EQ(big.rows, 1);
    lblSheetExtents(&big, &w, &h);
    // A sum that wrapped round in 32 bits could come out negative.
    EXPECT_GT(w, 0);
}

TEST(LabelLayout, NamesStayInsideTheirFields)
{
    LabelLayoutRec r = testLabelSheet();
    r.zero3 = 0;
    lblSetNames(&r, std::string(80, 'M').c_str(), std::string(40, 'T').c_str());
    EXPECT_EQ(strlen(r.maker), static_cast<size_t>(kLblMakerMax));
    EXPECT_EQ(strnlen(r.type, sizeof r.type), static_cast<size_t>(kLblTypeMax));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&r);
    // The type field starts at byte 146, so this is the terminator straight after the longest name
    // that fits.
    EXPECT_EQ(bytes[146 + kLblTypeMax], 0);
    EXPECT_EQ(bytes[176], 0);
    EXPECT_EQ(bytes[177], 0);
    EXPECT_TRUE(lblIsValid(&r, sizeof r));
}

TEST(LabelLayout, DamagedRecordsAreRefused)
{
    LabelLayoutRec good = testLabelSheet();
    lblSetNames(&good, kOtherLabelMaker, kOtherLabelType);
    EXPECT_TRUE(lblIsValid(&good, sizeof good));
    EXPECT_FALSE(lblIsValid(&good, sizeof good - 1));
    EXPECT_FALSE(lblIsValid(nullptr, sizeof good));
    struct Case {
        const char* name;
        void (*spoil)(LabelLayoutRec&);
    } cases[] = {
        {"length", [](LabelLayoutRec& r) { r.length = 180; }},
        {"columns", [](LabelLayoutRec& r) { r.columns = 101; }},
        {"rows", [](LabelLayoutRec& r) { r.rows = -1; }},
        {"maker", [](LabelLayoutRec& r) { memset(r.maker, 'm', sizeof r.maker); }},
        {"type", [](LabelLayoutRec& r) { memset(r.type, 't', sizeof r.type); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one kind of damage from hiding another.
        LabelLayoutRec r = good;
        c.spoil(r);
        EXPECT_FALSE(lblIsValid(&r, sizeof r)) << c.name;
    }
}
