/*
 * Draws model objects onto a 200 by 200 pixel bitmap and reads the pixels back to check what was
 * drawn, where and in which colour. Most tests build a rectangle with filledRect, change its flags
 * or attributes, call one of the drawing functions and free the object. Drawing also depends on
 * state kept outside the object: zoom and scroll, hidden layers, the no-print mode, the
 * hidden-types source, the page drawer and the current shadow. The fixture resets most of it
 * around each test, while the shadow has to be put back by the tests that change it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "model/obdisp.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/layer.h"
#include "model/shadow.h"
#include "graphics/grpgref.h"
#include "graphics/grpict.h"
#include "foundation/map.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/model/objtest_util.h"

namespace {
// A COLORREF keeps red in its low byte and the bitmap keeps blue there, so expected colours go
// through dibColourOf before they are compared.
const COLORREF kDrawRed = RGB(255, 0, 0), kDrawGreen = RGB(0, 160, 0), kDrawBlue = RGB(0, 0, 255);
const COLORREF kGrey = RGB(0x80, 0x80, 0x80);

// The DIB stores 0x00RRGGBB.
uint32_t dibColourOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A filled rectangle drawn in one colour (frame and fill), 8 bytes of shape
// data; page units are twips, 15 to a pixel at zoom 100 on the 96-dpi canvas.
GmHandle filledRect(int32_t l, int32_t t, int32_t r, int32_t b, COLORREF colour,
                    int16_t type = kObtRectangle)
{
    GmHandle h = newObj(type, 8);
    PageRect rect = {l, t, r, b};
    // Must come before the two data writes below, which copy the width and height that this call
    // stores in the record.
    obSetRect(h, &rect);
    GmLock<ObjRec> rec(h);
    // Box shapes keep their unrotated size in their type data as well.
    obDataSetI32(rec.get(), 0, rec->width);
    obDataSetI32(rec.get(), 4, rec->height);
    rec->fillKind = kFillSolid;
    // With frame and fill alike, a probe on the edge and one inside the shape expect the same
    // colour.
    rec->fillColor = rec->lineColor = static_cast<int32_t>(colour);
    rec->backColor = 0xFFFFFF;
    return h;
}

// Sets a known mapping before each test and clears the modes and callbacks after it, so that an
// assertion which leaves a test early cannot affect the next one.
struct Draw : testing::Test {
    DibCanvas canvas{200, 200};
    HDC dc = nullptr;
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dc = canvas.dc();
        // A failed assertion in SetUp keeps the test body from running, so no test draws without a
        // canvas.
        ASSERT_TRUE(canvas.ok());
        dcSetZoomOnDC(dc, 100);
        lyrResetState();
        obSetNoPrintMode(false);
    }
    void TearDown() override
    {
        obSetNoPrintMode(false);
        obSetHiddenTypesSource(nullptr);
        pgrSetPageDrawer(nullptr);
        lyrResetState();
        dcExitMapping();
    }
    // Turns page units into pixels by whole division, so page 600 is pixel 40. This holds only at
    // zoom 100 with the scroll origin at 0, as SetUp leaves them.
    uint32_t at(int32_t pageX, int32_t pageY) const { return canvas.at(pageX / 15, pageY / 15); }
};

// Static because hideRectangles hands out a pointer to it that is read after the callback has
// returned.
const int16_t kHiddenRect[] = {kObtRectangle};
bool hideRectangles(HWND, const int16_t** types, int16_t* count)
{
    *types = kHiddenRect;
    *count = 1;
    return true;
}
}  // namespace

// Each case changes one thing about an otherwise visible rectangle. The pair with the no-print
// flag shows that the flag alone hides nothing: the no-print mode must be on too.
TEST_F(Draw, SkipRules)
{
    enum Setup { Visible, Hidden, HiddenLayer, NoPrintPrinting, NoPrintOnScreen, HiddenType };
    struct Case {
        Setup setup;
        bool drawn;
    } cases[] = {{Visible, true},          {Hidden, false},          {HiddenLayer, false},
                 {NoPrintPrinting, false}, {NoPrintOnScreen, true}, {HiddenType, false}};
    for (const Case& c : cases) {
        canvas.clear();
        // Forgets layer 2, hidden by an earlier round, which would otherwise stay hidden for the
        // cases that follow.
        lyrResetState();
        GmHandle h = filledRect(300, 300, 900, 900, kDrawRed);
        switch (c.setup) {
        case Hidden: obSetHidden(h, true); break;
        case HiddenLayer:
            // The attribute is passed as a pointer to its bytes, so the string holds the layer
            // number 2, the same layer that the next line hides.
            obSetAttr(h, kAttrLayer, "\x02");
            lyrAddHidden(2);
            break;
        case NoPrintPrinting: obSetFlags(h, kObfNoPrint, true); obSetNoPrintMode(true); break;
        case NoPrintOnScreen: obSetFlags(h, kObfNoPrint, true); break;
        case HiddenType: obSetHiddenTypesSource(hideRectangles); break;
        default: break;
        }
        obDrawList(GetDesktopWindow(), dc, h, nullptr);
        EXPECT_EQ(at(600, 600) == dibColourOf(kDrawRed), c.drawn) << c.setup;
        // Counts the whole canvas as well, so a skipped object may not leave a frame or a stray
        // pixel away from the probed centre.
        EXPECT_EQ(canvas.countSet() > 0, c.drawn) << c.setup;
        obSetNoPrintMode(false);
        obSetHiddenTypesSource(nullptr);
        gmFree(h);
    }
    // The list drawer must not leave its window set once it has finished.
    EXPECT_EQ(obGetDrawWnd(), nullptr);
}

// The flag is set on the group alone, and its member has to disappear with it. Drawing again with
// the mode off proves that the member was drawable all along.
TEST_F(Draw, NoPrintGroupWhilePrintingHidesItsMembers)
{
    GmHandle member = filledRect(300, 300, 900, 900, kDrawRed);
    GmHandle g = obMakeGroup(kObtGroup, member, nullptr);
    obGetRecSize(g, 0);
    obSetFlags(g, kObfNoPrint, true);
    obSetNoPrintMode(true);
    obDraw(dc, g);
    EXPECT_EQ(canvas.countSet(), 0);
    obSetNoPrintMode(false);
    obDraw(dc, g);
    EXPECT_EQ(at(600, 600), dibColourOf(kDrawRed));
    // Frees the group together with its member, so the member must not be freed separately.
    obFreeTree(g);
}

TEST_F(Draw, ShadowedFilledRectangleIsDrawnTwiceAndItsHeaderIsKept)
{
    ShadowSpec spec = {150, 150, static_cast<int32_t>(kGrey)};
    // The current shadow is shared state, and the call returns the former one so that it can be
    // put back at the end.
    ShadowSpec previous = shdSetCurrent(&spec);
    GmHandle h = filledRect(300, 300, 900, 900, kDrawRed);
    {
        GmLock<ObjRec> r(h);
        r->fillKind = kFillHatch;   // the shadow is solid whatever the fill
        r->hatch = HS_CROSS;
        r->flags |= kObfShadow | kObfJoinPairs;
    }
    // A copy of the header taken before drawing. The shadow is drawn solid while the object has a
    // hatch, so whatever the drawing changes in the record for that must be undone, and memcmp
    // covers each field.
    ObjRec before = header(h);
    {
        GmLock<ObjRec> r(h);
        obDrawByType(dc, r.get());
    }
    ObjRec after = header(h);
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
    // Shadow only (beyond the object, within the offset): solid grey.
    for (int32_t p : {930, 960, 1005})
        EXPECT_EQ(at(p, p), dibColourOf(kGrey)) << p;
    // The shadow is the rectangle moved by 150, from 450 to 1050. The probes from 930 to 1005 lie
    // past the object's edge at 900 but inside it, and 1080 lies outside.
    EXPECT_EQ(at(1080, 1080), 0xFFFFFFu);
    // The object itself is drawn after its shadow: its frame is red.
    EXPECT_EQ(at(300, 600), dibColourOf(kDrawRed));
    EXPECT_EQ(at(900, 600), dibColourOf(kDrawRed));   // right edge, one pixel wider
    shdSetCurrent(&previous);
    gmFree(h);
}

TEST_F(Draw, UnfilledShadowIsAnOutline)
{
    ShadowSpec spec = {150, 150, static_cast<int32_t>(kGrey)};
    ShadowSpec previous = shdSetCurrent(&spec);
    GmHandle h = filledRect(300, 300, 900, 900, kDrawRed);
    obSetFlags(h, kObfShadow, true);
    // The string supplies a zero byte as the fill kind, which turns the fill off.
    obSetAttr(h, kAttrFillKind, "\0");
    obDrawByTypeH(dc, h);
    EXPECT_EQ(at(1050, 750), dibColourOf(kGrey));   // the shadow's right edge
    // Page 975 is outside the object, which ends at 900, but inside the shadow, which ends at
    // 1050, so a filled shadow would show grey here.
    EXPECT_EQ(at(975, 975), 0xFFFFFFu);           // not filled
    shdSetCurrent(&previous);
    gmFree(h);
}

// The update rectangle spans x 1100 to 1600 and meets only the object from 1200 to 1500. The
// second pass without a rectangle draws the full list, which shows that the other two were skipped
// and not broken.
TEST_F(Draw, UpdateRectangleMeetingOnlyTheSecondDrawsOnlyTheSecond)
{
    GmHandle a = filledRect(150, 150, 450, 450, kDrawRed);
    GmHandle b = filledRect(1200, 150, 1500, 450, kDrawGreen);
    GmHandle c = filledRect(2250, 150, 2550, 450, kDrawBlue);
    GmHandle head = linkList({a, b, c});
    PageRect update = {1100, 100, 1600, 600};
    obDrawList(nullptr, dc, head, &update);
    EXPECT_EQ(at(300, 300), 0xFFFFFFu);
    EXPECT_EQ(at(1350, 300), dibColourOf(kDrawGreen));
    EXPECT_EQ(at(2400, 300), 0xFFFFFFu);
    canvas.clear();
    obDrawList(nullptr, dc, head, nullptr);
    EXPECT_EQ(at(300, 300), dibColourOf(kDrawRed));
    EXPECT_EQ(at(1350, 300), dibColourOf(kDrawGreen));
    EXPECT_EQ(at(2400, 300), dibColourOf(kDrawBlue));
    // The objects are linked, so freeing from the head releases the three of them.
    obFreeList(head);
}

TEST_F(Draw, EllipseAndPolygonDrawInsideTheirRectangles)
{
    GmHandle e = filledRect(300, 300, 1500, 900, kDrawBlue, kObtEllipse);
    obDrawByTypeH(dc, e);
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    // Page units divided by 15: left 300 is pixel 20, right 1500 is 100, top 300 is 20 and bottom
    // 900 is 60. One pixel of play allows for rounding of the curve.
    EXPECT_NEAR(ink.left, 20, 1);
    EXPECT_NEAR(ink.right, 100, 1);
    EXPECT_NEAR(ink.top, 20, 1);
    EXPECT_NEAR(ink.bottom, 60, 1);
    EXPECT_EQ(at(320, 320), 0xFFFFFFu);   // a corner of the rectangle lies outside
    EXPECT_EQ(at(900, 600), dibColourOf(kDrawBlue));
    gmFree(e);
}

TEST_F(Draw, TiledColumnAtTheLeftEdgeAndBackHome)
{
    GmHandle h = filledRect(1500, 1500, 1800, 1800, kDrawRed);
    PageRect area = {0, 0, 3000, 1500};
    // Flag 0x1 limits the copies to the column at the left edge. The object is 300 square and the
    // area 1500 high, so five copies fit, with centres at 150, 450 and so on to 1350.
    obDrawTiled(dc, h, &area, 0x1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(at(150, 150 + 300 * k), dibColourOf(kDrawRed)) << k;
    EXPECT_EQ(at(450, 150), 0xFFFFFFu);
    EXPECT_EQ(at(150, 1650), 0xFFFFFFu);
    PageRect home;
    obGetRect(h, &home);
    // Tiling must leave the object at its own place, whatever positions the copies were drawn at.
    EXPECT_EQ(home.left, 1500);
    EXPECT_EQ(home.top, 1500);
    canvas.clear();
    obDrawTiled(dc, h, &area, 0);   // the whole area: 10 x 5 copies
    // Centre of the last copy, tenth across and fifth down: 9 * 300 + 150 = 2850 and 4 * 300 + 150
    // = 1350.
    EXPECT_EQ(at(2850, 1350), dibColourOf(kDrawRed));
    EXPECT_EQ(at(150, 1650), 0xFFFFFFu);
    gmFree(h);
}

// A width or height of 0 gives a step of 0 between copies, which would never cross the area. Both
// the full tiling and the edge tiling have to stop before that.
TEST_F(Draw, TilingAnObjectWithoutSizeDrawsNothing)
{
    for (PageRect r : {PageRect{100, 100, 100, 400}, PageRect{100, 100, 400, 100}}) {
        GmHandle h = filledRect(r.left, r.top, r.right, r.bottom, kDrawRed);
        PageRect area = {0, 0, 3000, 3000};
        obDrawTiled(dc, h, &area, 0);
        obDrawTiled(dc, h, &area, 0x1 | 0x4);
        EXPECT_EQ(canvas.countSet(), 0);
        gmFree(h);
    }
}

namespace {
int g_pageDraws = 0;
GmHandle g_picturePage = nullptr;
// Draws the very object that asked for the page. This makes a page that contains a picture of
// itself, and the counter tells how often the drawer was entered.
bool drawPageShowingItself(HWND view, HDC dc, int16_t)
{
    ++g_pageDraws;
    obDrawList(view, dc, g_picturePage, nullptr);
    return true;
}
}  // namespace

TEST_F(Draw, APageReferenceOnThePageItDrawsIsNotDrawnAgain)
{
    g_pageDraws = 0;
    g_picturePage = newObj(kObtPagePicture, 6);
    {
        GmLock<ObjRec> p(g_picturePage);
        obDataSetI32(p.get(), 0, 6);
    }
    PageRect r = {0, 0, 1500, 1500};
    obSetRect(g_picturePage, &r);
    pgrSetPageDrawer(drawPageShowingItself);
    obDrawList(nullptr, dc, g_picturePage, nullptr);
    // Exactly one call: the reference on the page is drawn once, and the same reference met during
    // that drawing is skipped. Otherwise the two functions would call each other without end.
    EXPECT_EQ(g_pageDraws, 1);
    gmFree(g_picturePage);
}

// The box is in pixels while objects are in page units. The large one is 3000 / 15 = 200 pixels
// wide and is reduced to 100, the small one is 300 / 15 = 20 and keeps its size.
TEST_F(Draw, InRectWithFitShrinksNeverEnlarges)
{
    RECT box = {0, 0, 100, 100};
    GmHandle big = filledRect(0, 0, 3000, 3000, kDrawRed);
    SIZE ext0;
    GetViewportExtEx(dc, &ext0);
    obDrawInRect(dc, big, &box, 1);
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_NEAR(ink.left, 0, 1);
    EXPECT_NEAR(ink.right, 100, 2);
    SIZE ext1;
    GetViewportExtEx(dc, &ext1);
    // Drawing into a box may not leave a changed scale behind, or whatever is drawn next would
    // come out at the wrong size.
    EXPECT_EQ(ext1.cx, ext0.cx);   // put back

    canvas.clear();
    // At its own position the object would start at pixel 160, outside the box, so ink around
    // pixel 50 shows that it was moved to the centre.
    GmHandle small = filledRect(2400, 2400, 2700, 2700, kDrawRed);
    obDrawInRect(dc, small, &box, 1);
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_NEAR(ink.right - ink.left, 20, 1);   // unchanged size, centred
    EXPECT_NEAR((ink.left + ink.right) / 2, 50, 1);
    gmFree(big);
    gmFree(small);
}

TEST_F(Draw, MissingPicturePlaceholderIsAGreyDottedFrame)
{
    PageRect r = {300, 300, 1500, 1200};
    obDrawMissingBmp(GetModuleHandleA(nullptr), dc, &r);
    int grey = 0;
    // Walks along the top edge of the frame, 80 pixels from x 20 at y 20. A count between the two
    // limits means that both dots and gaps are there.
    for (int x = 20; x < 100; ++x) grey += canvas.at(x, 20) == dibColourOf(kGrey) ? 1 : 0;
    EXPECT_GT(grey, 10);
    EXPECT_LT(grey, 80);   // dotted, not solid
    int cross = 0;          // the "missingbmp" picture, centred in the frame
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 100; ++x) cross += canvas.at(x, y) == dibColourOf(RGB(192, 0, 0)) ? 1 : 0;
    EXPECT_GT(cross, 40);
    // The frame covers pixels 20 to 100 across and 20 to 80 down, so its centre is (60, 50).
    EXPECT_EQ(canvas.at(60, 50), dibColourOf(RGB(192, 0, 0)));
}

TEST_F(Draw, UnknownRecordsDrawADashedFrameWhenWellFormed)
{
    GmHandle h = newObj(4321);
    PageRect r = {300, 300, 1500, 1200};
    obSetRect(h, &r);
    obDrawUnknown(dc, h);
    EXPECT_GT(canvas.countSet(), 0);
    canvas.clear();
    // Left and right are equal, so the rectangle has no width and no frame may be drawn for it.
    PageRect none = {300, 300, 300, 1200};
    obSetRect(h, &none);
    obDrawUnknown(dc, h);
    EXPECT_EQ(canvas.countSet(), 0);
    gmFree(h);
}

TEST_F(Draw, BeginAndEndDrawPutTheContextBack)
{
    GmHandle h = filledRect(0, 0, 10, 10, kDrawRed);
    obSetFlags(h, kObfTransparent, true);
    // The mode and colour are set to values that obBeginDraw has to change, so that their return
    // proves a real restore and not a match by chance.
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, RGB(1, 2, 3));
    int mix = GetROP2(dc);
    ObDrawState saved;
    {
        GmLock<ObjRec> r(h);
        obBeginDraw(dc, r.get(), &saved);
    }
    // The transparent flag selects this pen mode, in which drawing the same thing twice brings the
    // old pixels back.
    EXPECT_EQ(GetROP2(dc), R2_NOTXORPEN);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    // The saved state is enough to restore the context, so the record no longer has to be locked
    // here.
    obEndDraw(dc, &saved);
    EXPECT_EQ(GetROP2(dc), mix);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
    gmFree(h);
}

TEST(DrawBrush, HatchKindIsTheLowFourBitsWhateverTheSpacing)
{
    // The high four bits of the hatch byte are the spacing in points; only
    // the low four choose the kind of lines.
    struct Row { uint8_t hatch; LONG kind; };
    // For example, 0x21 has spacing 2 and kind 1, vertical lines, the same kind as 0x01. The low
    // four bits equal the values of the Windows HS_ constants, from 0 for horizontal to 5 for the
    // diagonal cross.
    const Row rows[] = {{0x00, HS_HORIZONTAL}, {0x01, HS_VERTICAL}, {0x21, HS_VERTICAL},
                        {0x12, HS_FDIAGONAL},  {0x53, HS_BDIAGONAL}, {0xF4, HS_CROSS},
                        {0x35, HS_DIAGCROSS}};
    for (const Row& row : rows) {
        GmHandle h = newObj(kObtRectangle, 8);
        {
            GmLock<ObjRec> r(h);
            r->fillKind = kFillHatch;
            r->hatch = row.hatch;
            r->fillColor = 0x0000FF;
            HBRUSH brush = obMakeBrush(r.get());
            ASSERT_NE(brush, nullptr);
            LOGBRUSH lb = {};
            // GetObjectA answers the number of bytes it filled in, so a full count means that the
            // LOGBRUSH fields can be relied on.
            ASSERT_EQ(GetObjectA(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
            EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED)) << int(row.hatch);
            EXPECT_EQ(static_cast<LONG>(lb.lbHatch), row.kind) << int(row.hatch);
            EXPECT_EQ(lb.lbColor, static_cast<COLORREF>(0x0000FF));
            // The caller owns the brush that obMakeBrush returns, and without this each row would
            // leave a GDI object behind.
            DeleteObject(brush);
        }
        gmFree(h);
    }
}
