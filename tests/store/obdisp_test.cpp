/*
 * Sends object records of many type codes through the functions that choose their work by type:
 * drawing, size, rotation, scaling, rectangle, outline and flipping. A shared counter of unknown
 * types shows whether a code was recognised, so it is reset before the records it is to judge and
 * again at the end. The remaining tests give the same functions null handles and check computed
 * sizes, outline points and the length of a page record. Tests that draw or ask for outlines set
 * up the page mapping and the canvas zoom first and leave the mapping at the end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "model/obdisp.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obxform.h"
#include "model/pg.h"
#include "foundation/map.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/model/objtest_util.h"

namespace {
// Every code of the type list.
const int16_t kListedTypes[] = {
    kObtLine, kObtInternalLine, kObtHLine, kObtVLine, kObtSquare, kObtRectangle, kObtRoundRect,
    kObtCircle, kObtEllipse, kObtPie, kObtArc, kObtDiamond, kObtPolyline, kObtPolygon,
    kObtPolyHV, kObtBezier, kObtClosedCurve, kObtLineKind22, kObtStar, kObtBrushLine,
    kObtDimensionSpan, kObtGrid, kObtCube, kObt3DText, kObtText, kObtEntry, kObtListField,
    kObtButton, kObtCheckbox, kObtTable, kObtSimpleField, kObtCalendar, kObtReport,
    kObtMarkRect, kObtRadioButton, kObtGroupBox, kObtNeverDrawn, kObtBitmap, kObtMetaPict,
    kObtRating, kObtImageFile, kObtImage, kObtGroup, kObtTag, kObtLibrary, kObtChain,
    kObtOldComposite, kObtKnown88, kObtKnown90, kObtCounter, kObtEntryReference,
    kObtEquationField, kObtXYPlot, kObtBarChart, kObtTSPlot, kObtPieChart, kObtLabel,
    kObtReportData, kObtReportRows, kObtKnown146, kObtAnchor, kObtUserObject, kObtEnhancedMF,
    kObtNote, kObtKnown303, kObtArrow, kObtRulerLine1, kObtRulerLine2, kObtHorzRule,
    kObtGridPart1, kObtGridPart2, kObtComposite, kObtPlaceable800, kObtPlaceable801,
    kObtPlaceable802, kObtPlaceable803, kObtPage, kObtKnown1001, kObtFormHeader,
    kObtPagePicture, kObtViewState,
};
// Zero and a negative code are among them, so no dispatcher may take the code for an index without
// checking it.
const int16_t kUnknownTypes[] = {0, 1, 16, 4321, -7};

// A record of the type with 64 zero bytes of type data (a point count of 0
// for point lists), placed at (1000, 1000, 1600, 1400).
GmHandle sample(int16_t type)
{
    GmHandle h = newObj(type, 64);
    PageRect r = {1000, 1000, 1600, 1400};
    obSetRect(h, &r);
    // Box shapes keep their unrotated size in their type data as well.
    if (obGetType(h) >= kObtSquare && obGetType(h) <= kObtDiamond) {
        // This runs after obSetRect because it copies the width and height found in the record.
        // The type test is a numeric range, so it depends on the order of the box shapes' codes.
        // The lock ends with the block, and the handle is returned unlocked.
        GmLock<ObjRec> w(h);
        obDataSetI32(w.get(), 0, w->width);
        obDataSetI32(w.get(), 4, w->height);
    }
    return h;
}

// Calls every first-level dispatcher on the record; the record must stay
// well-formed and its size within its block.
void callEveryDispatcher(HDC dc, GmHandle h)
{
    obDrawByTypeH(dc, h);
    obDrawShadowH(dc, h);
    // This call also writes the computed size back as the record's length, so the steps after it
    // work on the updated record.
    obGetRecSize(h, 0);
    // (1300, 1200) is the middle of the sample's rectangle: (1000 + 1600) / 2 and (1000 + 1400) /
    // 2. Scaling and flipping use the same centre.
    obRotateByType(h, PagePoint{1300, 1200}, 450);
    obScaleByType(h, 1.5, 0.5, 1300, 1200, 1300, 1200);
    PageRect r;
    obRecalcRectByType(&r, h);
    // The count starts at -1, so an outline returned without its count being set fails the check
    // below. A type may also have no outline and answer null.
    int16_t n = -1;
    GmHandle outline = obGetOutline(h, &n);
    if (outline) {
        EXPECT_GE(n, 0);
    }
    gmFree(outline);
    outline = obGetFlatOutline(h, &n);
    gmFree(outline);
    obFlipHByType(h, 1300);
    obFlipVByType(h, 1200);
}
}  // namespace

TEST(ObDispatch, EveryDispatcherForEveryListedTypeAndUnknownCodes)
{
    DibCanvas canvas(100, 100);
    // The mapping is started before the zoom is set on the canvas and is ended once, after both
    // loops.
    dcInitMapping(nullptr);
    dcSetZoomOnDC(canvas.dc(), 100);
    obResetUnknownTypeCount();
    for (int16_t type : kListedTypes) {
        GmHandle h = sample(type);
        callEveryDispatcher(canvas.dc(), h);
        EXPECT_TRUE(obIsWellFormed(h)) << type;
        // The length in the header may shrink or grow, but never past the allocated block, or
        // later readers would run beyond it.
        EXPECT_LE(static_cast<uint32_t>(header(h).length), gmSize(h)) << type;
        gmFree(h);
    }
    // One count covers the whole list: a single listed type that some counting dispatcher does not
    // know makes it non-zero.
    EXPECT_EQ(obUnknownTypeCount(), 0);
    for (int16_t type : kUnknownTypes) {
        GmHandle h = sample(type);
        // Reset for each code, so that every unknown code must be counted by itself and cannot
        // pass on the count of an earlier one.
        obResetUnknownTypeCount();
        callEveryDispatcher(canvas.dc(), h);
        EXPECT_GT(obUnknownTypeCount(), 0) << type;
        // Header and name, the stored rectangle, the corners, nothing drawn.
        EXPECT_EQ(obGetRecSize(h, 0), 86) << type;
        // The sample carries 64 bytes of type data, yet the answer is 86: data of an unknown type
        // is not counted.
        EXPECT_EQ(obGetSizeOther(h), 86) << type;
        PageRect r;
        obRecalcRectByType(&r, h);
        // The record has been rotated, scaled and flipped by now, and the recomputed rectangle
        // must still agree with the record's own width.
        EXPECT_EQ(r.right - r.left, obGetWidth(h));
        int16_t n = 0;
        GmHandle corners = obGetOutline(h, &n);
        EXPECT_EQ(n, 4);
        gmFree(corners);
        gmFree(h);
    }
    dcExitMapping();
    obResetUnknownTypeCount();
}

TEST(ObDispatch, NoneHandlesDoNothing)
{
    obRotateByType(nullptr, PagePoint{0, 0}, 900);
    obScaleByType(nullptr, 2, 2, 0, 0, 0, 0);
    obFlipHByType(nullptr, 0);
    obFlipVByType(nullptr, 0);
    obDrawByTypeH(nullptr, nullptr);
    obRotateTree(nullptr, PagePoint{0, 0}, 900);
    obScaleTree(nullptr, 2, 2, 0, 0, 0, 0);
    obFlipHTree(nullptr, 0);
    EXPECT_EQ(obRecalcRectByType(nullptr, nullptr), nullptr);
    // The count is preset to 5 to show that a null handle sets it to 0, so a loop over the count
    // does nothing.
    int16_t n = 5;
    EXPECT_EQ(obGetOutline(nullptr, &n), nullptr);
    EXPECT_EQ(n, 0);
    // The second argument is a size to add to. A null record adds nothing, so 9 stays 9.
    EXPECT_EQ(obGetRecSize(nullptr, 9), 9);
}

TEST(ObDispatch, ShapeSizesFromTheirTypeData)
{
    struct Case {
        int16_t type;
        int32_t data;
        uint8_t fillKind;
        int16_t points;
        uint32_t flags;
        // Sizes without the caller's starting value. A box adds 8 bytes for width and height, a
        // pattern fill 24, a gradient 40. A point list adds 2 for its count, 8 per point and 6 per
        // line end: the polyline has 2 + 2 * 8 + 2 * 6 = 30. The line with 10 data bytes would
        // need 2 + 16 = 18, so its stored length stands.
        int32_t expected;
    } cases[] = {
        {kObtRectangle, 40, kFillNone, 0, 0, 86 + 8},
        {kObtEllipse, 60, kFillPattern, 0, 0, 86 + 8 + 24},
        {kObtRectangle, 4, kFillNone, 0, 0, 86 + 4},   // too short: stored length kept
        {kObtPolygon, 80, kFillGradient, 3, 0, 86 + 2 + 24 + 40},
        {kObtPolyline, 80, kFillNone, 2, kObfLineEndAtStart | kObfLineEndAtEnd, 86 + 2 + 16 + 12},
        {kObtLine, 80, kFillNone, 2, kObfLineEndAtEnd, 86 + 2 + 16 + 6},
        {kObtLine, 10, kFillNone, 2, 0, 86 + 10},      // points beyond the record
        {kObtNeverDrawn, 30, kFillNone, 0, 0, 86},
        {kObtText, 30, kFillNone, 0, 0, 86 + 30},      // no size of its own yet
    };
    for (const Case& c : cases) {
        GmHandle h = newObj(c.type, c.data);
        {
            GmLock<ObjRec> r(h);
            r->fillKind = c.fillKind;
            r->flags = c.flags;
            // Point lists keep their count in the first two data bytes. The other types get 0
            // there, which does not enter their size.
            obDataSetI16(r.get(), 0, c.points);
        }
        // The starting 1000 is added to the answer only; the length stored in the header must stay
        // free of it.
        EXPECT_EQ(obGetRecSize(h, 1000), 1000 + c.expected) << c.type;
        EXPECT_EQ(header(h).length, c.expected) << c.type;
        gmFree(h);
    }
}

TEST(ObDispatch, RectangleOutlineAndFlattenedEllipse)
{
    DibCanvas canvas(10, 10);
    dcInitMapping(nullptr);
    dcSetZoomOnDC(canvas.dc(), 100);
    GmHandle e = sample(kObtEllipse);
    int16_t n = 0;
    GmHandle bez = obGetPageOutline(e, &n);
    // Neighbouring arcs share an end point: one start and three more points per arc, 1 + 4 * 3.
    EXPECT_EQ(n, 13);   // a Bezier chain of four quarter arcs
    gmFree(bez);
    GmHandle flat = obGetFlatOutline(e, &n);
    ASSERT_NE(flat, nullptr);
    // Flattening replaces each curve by several straight pieces, so there must be more points than
    // in the chain.
    EXPECT_GT(n, 13);
    {
        GmLock<PagePoint> p(flat);
        PageRect b;
        rcBoundPts(p.get(), n, &b);
        // The points are whole page units, so an edge may lie up to 2 units from the sample's
        // rectangle.
        EXPECT_NEAR(b.left, 1000, 2);
        EXPECT_NEAR(b.right, 1600, 2);
        EXPECT_NEAR(b.bottom, 1400, 2);
    }
    gmFree(flat);
    gmFree(e);
    dcExitMapping();
}

TEST(ObDispatch, PageLengthIsItsFixedPartNameAndResources)
{
    GmHandle page = pgNewRecord(nullptr);
    ASSERT_NE(page, nullptr);
    int32_t stored = header(page).length;
    // The block grows before the length does, so the enlarged length still lies inside it. The
    // handle must come back unchanged because page is used on.
    ASSERT_EQ(gmReAlloc(page, stored + 10), page);
    {
        GmLock<ObjRec> r(page);
        r->length = stored + 10;   // more than fixed part, name and resources
    }
    // The size is added up from the parts, so the 10 extra bytes in the stored length are dropped.
    EXPECT_EQ(obGetRecSize(page, 0), stored);
    pgFreeRecord(page);
}
