/*
 * Exercises one mapping state shared by the whole process, which turns page units, 1440 to the
 * inch, into device pixels and back. The fixture starts that state, ties it to a 96-dpi bitmap at
 * zoom 100 and ends it afterwards, so the expected numbers are plain arithmetic: one pixel is 15
 * page units. Tests change the zoom, scroll origin, display unit or a saved record, then read the
 * effect through conversion calls, the context itself or a snapshot. Since the state outlives a
 * test, whatever TearDown does not reset has to be put back by the test that changed it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/map.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/msgrecorder.h"

namespace {
// Compares with == and no tolerance, since a restored state is expected to be an exact copy. A
// field added to MappingState has to be added here too, or a restore that loses it goes unnoticed.
bool sameState(const MappingState& a, const MappingState& b)
{
    return a.mapMode == b.mapMode && a.zoom == b.zoom && a.unit == b.unit &&
           a.inchesPerUnit == b.inchesPerUnit && a.viewportExtX == b.viewportExtX &&
           a.viewportExtY == b.viewportExtY && a.windowOrgX == b.windowOrgX &&
           a.windowOrgY == b.windowOrgY && a.windowExtX == b.windowExtX &&
           a.windowExtY == b.windowExtY && a.scrollOrgX == b.scrollOrgX &&
           a.scrollOrgY == b.scrollOrgY && a.twoPixelLength == b.twoPixelLength &&
           a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight &&
           a.pixelSize == b.pixelSize && a.pixelsPerUnitX == b.pixelsPerUnitX &&
           a.pixelsPerUnitY == b.pixelsPerUnitY;
}

MappingState current()
{
    MappingState s;
    // Clearing first means a field that dcSaveMapping might leave alone reads the same in two
    // snapshots, instead of holding stray stack contents.
    memset(&s, 0, sizeof s);
    dcSaveMapping(&s);
    return s;
}

// A 96-dpi memory context and a mapping started on the screen.
struct Mapping : testing::Test {
    DibCanvas canvas{64, 64};
    HDC dc = nullptr;
    void SetUp() override
    {
        // A leftover scroll origin would shift the expected device positions, because conversions
        // subtract it.
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dc = canvas.dc();
        // A fatal failure in SetUp makes the test framework skip the test body, while TearDown
        // still runs.
        ASSERT_TRUE(canvas.ok());
        // The literal numbers in the tests hold at 96 dpi, so another resolution stops the test
        // here rather than in dozens of comparisons.
        ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
        ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
        // The mapping began on the screen, whose resolution differs between machines; setting the
        // zoom through the bitmap's context bases it on 96 pixels to the inch.
        dcSetZoomOnDC(dc, 100);
    }
    void TearDown() override
    {
        // Drains pushes a test left behind, for example when a fatal assertion ended it between
        // push and pop. The loop ends because dcPopMapping returns 0 on an empty stack.
        while (dcPopMapping()) {
        }
        // Snapping and unit conversions depend on the display unit, so it goes back to inches
        // before the next test.
        unSetUnit(nullptr, kUnitInches);
        dcSetScrollOrg(0, 0);
        dcExitMapping();
        fntSetSmoothText(0);
    }
};
}  // namespace

TEST_F(Mapping, DerivedLengthsFollowTheZoom)
{
    // Extent is 96 * zoom / 100 rounded, and pixel is 1440 / extent rounded: at 80, 76.8 gives 77
    // and 1440 / 77 = 18.7 gives 19. The margin is handle plus pixel at 100 (46 + 15) and at 80
    // (57 + 19). At 400 that sum would be 16, and the expected 30 equals twoPixelLength.
    struct Case {
        int16_t zoom;
        int32_t extent, pixel, handle, margin;
    } cases[] = {{100, 96, 15, 46, 61}, {400, 384, 4, 12, 30}, {80, 77, 19, 57, 76}};
    for (const Case& c : cases) {
        dcSetZoomOnDC(dc, c.zoom);
        int32_t x, y, hw, hh;
        dcGetViewportExtent(&x, &y);
        EXPECT_EQ(x, c.extent) << c.zoom;
        EXPECT_EQ(y, c.extent);
        EXPECT_EQ(dcPixelWidth(), c.pixel) << c.zoom;
        EXPECT_EQ(dcPixelHeight(), c.pixel);
        EXPECT_EQ(dcPixelSize(), c.pixel);
        dcHandleSize(&hw, &hh);
        EXPECT_EQ(hw, c.handle) << c.zoom;
        EXPECT_EQ(hh, c.handle);
        // Starting from an empty rectangle at the origin, the edges themselves show how far each
        // side moved outwards.
        PageRect r = {0, 0, 0, 0};
        EXPECT_EQ(rcAddHandleMargin(&r), 1);
        EXPECT_EQ(r.left, -c.margin) << c.zoom;
        EXPECT_EQ(r.bottom, c.margin);
        // Set at start-up, never recomputed.
        EXPECT_EQ(current().twoPixelLength, 30);
    }
}

TEST_F(Mapping, PreparedContextMapsPageUnitsToPixels)
{
    // Different scroll offsets on the two axes would expose a mix-up of x and y.
    dcSetScrollOrg(10, 20);
    dcPrepareOrg(dc, 1440, 0);
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    SIZE we, ve;
    GetWindowExtEx(dc, &we);
    GetViewportExtEx(dc, &ve);
    EXPECT_EQ(we.cx, 1440);
    EXPECT_EQ(ve.cx, 96);
    // In x, (2880 - 1440) * 96 / 1440 = 96 pixels, less the scroll origin 10. In y the window
    // origin is 0, so 1440 gives 96 less 20.
    POINT p = {2880, 1440};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 96 - 10);
    EXPECT_EQ(p.y, 96 - 20);
    // The integer conversions agree with the platform's mapping.
    EXPECT_EQ(dcPageToDevX(2880), p.x);
    EXPECT_EQ(dcPageToDevY(1440), p.y);
    EXPECT_EQ(dcDevToPageX(p.x), 2880);
    EXPECT_EQ(dcDevToPageY(p.y), 1440);
    int32_t ox, oy;
    dcGetWindowOrigin(&ox, &oy);
    EXPECT_EQ(ox, 1440);
}

TEST_F(Mapping, ZoomCodes)
{
    // Codes -1 to -7, -20 and -21 name preset zooms. Of the rest, -8 and -101 give their
    // magnitude, positive codes pass through, and 0 and -100 give 1.
    struct Case {
        int16_t code, zoom;
    } cases[] = {{-1, 100}, {-2, 80}, {-3, 66},  {-4, 50},   {-5, 33},   {-6, 25},  {-7, 20},
                 {-20, 400}, {-21, 200}, {-100, 1}, {0, 1},  {-8, 8},    {125, 125}, {300, 300},
                 {-101, 101}};
    for (const Case& c : cases) EXPECT_EQ(dcZoomFromCode(c.code), c.zoom) << c.code;
    // The setter takes a percentage, not a code: -5 ends at the minimum of 1 here, whereas
    // dcZoomFromCode turns -5 into 33.
    dcSetZoomOnDC(dc, 0);
    EXPECT_EQ(dcGetZoom(), 1);
    dcSetZoomOnDC(dc, -5);
    EXPECT_EQ(dcGetZoom(), 1);
}

TEST_F(Mapping, DisplayUnits)
{
    // unSetUnit answers the unit that was in force before, so the return values in this test form
    // a chain from inches onwards.
    EXPECT_EQ(unSetUnit(nullptr, kUnitCentimetres), kUnitInches);
    dcSetZoomOnDC(dc, 100);
    // A centimetre is 96 / 2.54 = 37.8 pixels, kept as the whole number 38. Device conversions use
    // that rounded value, so 2.5 cm gives 2.5 * 38 = 95 rather than 94.
    EXPECT_EQ(unPixelsPerUnitX(), 38);
    EXPECT_EQ(unPixelsPerUnitY(), 38);
    EXPECT_EQ(unToPageX(1.0), 567);
    EXPECT_DOUBLE_EQ(unGetInchesPerUnit(), 0.39370078740157477);
    EXPECT_NEAR(unDevToUnitX(38), 1.0, 1e-12);
    EXPECT_EQ(unUnitToDevX(2.5), 95);

    EXPECT_EQ(unSetUnit(nullptr, kUnitFeet), kUnitCentimetres);
    EXPECT_EQ(unToPageX(1.0), 17280);
    EXPECT_DOUBLE_EQ(unGetInchesPerUnit(), 12.00000048000002);
    EXPECT_EQ(unSetUnit(nullptr, kUnitMetres), kUnitFeet);
    EXPECT_DOUBLE_EQ(unGetInchesPerUnit(), 39.37007874015748);
    // A metre is 56692.9 page units, so the whole number 56693 comes back slightly above 1; hence
    // the wider tolerance.
    EXPECT_NEAR(unFromPageY(56693), 1.0, 1e-4);

    // An unknown unit number falls back to inches, and the previous unit is still answered.
    EXPECT_EQ(unSetUnit(nullptr, 9), kUnitMetres);
    EXPECT_EQ(unGetUnit(), kUnitInches);
    EXPECT_EQ(unGetInchesPerUnit(), 1.0);

    // Pixels: one unit is one device pixel whatever the zoom.
    unSetUnit(nullptr, kUnitPixels);
    dcSetZoomOnDC(dc, 400);
    EXPECT_EQ(unPixelsPerUnitX(), 1);
    EXPECT_EQ(unUnitToDevY(7.0), 7);
}

TEST_F(Mapping, TinyUnitsNeitherDivideByZeroNorSnap)
{
    unSetUnit(nullptr, kUnitCentimetres);
    dcSetZoomOnDC(dc, 1);  // one pixel per inch: a centimetre is 0 pixels
    // The rest of the test means something only while this is 0, so a different value ends it.
    ASSERT_EQ(unPixelsPerUnitX(), 0);
    EXPECT_EQ(unDevToUnitX(5), 0.0);
    // With 0 pixels to a centimetre there is no snapping grid, and the point has to come back
    // unchanged.
    PagePoint p[1] = {{2880, 1440}};
    dcSnapPts(p, 1, 4);
    EXPECT_EQ(p[0].x, 2880);
    EXPECT_EQ(p[0].y, 1440);
    PagePoint m;
    // At one pixel to the inch a device pixel is 1440 page units, so the position is converted but
    // not snapped.
    dcDevToPagePtSnap(MAKELPARAM(3, 2), 1, 4, &m);
    EXPECT_EQ(m.x, 3 * 1440);
    EXPECT_EQ(m.y, 2 * 1440);
}

TEST_F(Mapping, SnapsToTheNearestSubdivision)
{
    // Four subdivisions of an inch make a step of 24 pixels, or 360 page units. Points are first
    // converted to whole pixels, snapped there and converted back: 200 units is 13 pixels, nearer
    // to 24 than to 0, giving 360.
    struct Case {
        PagePoint in, out;
    } cases[] = {{{200, 500}, {360, 360}},  // 13 px and 33 px snap to 24
                 {{100, 900}, {0, 1080}},   // 7 px to 0, 60 px (2.5 steps) to 72
                 {{0, 1440}, {0, 1440}}};
    for (const Case& c : cases) {
        PagePoint p = c.in;
        dcSnapPts(&p, 1, 4);
        EXPECT_EQ(p.x, c.out.x) << c.in.x;
        EXPECT_EQ(p.y, c.out.y) << c.in.y;
    }
    PagePoint p = {200, 500};
    dcSnapPts(&p, 1, 0);  // no subdivisions: unchanged, give or take the round trip
    // 200 units is 13.3 pixels, cut to 13, and 13 * 15 = 195; 500 likewise becomes 33 pixels and
    // 495.
    EXPECT_EQ(p.x, 195);
    EXPECT_EQ(p.y, 495);
}

TEST_F(Mapping, UnitsOfLength)
{
    // The inch conversions drop the fraction towards zero: 1439.86 gives 1439, and the negative
    // value mirrors it.
    EXPECT_EQ(unInchToPageX(0.9999), 1439);
    EXPECT_EQ(unInchToPageY(-0.9999), -1439);
    EXPECT_EQ(unPointsToTwipsRound(-2.5), -50);
    // 30 twips is 1.5 points; halves round away from zero on both sides.
    EXPECT_EQ(unTwipsToPoints(30), 2);
    EXPECT_EQ(unTwipsToPoints(-30), -2);
    EXPECT_EQ(unPointsToTwips(12), 240);
    EXPECT_DOUBLE_EQ(unPageToInchX(720), 0.5);
    // Unequal resolutions show that each axis uses its own: 120 pixels is one inch down but 1.25
    // inches across, or 1800 units.
    unSetScreenRes(96, 120);
    EXPECT_EQ(unScreenToPageY(120), 1440);
    EXPECT_EQ(unScreenToPageX(120), 1800);
    EXPECT_EQ(unPageToScreenY(1440), 120);
    unSetScreenRes(0, 0);
    EXPECT_EQ(unScreenToPageX(10), -1);  // no resolution: the platform's -1
    // TearDown does not touch the screen resolution, so it is put back here.
    unSetScreenRes(96, 96);
}

TEST_F(Mapping, PackedMousePositionsAreSigned)
{
    PagePoint p;
    // The low word 0xFFFF has to be read as -1, not 65535, as happens when the mouse is dragged
    // left of the client area.
    dcDevToPagePt(MAKELPARAM(0xFFFF, 2), &p);
    EXPECT_EQ(p.x, -15);  // device -1
    EXPECT_EQ(p.y, 30);
    dcSetScrollOrg(10, 0);
    dcDevToPagePt(MAKELPARAM(0xFFFF, 0), &p);
    // The scroll origin is added before scaling: (-1 + 10) * 15 = 135.
    EXPECT_EQ(p.x, 135);
}

TEST_F(Mapping, PushAndPopNestAndEmptyPopChangesNothing)
{
    LeakCheck leaks;
    const int16_t zooms[] = {150, 200, 250, 300, 350, 400, 450, 500, 550, 600};
    for (int16_t z : zooms) {
        dcPushMapping();
        dcSetZoomOnDC(dc, z);
    }
    for (int i = 9; i >= 0; --i) {
        // The zoom is read before the pop because the entry on top holds the state from before the
        // latest change: the first pop goes from 600 back to 550, the tenth to 100.
        EXPECT_EQ(dcGetZoom(), zooms[i]);
        EXPECT_EQ(dcPopMapping(), 1);
    }
    EXPECT_EQ(dcGetZoom(), 100);
    // The derived pixel width has to come back with the zoom, not just the zoom itself.
    EXPECT_EQ(dcPixelWidth(), 15);
    MappingState before = current();
    EXPECT_EQ(dcPopMapping(), 0);
    EXPECT_TRUE(sameState(before, current()));
    EXPECT_EQ(leaks.delta(), 0);  // the stack block goes when it empties
}

TEST_F(Mapping, FailedPushKeepsEarlierStatesAndReports)
{
    MsgRecorder rec;
    dcPushMapping();
    dcSetZoomOnDC(dc, 200);
    // Makes the allocation in the next push fail; the 0 after the push switches this off again so
    // that later allocations succeed.
    gmFailAfter(1);
    dcPushMapping();
    gmFailAfter(0);
    EXPECT_EQ(rec.count(), 1u);
    EXPECT_EQ(dcGetZoom(), 200);
    // One pop leads straight to 100 and the next finds nothing, which shows that the failed push
    // added no entry.
    EXPECT_EQ(dcPopMapping(), 1);
    EXPECT_EQ(dcGetZoom(), 100);
    EXPECT_EQ(dcPopMapping(), 0);
}

TEST_F(Mapping, RestoringRecords)
{
    MappingState before = current();
    MappingState empty;
    memset(&empty, 0, sizeof empty);
    // A record that is zero except for its zoom is ignored: the state stays as it was, and 300 is
    // not taken over.
    empty.zoom = 300;
    dcRestoreMapping(&empty);
    EXPECT_TRUE(sameState(before, current()));

    // Another device's resolution installed through a record.
    MappingState other = before;
    other.zoom = 0;
    other.viewportExtX = 300;
    other.viewportExtY = 600;
    dcRestoreMapping(&other);
    // A zoom of 0 in an accepted record is raised to 1, while the extents are taken as given: 1440
    // units map to 300 across and 600 down.
    EXPECT_EQ(dcGetZoom(), 1);
    EXPECT_EQ(dcPageToDevCX(1440), 300);
    EXPECT_EQ(dcPageToDevCY(1440), 600);
    // 1440 / 600 = 2.4 page units, rounded to 2.
    EXPECT_EQ(dcDevToPageCY(1), 2);

    PageRect in = {0, 0, 1440, 720}, out;
    // rcPageToDevWith converts with the record passed to it, so this scroll origin shows in the
    // result: 0 - 10 and 300 - 10.
    other.scrollOrgX = 10;
    rcPageToDevWith(&other, &in, &out);
    EXPECT_EQ(out.left, -10);
    EXPECT_EQ(out.right, 290);
    EXPECT_EQ(out.bottom, 300);

    // A record without a viewport extent converts to the platform's -1
    // instead of dividing by zero.
    other.viewportExtX = 0;
    dcRestoreMapping(&other);
    EXPECT_EQ(dcDevToPageCX(5), -1);
    // Without a usable extent the search cannot move, so the starting position is returned.
    EXPECT_EQ(dcAddPixels(100, 3), 100);
}

TEST_F(Mapping, AddPixelsLandsExactlyAndEndsAtHighZooms)
{
    // Whole steps of the rounded pixel size can miss, because a pixel is 3.75 units at zoom 400.
    // The test therefore demands that the device distance be exactly n, whatever page position is
    // returned.
    struct Case {
        int16_t zoom;
        int32_t p, n;
    } cases[] = {{100, 0, 3}, {100, 7, -2}, {80, 1000, 5}, {400, 33, 1}, {1500, 100, 3},
                 {1500, 100, -3}};
    for (const Case& c : cases) {
        dcSetZoomOnDC(dc, c.zoom);
        int32_t q = dcAddPixels(c.p, c.n);
        EXPECT_EQ(dcPageToDevCX(q) - dcPageToDevCX(c.p), c.n) << c.zoom << " " << c.p;
    }
    // One page unit is several pixels: no exact landing exists, but the
    // search ends no further than asked.
    dcSetZoomOnDC(dc, 5000);
    // 4800 pixels to the inch makes a pixel 0.3 units, which rounds to 0. One unit on from 1000 is
    // 3.3 pixels and two are 6.7, so 5 cannot be met and the answer has to stop at the first.
    ASSERT_EQ(dcPixelSize(), 0);
    int32_t q = dcAddPixels(1000, 5);
    int32_t moved = dcPageToDevCX(q) - dcPageToDevCX(1000);
    EXPECT_LE(moved, 5);
    EXPECT_GE(moved, 1);

    dcSetZoomOnDC(dc, 100);
    PageRect r = {0, 0, 150, 150};
    rcGrowPixels(&r, 1, 2);
    EXPECT_EQ(r.left, -15);
    EXPECT_EQ(r.top, -30);
    EXPECT_EQ(r.right, 165);
    EXPECT_EQ(r.bottom, 180);
    // Moves the right and bottom edges and leaves left and top alone: 165 + 15 = 180.
    rcGrowPixelsBR(&r, 1);
    EXPECT_EQ(r.left, -15);
    EXPECT_EQ(r.right, 180);
}

TEST_F(Mapping, DeviceMappingOnAndOffRestoresTheContext)
{
    // Values away from the defaults make sure that switching device mapping off restores them
    // rather than resetting them.
    dcSetScrollOrg(5, 7);
    dcSetZoomOnDC(dc, 125);
    dcPrepareOrg(dc, 100, 200);
    POINT vo0, wo0;
    SIZE ve0, we0;
    GetViewportOrgEx(dc, &vo0);
    GetViewportExtEx(dc, &ve0);
    GetWindowOrgEx(dc, &wo0);
    GetWindowExtEx(dc, &we0);
    MappingState before = current();

    dcSetDeviceMapping(dc, 1);
    // With device mapping on, a page unit is a pixel and the scroll origin 5, 7 no longer shifts
    // anything.
    EXPECT_EQ(dcPageToDevX(37), 37);
    EXPECT_EQ(dcDevToPageY(-4), -4);
    POINT p = {37, 41};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 37);
    EXPECT_EQ(p.y, 41);
    dcSetDeviceMapping(dc, 0);

    POINT vo1, wo1;
    SIZE ve1, we1;
    GetViewportOrgEx(dc, &vo1);
    GetViewportExtEx(dc, &ve1);
    GetWindowOrgEx(dc, &wo1);
    GetWindowExtEx(dc, &we1);
    EXPECT_EQ(vo1.x, vo0.x);
    EXPECT_EQ(vo1.y, vo0.y);
    EXPECT_EQ(ve1.cx, ve0.cx);
    EXPECT_EQ(ve1.cy, ve0.cy);
    EXPECT_EQ(wo1.x, wo0.x);
    EXPECT_EQ(wo1.y, wo0.y);
    EXPECT_EQ(we1.cx, we0.cx);
    EXPECT_EQ(we1.cy, we0.cy);
    EXPECT_TRUE(sameState(before, current()));
}

TEST_F(Mapping, SmoothTextLeavesTheCallersFontRecord)
{
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    strcpy(lf.lfFaceName, "Arial");
    fntSetSmoothText(1);
    HFONT f = fntCreate(&lf);
    ASSERT_NE(f, nullptr);
    // The quality is changed in the font that is made, not in the caller's record; otherwise the
    // second font below would stay antialiased.
    EXPECT_EQ(lf.lfQuality, 0);
    LOGFONTA made = {};
    GetObjectA(f, sizeof made, &made);
    EXPECT_EQ(made.lfQuality, ANTIALIASED_QUALITY);
    DeleteObject(f);
    fntSetSmoothText(0);
    f = fntCreate(&lf);
    GetObjectA(f, sizeof made, &made);
    EXPECT_EQ(made.lfQuality, 0);
    DeleteObject(f);
}

TEST_F(Mapping, RubberBandContextUsesTheGreyNotXorPen)
{
    HDC xdc = dcBeginXor(nullptr);
    ASSERT_NE(xdc, nullptr);
    EXPECT_EQ(GetROP2(xdc), R2_NOTXORPEN);
    LOGPEN pen = {};
    GetObjectA(GetCurrentObject(xdc, OBJ_PEN), sizeof pen, &pen);
    // 12895428 is 0xC4C4C4, the grey that XorFrameDrawsAndTakesAwayItsOutline reads back from the
    // canvas.
    EXPECT_EQ(pen.lopnColor, 12895428u);
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_SOLID));
    dcEndXor(nullptr, xdc);
}

TEST_F(Mapping, XorFrameDrawsAndTakesAwayItsOutline)
{
    // Under a not-xor pen a line drawn there and back would erase itself, so a frame without width
    // has to be drawn once. 150 / 15 and 600 / 15 put it at column 10, rows 10 up to 40.
    PageRect line = {150, 150, 150, 600};  // equal left and right: one line
    dcXorFrame(dc, &line);
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.right, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.bottom, 39);  // the end point is not drawn
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    // Drawing the same frame again restores the pixels, so callers erase by repeating the call
    // with the same rectangle.
    dcXorFrame(dc, &line);
    EXPECT_EQ(canvas.countSet(), 0);

    PageRect box = {150, 150, 600, 600};
    dcXorFrame(dc, &box);
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_EQ(ink.right, 40);
    EXPECT_EQ(canvas.at(40, 20), 0xC4C4C4u);  // grey over white
    dcXorFrame(dc, &box);
    EXPECT_EQ(canvas.countSet(), 0);
}

TEST_F(Mapping, PictureSetUpStoresItsExtentAndPopsAfterwards)
{
    MappingState before = current();
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(meta, nullptr);
    PageRect page = {100, 100, 100, 700};
    // The last argument 1 begins the picture and saves the mapping; the call with 0 ends it and
    // brings the saved mapping back, so the two have to be paired.
    dcBeginPicture(meta, &page, 1);
    int32_t wx, wy;
    dcGetWindowExtent(&wx, &wy);
    EXPECT_EQ(wx, 1);  // empty width becomes 1
    EXPECT_EQ(wy, 600);
    EXPECT_EQ(dcGetZoom(), 100);
    EXPECT_EQ(GetBkMode(meta), OPAQUE);
    dcBeginPicture(meta, &page, 0);
    EXPECT_TRUE(sameState(before, current()));
    DeleteEnhMetaFile(CloseEnhMetaFile(meta));

    dcSetMetafileOutput(1);
    EXPECT_EQ(dcIsMetafileOutput(), 1);
    // TearDown does not clear this flag.
    dcSetMetafileOutput(0);
}

TEST_F(Mapping, FitZoomCountsAnEmptyPageAsLetterSize)
{
    RECT screen = {0, 0, 960, 1056};  // 10 x 11 inches at 96 dpi
    PageRect empty = {0, 0, 0, 0};
    // Letter is 8.5 x 11 inches: the height allows 11 / 11 = 100 %, the width 117 %, and the
    // smaller wins.
    EXPECT_EQ(dcFitZoom(&screen, &empty), 100);
    PageRect big = {0, 0, 1440 * 2000, 1440 * 2000};
    // 2000 inches would need half a percent, raised to the minimum of 1; the one-unit page below
    // is held at 32767, the largest 16-bit zoom.
    EXPECT_EQ(dcFitZoom(&screen, &big), 1);
    PageRect tiny = {0, 0, 1, 1};
    EXPECT_EQ(dcFitZoom(&screen, &tiny), 32767);
}

TEST_F(Mapping, RegionsAndLengthListsFollowTheMapping)
{
    PageRect r = {0, 0, 1440, 720};
    HRGN rgn = rgnFromPageRect(&r);
    RECT box;
    GetRgnBox(rgn, &box);
    EXPECT_EQ(box.right, 96);
    EXPECT_EQ(box.bottom, 48);
    // The caller owns the region and has to delete it.
    DeleteObject(rgn);

    LeakCheck leaks;
    PagePoint v[2] = {{1440, 150}, {-15, 0}};
    GmHandle h = dcPageToDevLensNew(v, 2);
    ASSERT_NE(h, nullptr);
    {
        // The lock sits in its own block so that it is released before gmFree.
        GmLock<PagePoint> p(h);
        EXPECT_EQ(p.get()[0].x, 96);
        EXPECT_EQ(p.get()[0].y, 10);
        EXPECT_EQ(p.get()[1].x, -1);
    }
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Mapping, FitZoomsOfAWindow)
{
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 500, 400, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(w, nullptr);
    RECT client;
    GetClientRect(w, &client);
    // A popup without a border has a client area as large as the window, which the zoom figures
    // rely on.
    ASSERT_EQ(client.right, 500);
    ASSERT_EQ(client.bottom, 400);
    PageRect letter = {0, 0, 0, 0};
    // (400 / 96 - 0.12) / 11 inches, the height limiting.
    EXPECT_EQ(dcZoomFitPage(w, &letter), 37);
    // (500 - 9) / 96 / 8.5 inches.
    EXPECT_EQ(dcZoomFitWidth(w, &letter), 60);
    PageRect wide = {0, 0, 2880, 1440};  // 2 x 1 inches
    // (500 - 9) / 96 / 2 = 2.557, rounded to 256 %.
    EXPECT_EQ(dcZoomFitWidth(w, &wide), 256);
    DestroyWindow(w);
}

TEST_F(Mapping, ScrollOriginsAndRecordingSetters)
{
    dcSetScrollViewportOrg(dc, -10, -20);
    POINT vo;
    dcGetViewportOrgOf(dc, &vo);
    EXPECT_EQ(vo.x, -10);
    EXPECT_EQ(vo.y, -20);
    int32_t sx, sy;
    // The scroll origin is the viewport origin with its sign turned, so -10, -20 is recorded as
    // 10, 20.
    dcGetScrollOrg(&sx, &sy);
    EXPECT_EQ(sx, 10);
    EXPECT_EQ(sy, 20);
    DibCanvas second{8, 8};
    dcApplyScrollOrg(second.dc());
    dcGetViewportOrgOf(second.dc(), &vo);
    EXPECT_EQ(vo.x, -10);
    EXPECT_EQ(vo.y, -20);

    // Recording setters change the context and the state; plain ones only
    // the context.
    SIZE prevExt;
    POINT prevOrg;
    dcSetWindowOrgRec(dc, 30, 40, &prevOrg);
    EXPECT_EQ(prevOrg.x, 0);
    int32_t x, y;
    dcGetWindowOrigin(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // The plain setter moves the context to 50 while the recorded origin stays 30, so the two now
    // differ on purpose.
    dcSetWindowOrg(dc, 50, 60, nullptr);
    dcGetWindowOrigin(&x, &y);
    EXPECT_EQ(x, 30);
    POINT wo;
    GetWindowOrgEx(dc, &wo);
    EXPECT_EQ(wo.x, 50);
    dcSetViewportExtRec(dc, 48, 24, &prevExt);
    EXPECT_EQ(prevExt.cx, 96);
    dcGetViewportExtent(&x, &y);
    EXPECT_EQ(x, 48);
    EXPECT_EQ(y, 24);
    dcSetWindowExtRec(dc, 720, 720, &prevExt);
    EXPECT_EQ(prevExt.cx, 1440);
    dcGetWindowExtent(&x, &y);
    EXPECT_EQ(x, 720);
    dcSetViewportExt(dc, 10, 10, nullptr);
    dcGetViewportExtent(&x, &y);
    EXPECT_EQ(x, 48);
    SIZE ve;
    dcGetViewportExtOf(dc, &ve);
    EXPECT_EQ(ve.cx, 10);
    EXPECT_EQ(dcGetMapMode(), MM_ANISOTROPIC);

    // Puts both context and record back to the plain mapping: no scroll, 1440 units on 96 pixels.
    dcResetZoomOnDC(dc);
    dcGetScrollOrg(&sx, &sy);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
    dcGetWindowExtent(&x, &y);
    EXPECT_EQ(x, 1440);
    dcGetViewportExtent(&x, &y);
    EXPECT_EQ(x, 96);
}

TEST_F(Mapping, ConversionsAt100AndOnAContextLeaveTheZoomAlone)
{
    dcSetZoomOnDC(dc, 200);
    dcSetScrollOrg(4, 0);
    PagePoint p[2] = {{1440, 720}, {-15, 0}};
    dcPageToDevPtsAt100(p, 2);
    EXPECT_EQ(p[0].x, 96 - 4);  // the scroll origin still applies
    EXPECT_EQ(p[0].y, 48);
    EXPECT_EQ(p[1].x, -1 - 4);
    // A count of 1 converts just the first point: (92 + 4) * 15 = 1440.
    dcDevToPagePtsAt100(p, 1);
    EXPECT_EQ(p[0].x, 1440);
    EXPECT_EQ(p[0].y, 720);
    EXPECT_EQ(dcGetZoom(), 200);
    EXPECT_EQ(dcPageToDevCX(1440), 192);

    // Lengths at 100 % for a context, whatever the zoom in force.
    EXPECT_EQ(dcPageToDevCXOn(dc, 1440), 96);
    EXPECT_EQ(dcDevToPageCXOn(dc, 96), 1440);
    EXPECT_EQ(dcDevToPageCXOn(dc, 1), 15);

    PageRect dev = {0, 0, 192, 96}, page;
    rcDevToPage(&dev, &page);
    EXPECT_EQ(page.left, 30);  // (0 + 4) px at 192 px an inch
    // (192 + 4) * 1440 / 192 = 1470, at the zoom of 200 in force.
    EXPECT_EQ(page.right, 1470);
    EXPECT_EQ(page.bottom, 720);
}

TEST_F(Mapping, ClientAreaInPageUnits)
{
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(w, nullptr);
    HDC wdc = dcGetPage(w);
    ASSERT_NE(wdc, nullptr);
    ReleaseDC(w, wdc);
    dcSetScrollOrg(10, 0);
    PageRect r;
    wndGetClientPage(w, &r);
    // The scroll origin shifts the rectangle: left is (0 + 10) * 15 = 150 and right (200 + 10) *
    // 15 = 3150.
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 3150);
    EXPECT_EQ(r.bottom, 1500);
    DestroyWindow(w);
}
