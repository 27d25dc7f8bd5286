/*
 * Builds small page objects through the model's own calls, then compares the rectangles, centres
 * and orders that the geometry functions report with values worked out by hand. Two helpers make
 * the input: one creates a box from its four edges, the other a two-point line with optional end
 * records written byte by byte into its type data. Several results depend on process-wide
 * settings, namely the sort tolerance, the current shadow, the runtime switch and the screen
 * mapping. A test therefore sets what it needs before it measures.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "model/obgeo.h"
#include "model/obdata.h"
#include "model/shadow.h"
#include "graphics/grlnend.h"
#include "foundation/app.h"
#include "foundation/map.h"
#include "tests/model/objtest_util.h"

namespace {
GmHandle rectAt(int32_t l, int32_t t, int32_t r, int32_t b, int16_t type = kObtRectangle,
                int32_t data = 8)
{
    GmHandle h = newObj(type, data);
    PageRect rect = {l, t, r, b};
    obSetRect(h, &rect);
    // Box shapes keep their unrotated size in their type data as well.
    if (obGetType(h) >= kObtSquare && obGetType(h) <= kObtDiamond) {
        GmLock<ObjRec> w(h);
        obDataSetI32(w.get(), 0, w->width);
        obDataSetI32(w.get(), 4, w->height);
    }
    return h;
}

// A line from (x1, y1) to (x2, y2) with optional line-end records.
GmHandle lineObj(PagePoint p1, PagePoint p2, int16_t width, int32_t startSize, int32_t endSize,
                 int16_t type = kObtLine)
{
    // The type data is a 16-bit point count, two points of 8 bytes each, then one 6-byte record
    // per line end: a 16-bit kind followed by a 32-bit size. A line with both ends thus takes 2 +
    // 16 + 12 = 30 bytes.
    int32_t ends = (startSize ? 6 : 0) + (endSize ? 6 : 0);
    GmHandle h = newObj(type, 2 + 16 + ends);
    GmLock<ObjRec> r(h);
    PageRect b = {p1.x, p1.y, p2.x, p2.y};
    // The rectangle must be set before the points are written, because they are stored relative to
    // the centre it yields. For (1000, 1000) to (3000, 2000) the centre is (2000, 1500) and the
    // stored points are (-1000, -500) and (1000, 500).
    obSetRectLocked(r.get(), &b);
    r->lineWidth = width;
    obDataSetI16(r.get(), 0, 2);
    obDataSetI32(r.get(), 2, p1.x - r->cx);
    obDataSetI32(r.get(), 6, p1.y - r->cy);
    obDataSetI32(r.get(), 10, p2.x - r->cx);
    obDataSetI32(r.get(), 14, p2.y - r->cy);
    // End records are packed without gaps: the end's record follows the start's at 24, but moves
    // up to 18 when there is no start record. The two flags tell which records are present.
    int32_t at = 18;
    if (startSize) {
        r->flags |= kObfLineEndAtStart;
        obDataSetI16(r.get(), at, 1);
        obDataSetI32(r.get(), at + 2, startSize);
        at += 6;
    }
    if (endSize) {
        r->flags |= kObfLineEndAtEnd;
        obDataSetI16(r.get(), at, 1);
        obDataSetI32(r.get(), at + 2, endSize);
    }
    return h;
}

// Reads the block as an array of handles and returns the left edges in block order, so a sorted
// order can be compared as plain numbers.
std::vector<int32_t> lefts(GmHandle block, int count)
{
    std::vector<int32_t> v;
    GmLock<GmHandle> a(block);
    for (int i = 0; i < count; ++i) {
        PageRect r;
        obGetRect(a.get()[i], &r);
        v.push_back(r.left);
    }
    return v;
}
}  // namespace

// Half the line width is rounded up, so 7 gives 4 where truncation would give 3.
TEST(ObGeo, LineWidthSevenGrowsTheExtentsByFourOnEverySide)
{
    GmHandle line = lineObj({1000, 1000}, {3000, 2000}, 7, 0, 0);
    PageRect rect, ext;
    obGetRect(line, &rect);
    obGetExtents(line, &ext);
    EXPECT_EQ(ext.left, rect.left - 4);
    EXPECT_EQ(ext.top, rect.top - 4);
    EXPECT_EQ(ext.right, rect.right + 4);
    EXPECT_EQ(ext.bottom, rect.bottom + 4);

    // Line ends join their symbols to the extents: an open arrowhead of 200
    // at (3000, 2000) has its barbs at (2801, 1986) and (2869, 1849), inside
    // the grown rectangle; one pointing outward reaches beyond it.
    GmHandle ended = lineObj({1000, 1000}, {3000, 2000}, 7, 0, 200);
    obGetExtents(ended, &ext);
    EXPECT_EQ(ext.right, 3004);
    EXPECT_EQ(ext.bottom, 2004);
    EXPECT_EQ(ext.left, 996);
    GmHandle outward = lineObj({1000, 1000}, {3000, 1000}, 0, 0, 200);
    {
        GmLock<ObjRec> r(outward);
        // With a start size of 0 the end record is the first one, so its kind sits directly after
        // the points at offset 18. Line width is 0 here, which leaves the symbol alone to enlarge
        // the extents.
        obDataSetI16(r.get(), 2 + 16, 50);   // a circle of radius 99 at (3000, 1000)
    }
    obGetExtents(outward, &ext);
    // The circle reaches from 901 to 1099 vertically and to 3099 on the right. The expected right
    // and bottom lie one unit beyond that, while the top is exactly 901.
    EXPECT_EQ(ext.right, 3100);
    EXPECT_EQ(ext.top, 901);
    EXPECT_EQ(ext.bottom, 1100);
    gmFree(outward);
    // Starting at -1 shows that the size of the absent start is really written as 0 and not just
    // left alone.
    int32_t s = -1, e = -1;
    {
        GmLock<ObjRec> r(ended);
        obGetLineEndSizes(r.get(), &s, &e);
    }
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 200);
    gmFree(line);
    gmFree(ended);
}

TEST(ObGeo, EveryPointListLineKindJoinsItsLineEndsToTheExtents)
{
    const int16_t types[] = {kObtLine, kObtHLine, kObtVLine, kObtPolyline, kObtPolyHV, kObtBezier};
    for (int16_t type : types) {
        GmHandle h = lineObj({1000, 1000}, {3000, 2000}, 0, 150, 200, type);
        PageRect ext;
        obGetExtents(h, &ext);
        // Open arrowheads at both ends lie within the points' rectangle:
        // barbs (1150, 1011), (1098, 1113) and (2801, 1986), (2869, 1849).
        EXPECT_EQ(ext.left, 1000) << type;
        EXPECT_EQ(ext.top, 1000) << type;
        EXPECT_EQ(ext.right, 3000) << type;
        EXPECT_EQ(ext.bottom, 2000) << type;
        // The rectangle starts as zeros, and the expected left and top of 1000 show that these
        // zeros do not become part of the result.
        PageRect ends = {0, 0, 0, 0};
        {
            GmLock<ObjRec> r(h);
            EXPECT_EQ(plnLineEndExtents(r.get(), &ends), 1) << type;
        }
        EXPECT_EQ(ends.left, 1000) << type;
        EXPECT_EQ(ends.top, 1000) << type;
        EXPECT_EQ(ends.right, 3000) << type;
        EXPECT_EQ(ends.bottom, 2000) << type;
        gmFree(h);
    }
}

TEST(ObGeo, ExtentsByTypeAndShadow)
{
    // The growth is half the width rounded up: 10 gives 5 and 1 gives 1. Checkboxes and bitmaps
    // keep their plain rectangle even at a width of 40.
    struct Case {
        int16_t type;
        int16_t width;
        int32_t grow;
    } cases[] = {{kObtRectangle, 10, 5}, {kObtEllipse, 1, 1}, {kObtPolygon, 0, 0},
                 {kObtCheckbox, 40, 0},  {kObtBitmap, 40, 0}};
    for (const Case& c : cases) {
        GmHandle h = rectAt(100, 100, 500, 300, c.type);
        obSetAttr(h, kAttrLineWidth, &c.width);
        PageRect ext;
        obGetExtents(h, &ext);
        EXPECT_EQ(ext.left, 100 - c.grow) << c.type;
        EXPECT_EQ(ext.bottom, 300 + c.grow) << c.type;
        gmFree(h);
    }
    ShadowSpec spec = {100, 50, 0};
    // The shadow is shared by the whole process, so the previous one is kept here and put back at
    // the end. An offset of (100, 50) moves just the right edge from 500 to 600 and the bottom
    // from 300 to 350.
    ShadowSpec previous = shdSetCurrent(&spec);
    GmHandle h = rectAt(100, 100, 500, 300);
    obSetFlags(h, kObfShadow, true);
    PageRect ext;
    obGetExtents(h, &ext);
    EXPECT_EQ(ext.right, 600);
    EXPECT_EQ(ext.bottom, 350);
    EXPECT_EQ(ext.left, 100);
    shdSetCurrent(&previous);
    gmFree(h);
}

TEST(ObGeo, RepaintRectangleAddsHandlesAndPixelsAndCaptionsOnlyInTheDesignProgram)
{
    // The mapping and the zoom must be in place before the pixel and handle sizes are read, since
    // the expected margins are built from them.
    dcInitMapping(nullptr);
    HDC screen = GetDC(nullptr);
    dcSetZoomOnDC(screen, 100);
    GmHandle field = rectAt(1000, 1000, 1600, 1300, kObtEntry, 16);
    PageRect ext, draw;
    obGetExtents(field, &ext);
    int32_t hw, hh, p = dcPixelSize();
    dcHandleSize(&hw, &hh);
    appSetRuntime(1);
    EXPECT_EQ(obGetDrawRect(screen, field, &draw), 1);
    // The margin is uneven: beyond the handle size, the left gets one pixel, the top none, the
    // right two and the bottom one.
    EXPECT_EQ(draw.left, ext.left - hw - p);
    EXPECT_EQ(draw.top, ext.top - hh);
    EXPECT_EQ(draw.right, ext.right + hw + 2 * p);
    EXPECT_EQ(draw.bottom, ext.bottom + hh + p);

    // A long name, laid out left of the field's left edge, widens the
    // design program's rectangle only.
    char name[] = "AVeryLongFieldNameIndeed";
    obSetName(field, name);
    PageRect runtime, design;
    obGetDrawRect(screen, field, &runtime);
    appSetRuntime(0);
    obGetDrawRect(screen, field, &design);
    // The name must leave the runtime rectangle the same in every field, so it is compared whole
    // with the one taken before the object was named.
    EXPECT_EQ(memcmp(&runtime, &draw, sizeof draw), 0);
    EXPECT_GT(design.right, runtime.right);
    // Filled with ones beforehand, so that the zero checked below proves a null object clears the
    // rectangle as well as returning 0.
    PageRect none = {1, 1, 1, 1};
    EXPECT_EQ(obGetDrawRect(screen, nullptr, &none), 0);
    EXPECT_EQ(none.right, 0);
    ReleaseDC(nullptr, screen);
    dcExitMapping();
    gmFree(field);
}

TEST(ObGeo, ReadingOrderWithTolerance)
{
    // The comparison reads this shared setting, which outlives the test, so tests that depend on
    // the order set it themselves.
    obSetSortTolerance(0, true);
    // In the first pair the vertical spans 100 to 200 and 150 to 250 overlap, so the left edge
    // decides. In the second, one box ends at 200 where the other begins; that counts as two
    // lines, and the smaller left edge no longer matters.
    struct Case {
        PageRect a, b;
        int expected;
    } cases[] = {
        {{500, 100, 600, 200}, {0, 150, 100, 250}, 1},    // one line: left first
        {{500, 100, 600, 200}, {0, 200, 100, 300}, -1},   // the upper one first
        {{0, 100, 100, 200}, {0, 100, 100, 200}, 0},
        {{0, 100, 100, 200}, {0, 140, 100, 240}, -1},     // same left: the upper one
    };
    for (const Case& c : cases) {
        GmHandle a = rectAt(c.a.left, c.a.top, c.a.right, c.a.bottom);
        GmHandle b = rectAt(c.b.left, c.b.top, c.b.right, c.b.bottom);
        EXPECT_EQ(obCmpReadingOrder(a, b), c.expected);
        EXPECT_EQ(obCmpReadingOrder(b, a), -c.expected);   // antisymmetric
        gmFree(a);
        gmFree(b);
    }
}

TEST(ObGeo, SortSurvivesANonTransitiveOrder)
{
    // Tops 0, 50, 100, ... each within the tolerance of its neighbour: the
    // "same line" relation chains and no consistent order exists.
    obSetSortTolerance(60, false);
    const int n = 200;
    GmHandle block = gmReAlloc(nullptr, n * sizeof(GmHandle));
    {
        GmLock<GmHandle> a(block);
        for (int i = 0; i < n; ++i) {
            // Tops repeat every 14 objects, from 0 to 650, while the lefts jump about: 0, 919,
            // 838. With a tolerance of 60, tops 0 and 50 match and so do 50 and 100, but 0 and 100
            // do not.
            int32_t left = (i * 7919) % 1000, top = (i * 50) % 700;
            a.get()[i] = rectAt(left, top, left + 10, top + 10);
        }
    }
    EXPECT_EQ(obSortArray(block, n), 1);
    // A result of 0 means nothing was sorted, here because a single element has no order to
    // settle.
    EXPECT_EQ(obSortArray(block, 1), 0);
    EXPECT_EQ(obSortArray(block, n + 1), 0);   // more than the block holds
    GmLock<GmHandle> a(block);
    // The sorted order itself cannot be checked, since none is consistent. What must hold is that
    // no handle was lost or doubled, so a copy is sorted by handle value and searched for
    // duplicates.
    std::vector<GmHandle> seen(a.get(), a.get() + n);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());   // a permutation
    for (int i = 0; i < n; ++i) gmFree(a.get()[i]);
    obSetSortTolerance(0, true);
}

TEST(ObGeo, SortedArrayAndListInPlace)
{
    obSetSortTolerance(0, true);
    GmHandle a = rectAt(500, 100, 600, 200), b = rectAt(0, 150, 100, 250), c = rectAt(0, 400, 50, 450);
    // Linked out of order on purpose. Objects a and b share a line, so b at left 0 precedes a at
    // 500, and c follows from its lower line; in the lefts 0, 500, 0 the first zero is b and the
    // last is c.
    GmHandle head = linkList({c, a, b});
    int16_t n = 0;
    // The list has to survive this call, because the same head is sorted in place below. The
    // caller owns the returned block and frees it apart from the objects.
    GmHandle block = obListToSortedArray(head, &n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(lefts(block, 3), (std::vector<int32_t>{0, 500, 0}));
    gmFree(block);
    // The head is passed by address because the first object changes, here from c to b. Both outer
    // links must end in null afterwards.
    EXPECT_EQ(obSortListInPlace(&head), 1);
    EXPECT_EQ(listOf(head), (std::vector<GmHandle>{b, a, c}));
    EXPECT_EQ(obGetPrev(b), nullptr);
    EXPECT_EQ(obGetNext(c), nullptr);
    GmHandle single = b;
    obUnlink(a);
    obUnlink(c);
    EXPECT_EQ(obSortListInPlace(&single), 0);
    // Object a wins by its top of 100 against 400, although c lies further left.
    EXPECT_EQ(obUpperLeftOf(a, c), a);
    EXPECT_EQ(obUpperLeftOf(b, b), b);
    gmFree(a);
    gmFree(b);
    gmFree(c);
}

TEST(ObGeo, OffsetOfAMemberMovesFollowingSiblingsAloneDoesNot)
{
    GmHandle m1 = rectAt(0, 0, 100, 100), m2 = rectAt(200, 0, 300, 100), m3 = rectAt(400, 0, 500, 100);
    GmHandle g = obMakeGroup(kObtGroup, m1, m2, m3, nullptr);
    GmHandle att = rectAt(0, 500, 100, 600);
    obSetAttached(m2, att);
    // The move carries m3, the sibling after m2, from centre x 450 to 460 and the object attached
    // to m2 from centre y 550 to 570. The earlier sibling m1 stays at 50.
    obOffset(m2, 10, 20);
    PagePoint c;
    obGetCenter(m2, &c);
    EXPECT_EQ(c.x, 260);
    obGetCenter(m3, &c);
    EXPECT_EQ(c.x, 460);
    obGetCenter(att, &c);
    EXPECT_EQ(c.y, 570);
    obGetCenter(m1, &c);
    EXPECT_EQ(c.x, 50);

    obOffsetAlone(m2, 100, 0);
    obGetCenter(m2, &c);
    EXPECT_EQ(c.x, 360);
    obGetCenter(m3, &c);
    EXPECT_EQ(c.x, 460);
    // The sibling that stayed behind must still be linked after m2 once the single move is done.
    EXPECT_EQ(obGetNextSibling(m2), m3);

    // Moving the group moves every member; (0, 0) changes nothing.
    obOffset(g, 0, 0);
    obOffset(g, -5, 0);
    obGetCenter(m1, &c);
    EXPECT_EQ(c.x, 45);
    obGetCenter(m3, &c);
    EXPECT_EQ(c.x, 455);
    obFreeTree(g);
}

TEST(ObGeo, MovesByCorner)
{
    GmHandle h = rectAt(0, 0, 100, 50);
    PageRect r;
    // Each move starts from where the last one left the 100 by 50 box: the named corner lands on
    // the point and the size stays, so this one gives (900, 950) to (1000, 1000).
    obMoveBottomRightTo(h, PagePoint{1000, 1000});
    obGetRect(h, &r);
    EXPECT_EQ(r.right, 1000);
    EXPECT_EQ(r.bottom, 1000);
    obMoveTopRightTo(h, PagePoint{500, 0});
    obGetRect(h, &r);
    EXPECT_EQ(r.right, 500);
    EXPECT_EQ(r.top, 0);
    obMoveBottomLeftTo(h, PagePoint{0, 300});
    obGetRect(h, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 300);
    // Right and bottom are zero because the position comes from the target's left and top.
    PageRect target = {70, 80, 0, 0};
    obMoveTo(h, &target);
    obGetRect(h, &r);
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 80);
    gmFree(h);
}

TEST(ObGeo, RecalcTreeUpdatesMembersBeforeTheGroup)
{
    GmHandle m1 = rectAt(0, 0, 100, 100), m2 = rectAt(200, 300, 300, 400);
    GmHandle g = obMakeGroup(kObtGroup, m1, m2, nullptr);
    PageRect r;
    obRecalcRectTree(&r, g);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 400);
    EXPECT_EQ(r.right, 300);
    PageRect bounds;
    GmHandle head = linkList({rectAt(-50, 10, 0, 20), rectAt(10, 10, 20, 900)});
    EXPECT_EQ(obListBounds(head, &bounds), 1);
    EXPECT_EQ(bounds.left, -50);
    EXPECT_EQ(bounds.bottom, 900);
    // An empty list returns 0 and leaves the caller's rectangle as it was, unlike the repaint
    // rectangle, which is cleared for a null object.
    PageRect untouched = {1, 2, 3, 4};
    EXPECT_EQ(obListBounds(nullptr, &untouched), 0);
    EXPECT_EQ(untouched.left, 1);
    obFreeList(head);
    obFreeTree(g);
}

TEST(ObGeo, ScaleFieldsShrinkTheLocalRectangle)
{
    GmHandle h = rectAt(-100, -50, 100, 50);
    obSetAttr(h, kAttrXScale, "\xFF\x7F\x00\x00");   // 0x7FFF: about one half
    PageRect local;
    {
        GmLock<ObjRec> r(h);
        obGetLocalRect(r.get(), &local);
        obApplyScaleRect(r.get(), &local);
    }
    // The factor is slightly less than one half, so 100 scales to just under 50 and is cut towards
    // zero to 49 on both sides. Top stays at -50 because the vertical scale was not set.
    EXPECT_EQ(local.left, -49);
    EXPECT_EQ(local.right, 49);
    EXPECT_EQ(local.top, -50);
    gmFree(h);
}
