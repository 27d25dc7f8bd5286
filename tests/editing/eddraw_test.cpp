// Drawing with the tools: the tool table, the drag rules, objects made by
// dragging and clicking on a real page view (pointer messages posted as a
// user makes them), the star and polygon dialogs, drop creation and the
// date stamp.
#include "tests/editing/seltest_util.h"
#include <cmath>
#include "editing/eddraw.h"
#include "editing/stardlg.h"
#include "editing/toolshape.h"
#include "graphics/grpline.h"
#include "model/envsetup.h"
#include "tests/support/dlgdriver.h"
#include "workspace/bl.h"
#include "workspace/btndefdlg.h"
#include "formlogic/btnobj.h"

namespace {
const char kNodesRefused[] = "The number of nodes must be within 3 and 512.  Please revise.";
const char kPercentRefused[] = "The inner radius percentage must be between 0 and 100";

struct Draw : SelView {
    // The shape parameters sit behind a pointer shared by all tests, not in the fixture. They are
    // put back to their defaults here so that a star's node count or a corner ratio chosen in one
    // test does not reach the next.
    void SetUp() override
    {
        SelView::SetUp();
        // The tests expect a successful drag to end in selection mode, and they count on this
        // setting being off.
        ASSERT_EQ(envGetContinuousCreate(), 0);
        *edGetToolShapeParams() = ToolShapeParams{};
    }
    size_t count() { return top().size(); }
    GmHandle last() { return wsGetLastObj(view); }
    // A right-button drag as the user makes it.
    void rightDrag(POINT from, POINT to, WPARAM keys = 0)
    {
        moveTo(from);
        progtest::postDrag(view, from, to, progtest::Button::Right, keys);
        settle();
    }
    // Only the count is wanted, but the call also hands over a block of points, which has to be
    // freed here.
    int16_t points(GmHandle h)
    {
        int16_t n = 0;
        GmHandle p = plnGetPagePoints(h, &n);
        gmFree(p);
        return n;
    }
};
}  // namespace

TEST(DrawRules, EveryToolAndVariantHasItsKindAndButton)
{
    // The command chosen and the button shown for it can differ: 1380, 1381 and 1382 all show 307
    // and make kind 8, and only the corner ratio tells them apart.
    struct Case {
        int command, shownAs, kind;
        double ratio;
    } cases[] = {
        {301, 301, 2, 0},      {302, 302, 3, 0},      {306, 306, 7, 0},        {309, 309, 10, 0},
        {329, 329, 24, 0},     {330, 330, 25, 0},     {2222, 2222, -40, 0},    {319, 319, 41, 0},
        {338, 1377, 405, 0},   {1363, 333, 431, 0},   {1367, 334, 401, 0},     {1373, 339, 421, 0},
        {1379, 1377, 481, 0},  {1380, 307, 8, 0.25},  {1381, 307, 8, 0.4},     {1382, 307, 8, 0.6},
        {1391, 1391, 124, 0},  {1392, 1392, 42, 0},   {1350, 1350, 297, 0},
    };
    for (const Case& c : cases) {
        const EdToolRow* r = edToolRow(c.command);
        ASSERT_NE(r, nullptr) << c.command;
        EXPECT_EQ(r->shownAs, c.shownAs) << c.command;
        EXPECT_EQ(r->kind, c.kind) << c.command;
        EXPECT_DOUBLE_EQ(r->cornerRatio, c.ratio) << c.command;
    }
    // A command without a row gives null, so callers have to check before they read the row.
    EXPECT_EQ(edToolRow(1396), nullptr);
    EXPECT_EQ(edToolRow(1397), nullptr);
    EXPECT_EQ(edToolRow(205), nullptr);
}

TEST(DrawRules, DragsAreSquaredCentredAndTurnedHorizontalOrVertical)
{
    // An equal-sided kind takes the shorter side: 300 x 200 from 100, 100 ends at 300, 300, and a
    // side of zero shrinks the drag to a point that makes nothing. Kind 3 follows the longer
    // direction: 400 across and 100 down becomes kind 4 with a flat end, 50 across and 300 down
    // becomes kind 5.
    struct Case {
        int16_t kind;
        // Shift makes the start the centre by mirroring the end through it: 2 x 100 - 400 = -200
        // and 2 x 100 - 300 = -100.
        bool shift;
        PagePoint s, e;
        int16_t kindOut;
        PagePoint sOut, eOut;
        // Whether a flat drag makes anything depends on the kind: from 100, 100 to 400, 100 is a
        // good line for kind 2 but no rectangle for kind 7.
        bool makes;
    } cases[] = {
        {7, false, {100, 100}, {400, 300}, 7, {100, 100}, {400, 300}, true},
        {6, false, {100, 100}, {400, 300}, 6, {100, 100}, {300, 300}, true},
        {6, false, {100, 100}, {-200, 400}, 6, {100, 100}, {-200, 400}, true},
        {-8, false, {100, 100}, {100, 400}, -8, {100, 100}, {100, 100}, false},
        {7, true, {100, 100}, {400, 300}, 7, {-200, -100}, {400, 300}, true},
        {3, false, {100, 100}, {500, 200}, 4, {100, 100}, {500, 100}, true},
        {3, false, {100, 100}, {150, 400}, 5, {100, 100}, {100, 400}, true},
        {3, true, {100, 100}, {500, 200}, 4, {-300, 100}, {500, 100}, true},
        {32, false, {0, 0}, {10, 90}, 34, {0, 0}, {0, 90}, true},
        {3, false, {100, 100}, {100, 100}, 4, {100, 100}, {100, 100}, false},
        {2, false, {100, 100}, {400, 100}, 2, {100, 100}, {400, 100}, true},
        {7, false, {100, 100}, {400, 100}, 7, {100, 100}, {400, 100}, false},
    };
    for (const Case& c : cases) {
        // The call rewrites the kind and both points in place, so it gets copies and the table row
        // stays whole for the comparisons.
        int16_t k = c.kind;
        PagePoint s = c.s, e = c.e;
        edConstrainDrag(&k, c.shift, &s, &e);
        EXPECT_EQ(k, c.kindOut) << c.kind;
        EXPECT_EQ(s.x, c.sOut.x) << c.kind;
        EXPECT_EQ(s.y, c.sOut.y) << c.kind;
        EXPECT_EQ(e.x, c.eOut.x) << c.kind;
        EXPECT_EQ(e.y, c.eOut.y) << c.kind;
        // The test for making something takes the constrained values, since constraining can
        // itself reduce a drag to nothing, as in the row of kind -8.
        EXPECT_EQ(edDragMakes(k, s, e), c.makes) << c.kind;
    }
    // Some kinds exist only during the drag and are swapped when the object is made: -8 becomes 8,
    // and 33 and 34 both become 31. Other kinds pass through unchanged.
    const int16_t made[][2] = {{-8, 8}, {-11, 11}, {33, 31}, {34, 31}, {22, 18}, {7, 7}, {24, 24}};
    for (const auto& m : made) EXPECT_EQ(edMadeKind(m[0]), m[1]);
    // The equal-sided partner is either a kind of its own (7 gives 6, 10 gives 9) or the negative
    // of the same kind, which edMadeKind turns back: 8 to -8 to 8. A kind without a partner, such
    // as 2, stays as it is.
    const int16_t equal[][2] = {{7, 6}, {8, -8}, {10, 9}, {11, -11}, {12, -12}, {13, -13}, {2, 2}};
    for (const auto& m : equal) EXPECT_EQ(edEqualSidedKind(m[0]), m[1]);
}

TEST(DrawRules, SizesOfFieldsDropsAndShapes)
{
    // Page units of a pixel 15: under 30 both ways nothing, under 60 either
    // way too small.
    EXPECT_EQ(edMinSizeClass(15, 29, 15), 0);
    EXPECT_EQ(edMinSizeClass(45, 600, 15), -1);
    EXPECT_EQ(edMinSizeClass(600, 45, 15), -1);
    // The limit is inclusive: exactly 60 units, four pixels, both ways is large enough.
    EXPECT_EQ(edMinSizeClass(60, 60, 15), 1);
    EXPECT_TRUE(edIsFieldKind(43));
    EXPECT_TRUE(edIsFieldKind(210));
    EXPECT_FALSE(edIsFieldKind(7));
    // A count of -1 and one above the limit both end at 16 characters; a small valid count such as
    // 10 is used as given.
    EXPECT_EQ(edFieldChars(-1), 16);
    EXPECT_EQ(edFieldChars(40), 16);
    EXPECT_EQ(edFieldChars(10), 10);

    // Rectangle and ellipse have a fixed drop size, while the others grow from the field: 322 is
    // 1600 x 3 / 2 = 2400 wide, 346 is 1600 x 5 / 3 = 2666 with the fraction cut and twice the
    // height, and 319 is the field itself.
    const PageRect field = {0, 0, 1600, 300};
    struct Drop {
        int command;
        PageRect r;
    } drops[] = {{306, {0, 0, 1440, 720}}, {309, {0, 0, 1440, 720}}, {322, {0, 0, 2400, 300}},
                 {346, {0, 0, 2666, 600}}, {1392, {0, 0, 2000, 300}}, {319, {0, 0, 1600, 300}}};
    for (const Drop& d : drops) EXPECT_EQ(str(edDropRectFor(d.command, field)), str(d.r)) << d.command;

    int16_t n = 0;
    // Outer and inner points alternate, so 5 nodes give 10 points, starting straight up at 1000 -
    // 100 = 900. The next point is 36 degrees on at the inner radius 40: 23.5 across and 32.4 up,
    // rounded to 1024, 968.
    GmHandle star = edStarPoints(PagePoint{1000, 1000}, 100, 5, 40, &n);
    ASSERT_NE(star, nullptr);
    ASSERT_EQ(n, 10);
    {
        // The inner block ends the lock before the handle is freed below.
        GmLock<PagePoint> lock(star);
        const PagePoint* p = lock.get();
        EXPECT_EQ(p[0].x, 1000);
        EXPECT_EQ(p[0].y, 900);
        EXPECT_EQ(p[1].x, 1024);
        EXPECT_EQ(p[1].y, 968);
    }
    gmFree(star);
    GmHandle tri = edPolygonPoints(PagePoint{0, 0}, 100, 3, &n);
    EXPECT_EQ(n, 3);
    gmFree(tri);
    // Fewer than three corners give no handle, and the count is set back to 0 rather than keeping
    // the 3 of the call before.
    EXPECT_EQ(edPolygonPoints(PagePoint{0, 0}, 100, 2, &n), nullptr);
    EXPECT_EQ(n, 0);

    int16_t v = 0;
    EXPECT_TRUE(edStarFieldValue("12", 3, 512, &v));
    EXPECT_EQ(v, 12);
    // The whole text has to be a number within the limits: 600 and 2 miss the range on either
    // side, and 5x is refused although it starts with a digit.
    for (const char* bad : {"600", "abc", "2", "", "5x", "-1"}) EXPECT_FALSE(edStarFieldValue(bad, 3, 512, &v)) << bad;
}

TEST_F(Draw, ARectangleDragMakesTheTopmostSelectedObjectUndoneAsNew)
{
    const size_t before = count();
    command(306, 7);
    ASSERT_EQ(wsGetMode(view), 5);
    // While a tool is chosen, the selection type holds the kind that it will draw.
    EXPECT_EQ(wsGetSelType(view), 7);
    drag(px(1440, 1440), px(2880, 2160));
    ASSERT_EQ(count(), before + 1);
    GmHandle r = last();
    EXPECT_EQ(obGetType(r), 7);
    EXPECT_EQ(str(rect(r)), "1440,1440,2880,2160");
    EXPECT_EQ(current(), r);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(undoKind(), kUdDrawn);
    EXPECT_TRUE(wsIsModified(view));
    undo();
    EXPECT_EQ(count(), before);
}

TEST_F(Draw, ARightDragMakesASquareOfTheRectangleTool)
{
    command(306, 7);
    // The drag is 1440 x 720, and the shorter side sets the square: both sides become 720, which
    // ends it at 2160, 2160. The circle below is cut the same way from 720 x 1440.
    rightDrag(px(1440, 1440), px(2880, 2160));
    GmHandle sq = last();
    ASSERT_NE(sq, nullptr);
    EXPECT_EQ(obGetType(sq), 6);
    EXPECT_EQ(str(rect(sq)), "1440,1440,2160,2160");
    EXPECT_EQ(current(), sq);
    // The ellipse tool's right drag: a circle.
    command(309, 10);
    rightDrag(px(2880, 2880), px(3600, 4320));
    EXPECT_EQ(obGetType(last()), 9);
    EXPECT_EQ(str(rect(last())), "2880,2880,3600,3600");
}

TEST_F(Draw, ShiftCentresAndLinesTurnHorizontal)
{
    command(306, 7);
    // The start is the centre, so the near corner is mirrored: 2 x 2880 - 3600 = 2160 and 2 x 2880
    // - 3360 = 2400.
    drag(px(2880, 2880), px(3600, 3360), MK_SHIFT);
    EXPECT_EQ(str(rect(last())), "2160,2400,3600,3360");
    command(302, 3);
    drag(px(1440, 4320), px(2880, 4500));
    EXPECT_EQ(obGetType(last()), 4);
    command(302, 3);
    drag(px(1440, 4320), px(2880, 4500), MK_SHIFT);
    EXPECT_EQ(obGetType(last()), 4);
    // Centred on 1440, the line reaches as far left as right: 2 x 1440 - 2880 = 0.
    PageRect r = rect(last());
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 2880);
}

TEST_F(Draw, UnmovedFlatAndTinyDragsMakeNothing)
{
    const size_t before = count();
    command(306, 7);
    click(px(1440, 1440));
    drag(px(1440, 1440), px(2880, 1440));
    EXPECT_EQ(count(), before);
    // A drag that makes nothing leaves the tool chosen, so the user can try again at once.
    EXPECT_EQ(wsGetMode(view), 5);
    // A button: a 1-pixel jitter is nothing, 3 pixels too small.
    command(321, 43);
    // One pixel is 15 units, under the 30 that count as movement, so this ends in silence. In the
    // next drag the 45 units across are under 60, and the message comes although the height is
    // ample.
    drag(px(1440, 1440), shifted(px(1440, 1440), 1, 1));
    EXPECT_EQ(boxes.realBoxes(), 0u);
    drag(px(1440, 1440), shifted(px(1440, 1440), 3, 60));
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Rectangle too small, please redo");
    EXPECT_EQ(count(), before);
}

TEST_F(Draw, ANewButtonIsDefinedAtOnceAndCancelKeepsItAsDrawn)
{
    const size_t before = count();
    command(321, 43);
    {
        // The driver has to exist before the drag, because the dialog opens while the drag is
        // being handled.
        DialogDriver d({DlgStep().set(kBtnDlgLabel, "Send").press(IDOK)});
        drag(px(1440, 1440), px(2880, 2160));
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Define Button");
    }
    ASSERT_EQ(count(), before + 1);
    GmHandle label = btnGetPropDup(last(), kBtnLabelTag);
    ASSERT_NE(label, nullptr);
    {
        GmLock<char> p(label);
        EXPECT_STREQ(p.get(), "Send");
    }
    gmFree(label);
    EXPECT_EQ(btnGetAction(last()), 0);
    command(321, 43);
    {
        DialogDriver d({DlgStep().set(kBtnDlgLabel, "Gone").press(IDCANCEL)});
        drag(px(1440, 2880), px(2880, 3600));
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    ASSERT_EQ(count(), before + 2);
    // Cancel drops the typed label but not the button: the object count has gone up, and the label
    // property was never stored.
    EXPECT_EQ(btnGetPropDup(last(), kBtnLabelTag), nullptr);
}

TEST_F(Draw, AnEntryFieldClickMakesAFieldAtThePoint)
{
    const size_t before = count();
    // No kind is passed, so 41 has to come from the tool table's row for 319.
    command(319);
    ASSERT_EQ(wsGetSelType(view), 41);
    // A click without movement is enough for this tool, while the same click with the rectangle
    // tool makes nothing.
    click(px(1440, 2880));
    ASSERT_EQ(count(), before + 1);
    GmHandle f = last();
    EXPECT_EQ(obGetType(f), 41);
    PageRect r = rect(f);
    EXPECT_EQ(r.left, 1440);
    EXPECT_EQ(r.top, 2880);
    EXPECT_GT(r.right, r.left);
    EXPECT_EQ(current(), f);
    EXPECT_EQ(undoKind(), kUdDrawn);
}

TEST_F(Draw, AFivePointStarAtFortyPercentIsATenPointPolygon)
{
    // The dialog belongs to choosing the tool, not to the drag, so the driver comes before the
    // command. The values stay in the shape parameters until the drag uses them.
    DialogDriver d({DlgStep().set(kStarIdNodes, "5").set(kStarIdPercent, "40").press(kStarIdOk)});
    command(329, 24);
    ASSERT_EQ(wsGetMode(view), 5);
    EXPECT_EQ(edGetToolShapeParams()->nodes, 5);
    EXPECT_EQ(edGetToolShapeParams()->innerPercent, 40);
    drag(px(1440, 1440), px(2880, 2880));
    GmHandle s = last();
    ASSERT_NE(s, nullptr);
    // The object made is a polygon of kind 15, not the tool's own kind 24, and holds the two
    // points for each node as fixed coordinates.
    EXPECT_EQ(obGetType(s), 15);
    EXPECT_EQ(points(s), 10);
    PageRect r = rect(s);
    EXPECT_EQ(r.top, 1440);
    // The star points straight up and touches the top of the dragged box, but its lower points end
    // short of the full circle, so the bottom only has an upper bound.
    EXPECT_LE(r.bottom, 2880);
}

TEST_F(Draw, TheDialogsRefuseBadCountsAndPercentagesAndCancelSelects)
{
    struct Case {
        int command;
        int16_t kind;
        const char* typed;
        const char* back;
    } cases[] = {{329, 24, "600", "4"}, {329, 24, "abc", "4"}, {330, 25, "2", "3"}, {330, 25, "600", "3"}};
    for (const Case& c : cases) {
        // The recorded messages are cleared for each row so that the count of exactly one belongs
        // to that row's bad input.
        boxes.clear();
        DialogDriver d({DlgStep().set(kStarIdNodes, c.typed).press(0), dlgPress(kStarIdCancel)});
        command(c.command, c.kind);
        ASSERT_GE(d.seen().size(), 1u);
        EXPECT_EQ(d.seen(0).before.text(kStarIdNodes), c.back) << c.typed;
        ASSERT_EQ(boxes.realBoxes(), 1u) << c.typed;
        EXPECT_EQ(boxes.last().text, kNodesRefused);
        EXPECT_EQ(wsGetMode(view), 2);
        EXPECT_EQ(current(), nullptr);
    }
    boxes.clear();
    DialogDriver d({DlgStep().set(kStarIdNodes, "6").set(kStarIdPercent, "101").press(kStarIdOk)});
    command(329, 24);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, kPercentRefused);
    // OK takes the last valid values.
    EXPECT_EQ(edGetToolShapeParams()->nodes, 6);
    EXPECT_EQ(edGetToolShapeParams()->innerPercent, 50);
    EXPECT_EQ(wsGetMode(view), 5);
}

TEST_F(Draw, ChoosingAToolWhileOneIsChosenAnswersAtOnce)
{
    // The start value -1 is neither of the two results, so a step that never ran would show up in
    // the check.
    int inner = -1;
    DialogDriver d({DlgStep().run([&](HWND) { inner = edChooseTool(view, 306, 7); }).press(kStarIdCancel)});
    // The inner call runs while this dialog is open and returns 1 without choosing a tool; the
    // outer one returns 0 after Cancel. Ending in mode 2 proves that the inner request for the
    // rectangle was not carried out later.
    EXPECT_EQ(edChooseTool(view, 330, 25), 0);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(wsGetMode(view), 2);
}

TEST_F(Draw, NoRecordMeansNothingMadeAndTheToolStays)
{
    // The drag's allocations come first; the first one whose failure makes
    // nothing is the new record's.
    const size_t before = count();
    command(306, 7);
    // The position of the record's allocation is not fixed here but searched for: each round fails
    // a later one until a drag makes nothing. The limit of 40 ends the search if no failure has
    // that effect, and the check after the loop then reports it.
    bool refused = false;
    for (int n = 1; n <= 40 && !refused; ++n) {
        moveTo(px(1440, 1440));
        // Set after the pointer move, so that the move's own allocations are not counted, and
        // lifted again before the object count and undo.
        gmFailAfter(n);
        progtest::postDrag(view, px(1440, 1440), px(2880, 2880));
        settle();
        gmFailAfter(0);
        if (count() == before) {
            refused = true;
            break;
        }
        EXPECT_EQ(count(), before + 1);
        // This round's failure did not stop the object, so it is taken away and the tool chosen
        // again, because a successful drag ends the drawing mode.
        undo();
        command(306, 7);
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(count(), before);
    EXPECT_EQ(wsGetMode(view), 5);
    EXPECT_EQ(wsGetSelType(view), 7);
    // And the tool still draws.
    drag(px(1440, 1440), px(2880, 2880));
    EXPECT_EQ(count(), before + 1);
}

TEST_F(Draw, ADrawnGridCancelledIsDeletedWithItsUndo)
{
    const size_t before = count();
    command(335, 35);
    DialogDriver d({dlgPress(IDCANCEL)});
    drag(px(1440, 1440), px(4320, 4320));
    EXPECT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(count(), before);
    // Cancelling a new grid removes both the object and its undo step, unlike a new button, which
    // stays after Cancel.
    EXPECT_EQ(undoKind(), 0);
    EXPECT_EQ(wsGetMode(view), 2);
}

TEST_F(Draw, DroppedToolsGetTheirRectangleAndAreSelected)
{
    // The array works both ways: the first element carries the tool's command in, and the call
    // writes the drop rectangle over all four.
    int32_t r4[4] = {306, 0, 0, 0};
    command(kEdCmdDropRect, reinterpret_cast<LPARAM>(r4));
    EXPECT_EQ(r4[2] - r4[0], 1440);
    EXPECT_EQ(r4[3] - r4[1], 720);

    // With the grid on, the dropped corners are each pulled back 10 units, from 1450 to 1440, 2890
    // to 2880 and 2170 to 2160, which the rectangle check below relies on.
    wsSetSnapGrid(view, true, 4);
    for (int16_t kind : {7, 10}) {
        ToolEntry tool = {};
        tool.command = kind == 7 ? 306 : 309;
        tool.objType = kind;
        // The first element carries the address of the tool entry and the next four the rectangle,
        // so the entry has to live until the command returns.
        int32_t box[5] = {static_cast<int32_t>(reinterpret_cast<intptr_t>(&tool)), 1450, 1450, 2890, 2170};
        // Messages from earlier steps are cleared first, so a command 401 found afterwards can
        // only come from this drop.
        drainPosted(view);
        edDrawCommand(view, nullptr, kEdCmdDropMake, reinterpret_cast<LPARAM>(box));
        MSG m;
        // The posted commands are taken out before settle() could run them; the flag only records
        // whether 401 was among them. The ellipse posts it and the rectangle does not.
        bool edit = false;
        while (PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) edit = edit || LOWORD(m.wParam) == 401;
        settle();
        GmHandle o = last();
        EXPECT_EQ(obGetType(o), kind);
        EXPECT_EQ(str(rect(o)), "1440,1440,2880,2160");
        EXPECT_EQ(current(), o);
        EXPECT_EQ(undoKind(), kUdDrawn);
        EXPECT_EQ(edit, kind != 7) << kind;
    }
    wsSetSnapGrid(view, false, 16);
}

TEST_F(Draw, VariantsChooseTheirShapeAndUnknownOnesNothing)
{
    command(1381);
    EXPECT_EQ(wsGetMode(view), 5);
    EXPECT_EQ(wsGetSelType(view), 8);
    EXPECT_DOUBLE_EQ(edGetToolShapeParams()->cornerRatio, 0.4);
    edSelectTool(view);
    settle();
    // A command without a table row still counts as handled, but it leaves the view in selection
    // mode.
    EXPECT_TRUE(edDrawCommand(view, nullptr, 1396, 0));
    EXPECT_EQ(wsGetMode(view), 2);
    // The pen tools enter the drawing mode with the pen.
    command(313, 14);
    EXPECT_EQ(wsGetMode(view), 5);
    EXPECT_EQ(wsGetSelType(view), 14);
    edSelectTool(view);
    settle();
    EXPECT_EQ(wsGetMode(view), 2);
    // Special tools take their kinds and cancel.
    command(1357, 414);
    EXPECT_EQ(wsGetMode(view), 2);
}

TEST_F(Draw, TheDateStampIsAddedAsATextInTheMiddleOfTheView)
{
    const size_t before = count();
    DialogDriver d({DlgStep().select(1000, 0).press(IDOK)});
    command(kEdCmdDateStamp);
    ASSERT_EQ(count(), before + 1);
    GmHandle t = last();
    EXPECT_EQ(obGetType(t), 40);
    EXPECT_EQ(current(), t);
    // The stamp is undone as a new object, not as a drawn one, since no drag made it.
    EXPECT_EQ(undoKind(), kUdNewObj);
    // Centred in the client area.
    RECT c;
    GetClientRect(view, &c);
    PageRect r = rect(t);
    // The object's centre is turned into client pixels before the comparison; the two pixels
    // allowed take up the rounding between page units and pixels.
    const POINT mid = client((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_NEAR(mid.x, c.right / 2, 2);
    EXPECT_NEAR(mid.y, c.bottom / 2, 2);
    // Not outside selection mode.
    command(306, 7);
    // This driver is there to prove that no dialog opens: a dialog would use its step and be
    // cancelled, and the count of 0 would then fail.
    DialogDriver none({dlgPress(IDCANCEL)});
    command(kEdCmdDateStamp);
    EXPECT_EQ(none.stepsRun(), 0u);
    EXPECT_EQ(count(), before + 1);
}
