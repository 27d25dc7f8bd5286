// The page sheet with its shadow and the dotted guides, on a 32-bpp DIB at
// 100 % (15 twips a pixel).
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/drw.h"
#include "foundation/lbl.h"
#include "foundation/map.h"
#include "model/pg.h"
#include "model/pgsheet.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/model/pfiletest_util.h"

namespace {
const uint32_t kSheetGuideDib = 0xC4C4C4, kWhiteDib = 0xFFFFFF, kGreenDib = 0x00FF00;

struct Sheet : testing::Test {
    DibCanvas canvas{220, 220};
    HDC dc = nullptr;
    GmHandle page = nullptr;
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dc = canvas.dc();
        ASSERT_TRUE(canvas.ok());
        dcSetZoomOnDC(dc, 100);
        page = pageWith({});
        GmLock<ObjRec> r(page);
        r->width = r->height = 2400;   // 160 pixels
        r->cx = r->cy = 1200;
    }
    void TearDown() override
    {
        pgFree(page);
        dcExitMapping();
    }
    // Pixels of the colour on row y from x0 to x1 (pixels).
    int countRow(int y, int x0, int x1, uint32_t colour) const { return canvas.countInRow(y, x0, x1, colour); }
    void setMargins(int32_t each)
    {
        PageRect m = {each, each, each, each};
        page = pgSetRes(page, kPgResMargins, &m, kPgMarginsSize);
    }
    void setLabels(int16_t options)
    {
        LabelLayoutRec r = {};
        r.length = kLblRecSize;
        r.unit = kLblUnitInches;
        r.sideMargin = r.topMargin = 0.25;   // 24 pixels
        r.labelWidth = r.labelHeight = 0.5;  // 48 pixels
        r.pitchX = r.pitchY = 0.75;          // 72 pixels
        r.columns = r.rows = 2;
        r.options = options;
        strcpy(r.maker, "M");
        strcpy(r.type, "T");
        page = pgSetRes(page, kPgResLabel, &r, kLblRecSize);
    }
};

TEST_F(Sheet, OutlineAndShadowRightOfAndBelowThePage)
{
    pgDrawSheet(dc, page, RGB(0, 255, 0));
    // The shadow is 5 points (100 twips, 6 to 7 pixels) wide.
    EXPECT_EQ(kGreenDib, canvas.at(163, 80));
    EXPECT_EQ(kGreenDib, canvas.at(80, 163));
    EXPECT_EQ(kWhiteDib, canvas.at(163, 3));    // starts one shadow width down
    EXPECT_EQ(kWhiteDib, canvas.at(80, 80));    // the page itself is not painted
    EXPECT_NE(kWhiteDib, canvas.at(80, 0));     // its outline
    EXPECT_NE(kGreenDib, canvas.at(80, 0));
}

TEST_F(Sheet, PrintableAreaAndMarginsAreDotted)
{
    // Without a printer the printable area lies 360 twips (24 pixels) in.
    EXPECT_EQ(1, pgDrawGuides(dc, page, true, false));
    const int printable = countRow(24, 30, 130, kSheetGuideDib);
    EXPECT_GT(printable, 20);
    EXPECT_LT(printable, 101);   // dotted, not solid
    EXPECT_EQ(0, countRow(40, 30, 130, kSheetGuideDib));
    // Margins of 600 twips (40 pixels) only with the second flag.
    setMargins(600);
    EXPECT_EQ(0, pgDrawGuides(dc, page, false, false));
    EXPECT_EQ(0, countRow(40, 50, 110, kSheetGuideDib));
    EXPECT_EQ(1, pgDrawGuides(dc, page, false, true));
    EXPECT_GT(countRow(40, 50, 110, kSheetGuideDib), 20);
}

TEST_F(Sheet, LabelCellsOfAWholeSheetReplaceTheMargins)
{
    EXPECT_EQ(0, pgDrawLabelCells(dc, page, false));   // no layout
    setLabels(0);
    EXPECT_EQ(0, pgDrawLabelCells(dc, page, false));   // a single label
    setLabels(1);
    setMargins(150);                                   // 10 pixels
    EXPECT_EQ(1, pgDrawGuides(dc, page, false, true));
    // Cell (1, 1) spans 96 ... 144 pixels; its inner outline lies 10 pixels in.
    EXPECT_GT(countRow(96, 100, 140, kSheetGuideDib), 10);
    EXPECT_GT(countRow(106, 110, 130, kSheetGuideDib), 5);
    EXPECT_GT(countRow(24, 28, 68, kSheetGuideDib), 10);
    EXPECT_EQ(0, countRow(84, 0, 219, kSheetGuideDib));     // between the rows
    // The page's own margins (10 pixels in) are not drawn over a label sheet.
    EXPECT_EQ(0, countRow(10, 12, 20, kSheetGuideDib));
    EXPECT_EQ(4, pgDrawLabelCells(dc, page, true));
}
}  // namespace
