// Table drawing on a 32-bpp DIB section at 100 % (15 page units to a
// pixel): borders, dividers, fills, texts, grid dots and entry outlines.
// The table lies at (150, 150): pixel (10, 10); columns 60 px, rows 30 px.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/map.h"
#include "model/obdisp.h"
#include "tables/tbdraw.h"
#include "tables/tbops.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/tables/tbtest_util.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// Renders small tables onto a 200 by 150 pixel canvas and judges the result by counting or probing
// coloured pixels. Each test describes a table in a TbSpec, has tbMakeTable build it, passes it to
// the drawing code and reads the canvas back before freeing the table. Colour tells the parts
// apart: red for borders, green for dividers, yellow for alternate rows, magenta for grid dots.
// Mapping, zoom and metafile mode are drawing state outside the table, so the fixture sets up the
// mapping for each test, and tests that loop over cases clear the canvas between them.
const uint32_t kRed = 0xFF0000, kGreen = 0x00A000, kYellow = 0xFFFF00, kCyan = 0x00FFFF, kMagenta = 0xFF00FF;
const uint32_t kWhite = 0xFFFFFF;

struct TbDraw : testing::Test {
    DibCanvas canvas{200, 150};
    HDC dc = nullptr;
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dc = canvas.dc();
        ASSERT_TRUE(canvas.ok());
        dcSetZoomOnDC(dc, 100);
    }
    void TearDown() override { dcExitMapping(); }
    // Without grid or highlight the table takes the one-call route through tbDraw. Otherwise the
    // steps are run by hand, because the grid flag goes to tbDrawBegin and the highlight has to be
    // set between tbDrawBegin and tbDrawBody. The highlight is a cell index, row * columns +
    // column, and -1 stands for none.
    void draw(GmHandle t, bool grid = false, int32_t highlight = -1)
    {
        // The areas point into the locked record, so the lock is held until drawing has ended.
        GmLock<ObjRec> r(t);
        TbAreas a;
        ASSERT_TRUE(tbAreasOf(r.get(), &a));
        if (!grid && highlight < 0) {
            tbDraw(dc, r.get());
            return;
        }
        PageRect rc;
        obGetRectLocked(r.get(), &rc);
        const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
        tbDrawBegin(dc, &rc, a.head, a.widths, a.heights, a.cells, a.extras, a.texts, colours, grid, false);
        tbSetHighlight(highlight);
        tbDrawBody(dc);
        tbDrawEnd();
    }
    int countRow(int y, int x0, int x1, uint32_t colour) const { return canvas.countInRow(y, x0, x1, colour); }
    // Both ends count: 45 to 95 looks at 51 pixels.
    int countCol(int x, int y0, int y1, uint32_t colour) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y) n += canvas.at(x, y) == colour;
        return n;
    }
    int countDark(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        // Dark means that red and blue are both below 0x60. Green is not looked at, so red borders
        // and magenta dots are left out, but a green divider would be counted.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += (canvas.at(x, y) & 0xFF) < 0x60 && ((canvas.at(x, y) >> 16) & 0xFF) < 0x60;
        return n;
    }
};

TEST_F(TbDraw, DoubleFrameMovesTheOuterBordersTwoPointsIn)
{
    // Two points are 40 page units, so the table's edge at 150 moves to 190, which rounds to pixel
    // 13.
    const struct { int16_t frame; int x; } cases[] = {{0x0000, 10}, {0x0300, 13}};   // 190 / 15 = 12.7
    for (const auto& c : cases) {
        canvas.clear();
        TbSpec s;
        s.frameStyle = c.frame;
        s.border = 0x1;   // left sides, solid
        GmHandle t = tbMakeTable(s);
        draw(t);
        // The left border of column 0 down rows 1 and 2.
        EXPECT_GT(countCol(c.x, 45, 95, kRed), 40) << c.frame;
        // The position of the other case has to be empty, which shows that the border moved and
        // was not drawn twice.
        EXPECT_EQ(countCol(c.x == 10 ? 13 : 10, 45, 95, kRed), 0) << c.frame;
        gmFree(t);
    }
}

TEST_F(TbDraw, DividerAndFrameStandInsteadOfTopBorders)
{
    // Double top borders: their second line lies 2 points (3 px) below the
    // edge, where no divider or frame line runs.
    const struct { int16_t frame; uint8_t hdrRow; int y; bool red; } cases[] = {
        {0, 0, 42, true},  {0, 1, 42, false},   // row 1 under the header-row divider
        {0, 0, 12, true},  {1, 0, 12, false},   // row 0 under a frame
    };
    for (const auto& c : cases) {
        canvas.clear();
        TbSpec s;
        s.frameStyle = c.frame;
        s.hdrRow = c.hdrRow;
        s.border = 0x0304;   // top, double
        GmHandle t = tbMakeTable(s);
        draw(t);
        // The second line falls at (600 + 40) / 15 = 42.7 or (150 + 40) / 15 = 12.7, so two
        // neighbouring pixel rows are added up and the rounding does not matter.
        const int n = countRow(c.y, 20, 180, kRed) + countRow(c.y + 1, 20, 180, kRed);
        if (c.red)
            EXPECT_GT(n, 100) << c.frame << " " << int(c.hdrRow) << " " << c.y;
        else
            EXPECT_EQ(n, 0) << c.frame << " " << int(c.hdrRow) << " " << c.y;
        gmFree(t);
    }
}

TEST_F(TbDraw, HeaderRowDividerBreaksUnderACellJoinedOverTwoRows)
{
    TbSpec s;
    s.hdrRow = 1;
    // A join is column, row, columns, rows: here column 1 over rows 0 and 1, so the boundary under
    // row 0 runs through the middle of the joined cell.
    s.joins = {{1, 0, 1, 2}};
    GmHandle t = tbMakeTable(s);
    draw(t);
    // The divider at y = 600 / 15 = 40.
    EXPECT_GT(countRow(40, 15, 65, kGreen), 45);
    // Column 1 covers pixels 70 to 130; the divider must be missing there and present on both
    // sides.
    EXPECT_EQ(countRow(40, 75, 125, kGreen), 0);
    EXPECT_GT(countRow(40, 135, 185, kGreen), 45);
    gmFree(t);
}

TEST_F(TbDraw, AlternateRowsAndCellBackgrounds)
{
    TbSpec s;
    s.altRow = true;
    GmHandle t = tbMakeTable(s);
    {
        GmLock<ObjRec> r(t);
        TbAreas a;
        ASSERT_TRUE(tbAreasOf(r.get(), &a));
        // Cells are stored row by row, so this is column 1 of row 1. A COLORREF keeps red in its
        // lowest byte while the canvas reads 0xRRGGBB, which is why this colour comes back as
        // kCyan, 0x00FFFF.
        a.cells[1 * 3 + 1].backColor = RGB(0, 255, 255);
    }
    draw(t);
    // The y values 25, 55, 85 and 115 lie in rows 0 to 3. Rows 1 and 3 are the alternate ones, and
    // the cell's own colour wins over its row's at (100, 55).
    const struct { int x, y; uint32_t colour; } probes[] = {
        {40, 25, kWhite}, {40, 55, kYellow}, {40, 85, kWhite}, {40, 115, kYellow}, {100, 55, kCyan}, {160, 55, kYellow}};
    for (const auto& p : probes) EXPECT_EQ(canvas.at(p.x, p.y), p.colour) << p.x << "," << p.y;
    gmFree(t);
    // Unfilled: nothing of it.
    canvas.clear();
    // The spec still asks for alternate rows and the cell gets its colour again, so white at each
    // probe shows that kFillNone switches off both.
    s.fillKind = kFillNone;
    t = tbMakeTable(s);
    {
        GmLock<ObjRec> r(t);
        TbAreas a;
        ASSERT_TRUE(tbAreasOf(r.get(), &a));
        a.cells[1 * 3 + 1].backColor = RGB(0, 255, 255);
    }
    draw(t);
    for (const auto& p : probes) EXPECT_EQ(canvas.at(p.x, p.y), kWhite) << p.x << "," << p.y;
    gmFree(t);
}

TEST_F(TbDraw, GridModeDotsMissingBordersInMagenta)
{
    GmHandle t = tbMakeTable(TbSpec());
    draw(t, false);
    // Pixel 70 is the boundary between columns 0 and 1 (10 + 60). This table has no border there,
    // so magenta can come only from the grid.
    EXPECT_EQ(countCol(70, 12, 128, kMagenta), 0);
    draw(t, true);
    const int dots = countCol(70, 12, 128, kMagenta);
    EXPECT_GT(dots, 20);
    EXPECT_LT(dots, 110) << "dotted, not solid";
    gmFree(t);
}

TEST_F(TbDraw, HighlightedCellTextIsNotDrawn)
{
    TbSpec s;
    // Index 4 in a table of three columns is column 1 of row 1, pixels 70 to 130 across and 40 to
    // 70 down. The same index is the highlight below.
    s.texts = {"", "", "", "", "WWW"};
    GmHandle t = tbMakeTable(s);
    // Grid mode is on in both drawings, so that the highlight is the only difference between them.
    draw(t, true);
    EXPECT_GT(countDark(72, 42, 128, 68), 10);
    canvas.clear();
    draw(t, true, 4);
    EXPECT_EQ(countDark(72, 42, 128, 68), 0);
    gmFree(t);
}

TEST_F(TbDraw, RoundedFramesClipTheirFillsToTheirCorners)
{
    // Alternate rows from row 0: the first row is yellow up to the frame.
    const struct { int16_t frame; uint32_t corner; } cases[] = {{0x0001, kYellow}, {0x0003, kWhite}};
    for (const auto& c : cases) {
        canvas.clear();
        TbSpec s;
        s.frameStyle = c.frame;
        s.altRow = true;
        s.altFirst = 0;
        GmHandle t = tbMakeTable(s);
        draw(t);
        // A corner 300 units (20 px) across leaves (11, 11) outside the curve.
        EXPECT_EQ(canvas.at(11, 11), c.corner) << c.frame;
        EXPECT_EQ(canvas.at(12, 25), kYellow) << c.frame;
        EXPECT_EQ(canvas.at(100, 25), kYellow) << c.frame;
        gmFree(t);
    }
}

TEST_F(TbDraw, MetafilesGetNoClip)
{
    // A double frame keeps fills 2 points inside; into a metafile nothing
    // clips, so the row fill reaches the object's edge.
    const struct { int32_t metafile; uint32_t edge; } cases[] = {{0, kWhite}, {1, kYellow}};
    for (const auto& c : cases) {
        canvas.clear();
        TbSpec s;
        s.frameStyle = 0x0301;
        s.altRow = true;
        s.altFirst = 0;
        GmHandle t = tbMakeTable(s);
        // The flag outlives the drawing, so it is put back to 0 before the checks, and neither a
        // failed check nor a later test meets it.
        dcSetMetafileOutput(c.metafile);
        draw(t);
        dcSetMetafileOutput(0);
        // Pixel 11 lies between the object's edge at 10 and the inner edge at 190 / 15 = 12.7, so
        // it is filled only when nothing clips.
        EXPECT_EQ(canvas.at(11, 25), c.edge) << c.metafile;
        EXPECT_EQ(canvas.at(100, 25), kYellow) << c.metafile;
        gmFree(t);
    }
}

TEST_F(TbDraw, VerticalTablesPutTheHeaderColumnAtTheRight)
{
    // The columns meet at pixels 70 and 130. The header column is the first 60 px from the left
    // normally and the last 60 px in a vertical table, so its divider changes places with the
    // plain boundary.
    const struct { bool vertical; int divider, plain; } cases[] = {{false, 70, 130}, {true, 130, 70}};
    tbSetFaceCheck(anyFace);
    for (const auto& c : cases) {
        canvas.clear();
        TbSpec s;
        s.hdrCol = 1;
        GmHandle t = tbMakeTable(s);
        if (c.vertical) {
            GmLock<ObjRec> r(t);
            TbAreas a;
            ASSERT_TRUE(tbAreasOf(r.get(), &a));
            a.head->tabSeq = 0;
            a.head->flags = 0x80;
            // Escapement is in tenths of a degree: 2700 is 270 degrees. The @ before the face name
            // below is the Windows mark for a vertical font.
            a.head->font.lfEscapement = a.head->font.lfOrientation = 2700;
            strcpy(a.head->font.lfFaceName, "@Arial");
        }
        EXPECT_EQ(tbIsVertical(t), c.vertical);
        draw(t);
        EXPECT_GT(countCol(c.divider, 15, 125, kGreen), 100) << c.vertical;
        EXPECT_EQ(countCol(c.plain, 15, 125, kGreen), 0) << c.vertical;
        gmFree(t);
    }
    tbSetFaceCheck(nullptr);
}

TEST_F(TbDraw, EntryCellsAreOutlinedTwoPixelsInside)
{
    TbSpec s;
    s.entries = {{2, 3, ""}};
    GmHandle t = tbMakeTable(s);
    tbDrawEntryCells(dc, nullptr, t);
    // Cell (2, 3): pixels 130..190 across, 100..130 down.
    EXPECT_GT(countCol(132, 104, 126, 0x0000FF), 15);
    EXPECT_GT(countRow(102, 135, 185, 0x0000FF), 40);
    // Column 1 of the same row has no entry and gets no outline.
    EXPECT_EQ(countCol(72, 104, 126, 0x0000FF), 0);
    canvas.clear();
    // The table ends at 150 + 3 * 900 = 2850 across and 1950 down, so this rectangle misses it and
    // the cell must be skipped.
    const PageRect away = {4000, 4000, 5000, 5000};
    tbDrawEntryCells(dc, &away, t);
    EXPECT_EQ(countCol(132, 104, 126, 0x0000FF), 0);
    gmFree(t);
}
}  // namespace
