// The crop mode on a real page view (100 %, 15 page units to a pixel) with
// the pointer's messages posted as a user makes them: dragging a region,
// dragging its edges, the cursors, a click inside that crops and leaves, the
// ways out, the outline; and the pixel-range crop of command 747 with its
// dialog driven for real.
#include "tests/editing/seltest_util.h"
#include "editing/edcrop.h"
#include "graphics/bmpmake.h"
#include "graphics/bmpobj.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/dib32.h"
#include "tests/support/dlgdriver.h"

namespace {
// Packs the source column into bits 16 to 23 and the row into bits 8 to 15, so a pixel read back
// after a crop tells which source pixel it came from: column 50, row 25 gives 0x321940. This holds
// for columns and rows below 256. The low byte 0x40 keeps white from ever being a coded colour.
uint32_t coded(int x, int y) { return (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x40; }

struct CropView : SelView {
    void TearDown() override
    {
        // A test may end, or stop at a failed ASSERT, with the crop mode still on, so it is left
        // here before the base class takes the view down.
        if (wsGetMode(view) == kCropMode) cropLeaveMode(view);
        settle();
        SelView::TearDown();
    }
    // A bitmap object of a w x h coded picture over the rectangle, on top of
    // the page.
    GmHandle addBitmap(int w, int h, const PageRect& rc)
    {
        GmHandle d = makeDib24(w, h, coded);
        GmHandle o = bmpNewFromDibH(d, PagePoint{0, 0}, 1);
        // The object is made from the handle but does not take it over; the picture is freed here
        // on every call.
        gmFree(d);
        obSetRect(o, &rc);
        wsAppendObj(view, o);
        return o;
    }
    // The 100 x 50 picture of most tests at 1440, 1440, selected, and the
    // mode entered with the shape.
    GmHandle enter(int16_t shape)
    {
        // 1500 units over 100 pixels and 750 over 50 are both 15 units to a pixel, so at 100 % one
        // picture pixel is one screen pixel and the region sums in the tests come out whole.
        GmHandle o = addBitmap(100, 50, PageRect{1440, 1440, 2940, 2190});
        selSwitchTo(view, o);
        cropEnterMode(view, o, shape);
        settle();
        return o;
    }
    // Gives "none" when the view holds no region, so one string comparison covers both the
    // presence and the edges.
    std::string region()
    {
        PageRect r = {};
        return wsGetCropRegion(view, &r, nullptr) ? str(r) : "none";
    }
    // Reads the size of the stored picture, not of the rectangle on the page; a crop has to change
    // both in step, and the tests check them separately.
    std::string pixSize(GmHandle h)
    {
        int32_t w = 0, hh = 0;
        bmpGetSrcSize(h, &w, &hh);
        return std::to_string(w) + "x" + std::to_string(hh);
    }
    // Reads from a copy that is freed here. The value for a missing copy ends in 0xEF, so it can
    // match neither a coded colour nor white.
    uint32_t objPixel(GmHandle h, int x, int y)
    {
        GmHandle d = bmpGetDibCopy(h);
        const uint32_t v = d ? dibPixel(d, x, y) : 0xDEADBEEF;
        gmFree(d);
        return v;
    }
    // The cursor is taken from the window class, so the tests see what the view set for its class
    // and not what the system shows at that moment.
    HCURSOR classCursor() { return reinterpret_cast<HCURSOR>(GetClassLongA(view, GCL_HCURSOR)); }
};
}  // namespace

TEST_F(CropView, EnteringNeedsABitmapInTheSelectionModeAndAnUnlockedOne)
{
    // A box that is no bitmap and a null handle are both turned away in silence: the single
    // message counted at the end belongs to the locked picture alone.
    GmHandle box = add(2880, 2880, 1440, 720);
    cropEnterMode(view, box, 0);
    cropEnterMode(view, nullptr, 0);
    settle();
    EXPECT_EQ(wsGetMode(view), 2);
    GmHandle pic = addBitmap(10, 10, PageRect{0, 0, 150, 150});
    obSetFlags(pic, kObfLock, true);
    cropEnterMode(view, pic, 0);
    settle();
    EXPECT_EQ(wsGetMode(view), 2);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "The object is locked and can not be changed");
    EXPECT_EQ(cropGetObject(), nullptr);
}

TEST_F(CropView, ARegionDraggedPartlyOutsideIsCutToTheObject)
{
    GmHandle o = enter(0);
    ASSERT_EQ(wsGetMode(view), kCropMode);
    EXPECT_EQ(cropGetObject(), o);
    EXPECT_EQ(region(), "none");
    // The press is 240 units (16 pixels) left of and above the object, so the left and top edges
    // are cut to 1440. The release point lies inside and is kept as it is.
    drag(px(1200, 1200), px(2190, 1815));
    EXPECT_EQ(region(), "1440,1440,2190,1815");
    EXPECT_EQ(wsGetMode(view), kCropMode);
    // A new drag wholly outside the object leaves none.
    drag(px(4500, 4500), px(5400, 5400));
    EXPECT_EQ(region(), "none");
    EXPECT_EQ(wsGetMode(view), kCropMode);
    // Dragging only sets or clears the region; the picture itself stays untouched until a click
    // inside a region.
    EXPECT_EQ(pixSize(o), "100x50");
}

TEST_F(CropView, APressOnAnEdgeDragsThatEdge)
{
    enter(0);
    drag(px(1200, 1200), px(2190, 1815));
    ASSERT_EQ(region(), "1440,1440,2190,1815");
    // The right edge from 2190 to 2040, then the bottom edge from 1815 to 2115.
    drag(px(2190, 1620), px(2040, 1620));
    EXPECT_EQ(region(), "1440,1440,2040,1815");
    // The press has to hit the bottom edge of the region as the first drag left it: 1800 lies
    // within the narrowed span 1440 to 2040.
    drag(px(1800, 1815), px(1800, 2115));
    EXPECT_EQ(region(), "1440,1440,2040,2115");
    EXPECT_EQ(wsGetMode(view), kCropMode);
}

TEST_F(CropView, AClickInsideCropsAndLeavesTheMode)
{
    GmHandle o = enter(0);
    drag(px(1200, 1200), px(2190, 1815));
    // The region runs 750 x 375 units from the corner, which is 50 x 25 pixels; with the end pixel
    // counted in, 51 x 26 are kept. The new rectangle is laid round the centre with halves cut
    // down: 1815 - 382 = 1433 and 1627 - 195 = 1432.
    click(px(1800, 1620));
    settle();
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), o);
    EXPECT_EQ(cropGetObject(), nullptr);
    EXPECT_EQ(region(), "none");
    // Pixels 0..50 by 0..25 around the region's centre 1815, 1627.
    EXPECT_EQ(pixSize(o), "51x26");
    // The last pixel of the result still carries its source place because this crop starts at
    // column 0, row 0.
    EXPECT_EQ(objPixel(o, 50, 25), coded(50, 25));
    // 765 x 390 units (1500 x 51 / 100, 750 x 26 / 50) round it.
    EXPECT_EQ(str(rect(o)), "1433,1432,2198,1822");
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
    // Undo puts the whole picture back.
    GmHandle back = undo();
    // The checks go through the handle that undo() returns, not through the one held from before
    // the crop.
    EXPECT_EQ(pixSize(back), "100x50");
    EXPECT_EQ(str(rect(back)), "1440,1440,2940,2190");
}

TEST_F(CropView, ARegionCoveringTheWholeObjectKeepsThePixelSize)
{
    GmHandle o = enter(0);
    drag(px(1200, 1200), px(3300, 2400));
    ASSERT_EQ(region(), "1440,1440,2940,2190");
    click(px(2100, 1800));
    EXPECT_EQ(wsGetMode(view), 2);
    // Counting the end pixel in would give 101 x 51 here, so this case shows that the range is
    // held to the picture's own size.
    EXPECT_EQ(pixSize(o), "100x50");
    EXPECT_EQ(str(rect(o)), "1440,1440,2940,2190");
    EXPECT_EQ(objPixel(o, 0, 0), coded(0, 0));
}

TEST_F(CropView, TheEllipseCropKeepsTheSizeWithWhiteCorners)
{
    GmHandle o = enter(kCropEllipse);
    drag(px(1200, 1200), px(3300, 2400));
    click(px(2190, 1815));
    EXPECT_EQ(wsGetMode(view), 2);
    ASSERT_EQ(pixSize(o), "100x50");
    // The two opposite corners lie outside an ellipse that fills the picture, while pixel 50, 25
    // is at its middle. The bitmap keeps its full rectangle and only the part outside the ellipse
    // turns white.
    EXPECT_EQ(objPixel(o, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(objPixel(o, 99, 49), 0xFFFFFFu);
    EXPECT_EQ(objPixel(o, 50, 25), coded(50, 25));
}

TEST_F(CropView, TheOutlineIsDrawnNotXorAndShapesTwoAndThreeDrawNone)
{
    // Shape and region are set on the view directly, without entering the mode, so cropDrawOutline
    // is tested on the view's state alone. That is also why the region is cleared by hand after
    // the loop.
    for (int16_t shape : {int16_t{0}, int16_t{1}, int16_t{2}, int16_t{3}}) {
        wsSetCropShape(view, shape);
        const PageRect r = {1440, 1440, 2940, 2190};
        wsSetCropRect(view, &r);
        Dib32 canvas(400, 300, 0xFFFFFF);
        cropDrawOutline(view, canvas.dc);
        const int red = canvas.count(0xFF0000);
        if (shape < 2) {
            EXPECT_GT(red, 50) << shape;
        } else {
            EXPECT_EQ(red, 0) << shape;
        }
        // Dots, not a solid line: the rectangle's frame is 300 pixels round.
        if (shape == 0) {
            EXPECT_LT(red, 250);
        }
        // The region's left edge is at 1440 / 15 = 96 pixels, so nothing may be painted in the
        // first 90 columns.
        EXPECT_EQ(canvas.countIn(0xFF0000, 0, 0, 90, 300), 0) << shape;
        // A second call on the same canvas has to bring every pixel back to white, so drawing
        // twice takes the outline away again.
        cropDrawOutline(view, canvas.dc);
        EXPECT_EQ(canvas.count(0xFFFFFF), 400 * 300) << shape;
    }
    wsClearCropRect(view);
}

TEST_F(CropView, CommandsFiveNinetyTwoAndThreeCropToTheRectangleWithoutAnOutline)
{
    for (int16_t shape : {int16_t{2}, int16_t{3}}) {
        GmHandle o = enter(shape);
        drag(px(1200, 1200), px(2190, 1815));
        ASSERT_EQ(region(), "1440,1440,2190,1815");
        Dib32 canvas(400, 300, 0xFFFFFF);
        cropDrawOutline(view, canvas.dc);
        EXPECT_EQ(canvas.count(0xFFFFFF), 400 * 300);
        click(px(1800, 1620));
        EXPECT_EQ(wsGetMode(view), 2);
        EXPECT_EQ(pixSize(o), "51x26");
        // The corner pixel keeps its colour, where the ellipse crop would have made it white:
        // these shapes cut a plain rectangle.
        EXPECT_EQ(objPixel(o, 0, 0), coded(0, 0));
    }
}

TEST_F(CropView, TheCursorsByPosition)
{
    enter(0);
    moveTo(px(2250, 1800));
    // LoadCursor gives the same handle for a resource already loaded, so handles can be compared.
    // The checks for null matter because two missing cursors would otherwise count as equal.
    const HCURSOR crop = LoadCursorA(GetModuleHandleA(nullptr), "crop");
    const HCURSOR cut = LoadCursorA(GetModuleHandleA(nullptr), "cut");
    ASSERT_NE(crop, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(classCursor(), crop);
    drag(px(1200, 1200), px(2190, 1815));
    // An edge is also caught a little beside it: 2220 is 30 units, two pixels, past the right edge
    // and still sizes, while 2250 is four pixels past and counts as outside.
    const struct { int32_t x, y; HCURSOR want; const char* what; } rows[] = {
        {1440, 1620, LoadCursor(nullptr, IDC_SIZEWE), "left edge"},
        {2190, 1620, LoadCursor(nullptr, IDC_SIZEWE), "right edge"},
        {2220, 1620, LoadCursor(nullptr, IDC_SIZEWE), "two pixels right of it"},
        {1800, 1440, LoadCursor(nullptr, IDC_SIZENS), "top edge"},
        {1800, 1815, LoadCursor(nullptr, IDC_SIZENS), "bottom edge"},
        {1800, 1620, cut, "inside"},
        {2250, 1620, crop, "four pixels right of it"},
        {3600, 3600, crop, "away"},
    };
    for (const auto& r : rows) {
        moveTo(px(r.x, r.y));
        EXPECT_EQ(classCursor(), r.want) << r.what;
    }
}

TEST_F(CropView, ARightClickOrADoubleClickOutsideLeaves)
{
    GmHandle o = enter(0);
    drag(px(1200, 1200), px(2190, 1815));
    // The point is inside the region, where a left click would crop. The right button leaves the
    // mode instead, and the unchanged size and missing undo step checked at the end cover both
    // ways out.
    PostMessageA(view, WM_RBUTTONUP, 0, progtest::packedPoint(px(1800, 1620)));
    settle();
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(region(), "none");
    EXPECT_EQ(current(), o);
    cropEnterMode(view, o, 0);
    settle();
    ASSERT_EQ(wsGetMode(view), kCropMode);
    doubleClick(px(4500, 4500));
    settle();
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(pixSize(o), "100x50");
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(CropView, APixelRangeCropsTheObjectWithAnUndoStep)
{
    // 100 x 100 pixels shown 1440 x 1440.
    GmHandle o = addBitmap(100, 100, PageRect{1440, 1440, 2880, 2880});
    selSwitchTo(view, o);
    // Fields 120 and 121 give the first column and row, 130 and 131 the size to keep. A pixel is
    // 14.4 units here, so the corner moves by 144 to 1584 and 20 pixels span 288 units, up to
    // 1872.
    DialogDriver d({DlgStep().set(120, "10").set(121, "10").set(130, "20").set(131, "20").press(IDOK)});
    EXPECT_EQ(cropByPixelsCommand(view, o), 1);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(pixSize(o), "20x20");
    EXPECT_EQ(str(rect(o)), "1584,1584,1872,1872");
    EXPECT_EQ(objPixel(o, 0, 0), coded(10, 10));
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(CropView, CropImageWithLeftThirtyKeepsSeventyColumns)
{
    GmHandle o = addBitmap(100, 50, PageRect{1440, 1440, 2940, 2190});
    // Only the left start is typed; the width left in the dialog still covers the old 100 columns
    // and is cut to the 70 that remain. The object is not selected first, as the command works on
    // the handle it is given.
    DialogDriver d({DlgStep().set(120, "30").press(IDOK)});
    EXPECT_EQ(cropByPixelsCommand(view, o), 1);
    EXPECT_EQ(pixSize(o), "70x50");
    EXPECT_EQ(objPixel(o, 0, 0), coded(30, 0));
    // 1500 x 30 / 100 = 450 right of the old corner, 1050 wide.
    EXPECT_EQ(str(rect(o)), "1890,1440,2940,2190");
}

TEST_F(CropView, AnUnchangedOkOrCancelCropsNothingAndLeavesNoUndo)
{
    GmHandle o = addBitmap(100, 50, PageRect{1440, 1440, 2940, 2190});
    selSwitchTo(view, o);
    // Both buttons share one object, so the second round also relies on the first having changed
    // nothing.
    for (int button : {IDOK, IDCANCEL}) {
        DialogDriver d({dlgPress(button)});
        EXPECT_EQ(cropByPixelsCommand(view, o), 0);
        EXPECT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(pixSize(o), "100x50");
        EXPECT_FALSE(wsHasUndo(view)) << button;
        EXPECT_FALSE(wsIsModified(view));
    }
}

TEST_F(CropView, APixelRangeRefusesOtherObjectsAndLockedOnes)
{
    GmHandle box = add(2880, 2880, 1440, 720);
    EXPECT_EQ(cropByPixelsCommand(view, box), 0);
    EXPECT_EQ(cropByPixelsCommand(view, nullptr), 0);
    GmHandle pic = addBitmap(10, 10, PageRect{0, 0, 150, 150});
    obSetFlags(pic, kObfLock, true);
    EXPECT_EQ(cropByPixelsCommand(view, pic), 0);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "The object is locked and can not be changed");
    EXPECT_EQ(pixSize(pic), "10x10");
}

TEST_F(CropView, AnObjectTakenOffThePageMeanwhileIsNotCropped)
{
    GmHandle o = enter(0);
    drag(px(1200, 1200), px(2190, 1815));
    ASSERT_EQ(region(), "1440,1440,2190,1815");
    // Taken out (notice 397 first, as a command removing it sends).
    ASSERT_EQ(wsRemoveObj(view, o), 1);
    // The same click crops when the object is on the page. Here it may only end the mode, with no
    // region and no undo step left behind.
    click(px(1800, 1620));
    settle();
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(region(), "none");
    EXPECT_EQ(pixSize(o), "100x50");
    EXPECT_EQ(undoKind(), 0);
    // Once removed, the object belongs to the test, which can still read its size above and has to
    // free it here.
    obFreeTree(o);
}
