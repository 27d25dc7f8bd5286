/*
 * Checks how a page is divided for printing: into bands handed out one by one, into label cells on
 * a sheet, and into tiles when a custom page is larger than the paper. The band and job tests run
 * against FakePrinter, which can offer bands of its own or leave them to be emulated and which
 * records the job calls. The cell and tile tests are mostly plain arithmetic, but the label grid
 * also depends on the mapping in force when it is worked out.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "foundation/map.h"
#include "foundation/prnband.h"
#include "tests/foundation/fakeprinter.h"

namespace {
std::string rectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}
}  // namespace

TEST(PrnBand, WithoutNextBandAPageIsOneWholeBandThenTheEmptyOne)
{
    FakePrinter fake;
    HDC dc = fake.makeDC();
    // Emulated banding remembers between calls whether the page has been handed out, so it must
    // start from a known state.
    prnResetBands();
    EXPECT_TRUE(prnBandsEmulated(dc));
    RECT band;
    const char* want[] = {"0,0,4950,3200", "0,0,0,0", "0,0,4950,3200", "0,0,0,0"};
    for (const char* w : want) {
        // The result is 1 even for the empty band; a printing loop has to stop on the empty
        // rectangle, not on the return value.
        EXPECT_EQ(prnNextBand(dc, &band), 1);
        EXPECT_EQ(rectText(band), w);
    }
    EXPECT_EQ(prnNextBand(nullptr, &band), 0);
}

TEST(PrnBand, ADriverWithNextBandHandsOutItsOwnBands)
{
    FakePrinter fake;
    fake.nextBand = true;
    // The two bands meet at row 1000 and reach the full printable height of 3200, and the empty
    // rectangle follows them.
    fake.bands = {{0, 0, 4950, 1000}, {0, 1000, 4950, 3200}};
    HDC dc = fake.makeDC();
    EXPECT_FALSE(prnBandsEmulated(dc));
    RECT band;
    const char* want[] = {"0,0,4950,1000", "0,1000,4950,3200", "0,0,0,0"};
    for (const char* w : want) {
        EXPECT_EQ(prnNextBand(dc, &band), 1);
        EXPECT_EQ(rectText(band), w);
    }
}

TEST(PrnBand, JobCallsGoThroughTheBackendInOrder)
{
    FakePrinter fake;
    HDC dc = fake.makeDC();
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = "Quill - a.qz";
    info.lpszOutput = "FILE";
    info.fwType = 1;
    EXPECT_EQ(prnStartDoc(dc, &info), 1);
    EXPECT_EQ(prnStartPage(dc), 1);
    EXPECT_EQ(prnEndPage(dc), 1);
    EXPECT_EQ(prnAbortDoc(dc), 1);
    EXPECT_EQ(prnEndDoc(dc), 1);
    std::vector<std::string> want = {"StartDoc", "StartPage", "EndPage", "AbortDoc", "EndDoc"};
    EXPECT_EQ(fake.calls, want);
    EXPECT_EQ(fake.docNames[0], "Quill - a.qz");
    EXPECT_EQ(fake.docOutputs[0], "FILE");
    EXPECT_EQ(fake.docTypes[0], 1);
}

TEST(PrnBand, DocumentNameIsTitleDashName)
{
    char out[32];
    prnDocName(out, sizeof out, "Quillvane", "C:\\forms\\a.qz");
    EXPECT_STREQ(out, "Quillvane - C:\\forms\\a.qz");
    // Room for 12 bytes keeps 11 characters and the terminator, which cuts the text just after the
    // dash.
    prnDocName(out, 12, "Quillvane", "Untitled");
    EXPECT_STREQ(out, "Quillvane -");
}

TEST(PrnBand, CellGridWithoutLayoutIsOneCellAtShiftAndOffsets)
{
    PrnCellGrid g;
    prnCellGridOf(nullptr, -300, 0, 75, 50, &g);
    EXPECT_EQ(g.columns, 1);
    EXPECT_EQ(g.rows, 1);
    // The base is shift plus offset: -300 + 75 = -225 across and 0 + 50 = 50 down.
    EXPECT_EQ(g.baseX, -225);
    EXPECT_EQ(g.baseY, 50);
    int32_t x, y;
    prnCellOrigin(&g, 0, 0, &x, &y);
    EXPECT_EQ(x, -225);
    EXPECT_EQ(y, 50);
}

TEST(PrnBand, LabelCellsStepByThePitchesFromTheMargins)
{
    // A DC at 96 pixels per inch: 15 page units a pixel.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // The pixel figures below hold only at this resolution: 1440 / 96 = 15 units a pixel, so a
    // side margin of 270 is 18 pixels.
    ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    dcPushMapping();
    dcSetScrollOrg(0, 0);
    dcSetZoomOnDC(dc, 100);
    LabelSheetLayout l = {};
    l.sideMargin = 270;    // 18 px
    l.topMargin = 720;     // 48 px
    l.pitchX = 3960;       // 264 px
    l.pitchY = 1440;       // 96 px
    l.columns = 3;
    l.rows = 10;
    PrnCellGrid g;
    prnCellGridOf(&l, 0, 0, 75, 50, &g);
    // The grid already holds its values in pixels, so the origins can be asked for after the
    // mapping and the DC are gone.
    dcPopMapping();
    DeleteDC(dc);
    EXPECT_EQ(g.columns * g.rows, 30);
    // Origins move left and up as the cell number grows. Row 9, column 2 gives 75 - 18 - 2 * 264 =
    // -471 and 50 - 48 - 9 * 96 = -862.
    struct Case { int row, column; int32_t x, y; } cases[] = {
        {0, 0, 75 - 18, 50 - 48},
        {0, 1, 75 - 18 - 264, 50 - 48},
        {0, 2, 75 - 18 - 528, 50 - 48},
        {1, 0, 75 - 18, 50 - 48 - 96},
        {9, 2, 75 - 18 - 528, 50 - 48 - 864},
    };
    for (const Case& c : cases) {
        int32_t x, y;
        prnCellOrigin(&g, c.row, c.column, &x, &y);
        EXPECT_EQ(x, c.x) << c.row << "," << c.column;
        EXPECT_EQ(y, c.y) << c.row << "," << c.column;
    }
}

TEST(PrnBand, OnlyCustomPapersLargerThanThePaperAreTiled)
{
    // Letter at 1440 page units an inch: 12240 x 15840; offsets 75 x 50 dots.
    struct Case { int paper; int32_t w, h; bool tiled; } cases[] = {
        {50, 24480, 31680, true},     // 17 x 22 inches
        {51, 12240, 15840, false},
        {52, 12390, 15840, false},    // exactly the allowance
        {52, 12391, 15840, true},
        {59, 12240, 15941, true},
        {41, 24480, 31680, false},    // label sheet
        {0, 24480, 31680, false},
        {53, 24480, 31680, false},
        {120, 12240, 16000, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prnPageExceeds(c.paper, c.w, c.h, 12240, 15840, 75, 50), c.tiled) << c.paper;
}

TEST(PrnBand, TilesCoverTheAreaByWholePrintableAreas)
{
    // Counts round up, so 22320 / 11880 gives 2 and a single unit over, 11881, already needs a
    // second column. A zero width in the area or the tile gives no tiles in either direction.
    struct Case { int32_t aw, ah, pw, ph, cols, rows; } cases[] = {
        {22320, 29760, 11880, 15360, 2, 2},
        {11880, 15360, 11880, 15360, 1, 1},
        {11881, 15360, 11880, 15360, 2, 1},
        {0, 100, 10, 10, 0, 0},
        {100, 100, 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t cols, rows;
        prnTileGrid(c.aw, c.ah, c.pw, c.ph, &cols, &rows);
        EXPECT_EQ(cols, c.cols);
        EXPECT_EQ(rows, c.rows);
    }
    int32_t x, y;
    // Row comes before column: x is 2 * 4950 + 75 = 9975 and y is 1 * 3200 + 50 = 3250.
    prnTileOrigin(1, 2, 4950, 3200, 75, 50, &x, &y);
    EXPECT_EQ(x, 9975);
    EXPECT_EQ(y, 3250);
}
