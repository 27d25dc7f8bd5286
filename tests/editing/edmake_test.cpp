// The new-object factory on a real page view: each kind group's record,
// the page's defaults, the automatic names and the refusals.
#include "tests/editing/edtest_util.h"
#include <cmath>
#include "editing/edmake.h"
#include "editing/kinddata.h"
#include "editing/toolshape.h"
#include "formlogic/btnobj.h"
#include "formlogic/calobj.h"
#include "formlogic/ctlobj.h"
#include "formlogic/fldrec.h"
#include "graphics/bmpmake.h"
#include "graphics/grlnend.h"
#include "graphics/grshape.h"
#include "model/layer.h"
#include "model/obfill.h"
#include "model/obmake.h"
#include "model/objtree.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tests/support/dlgdriver.h"
#include "workspace/wsnames.h"

namespace {
// Gives the tests in this group the same starting point: a page view whose defaults add neither a
// fill record nor line ends, so the expected record sizes are the bare ones. A test that wants
// more sets the page property itself before it calls the factory.
struct Factory : ActiveView {
    void SetUp() override
    {
        // The base fixture goes first, because the property writes that follow need the page view
        // it supplies.
        ActiveView::SetUp();
        // Plain pages: no fill, no line ends, unless a test sets them.
        setProp<uint8_t>(kPgaFillKind, 0);
        // The type argument fixes the width of the value handed over. A bare 0 would be deduced as
        // int instead of the 16-bit value used here.
        setProp<int16_t>(kPgaLineEndStyleStart, 0);
        setProp<int16_t>(kPgaLineEndStyleEnd, 0);
    }
    void TearDown() override
    {
        *edGetToolShapeParams() = ToolShapeParams{};
        // The tool parameters are fetched without naming a view, so they are not tied to the one
        // being closed. Resetting them beforehand keeps a corner ratio set by one test from
        // reaching the next.
        ActiveView::TearDown();
    }
    // Runs the factory on a two-point drag with no record supplied, so the result is a new handle
    // that the test must free or append to the page. The points go in as drawn: a may lie to the
    // right of b or below it.
    GmHandle make(int16_t kind, PagePoint a, PagePoint b)
    {
        const PagePoint pts[2] = {a, b};
        return edMakeObj(nullptr, kind, pts, 2);
    }
    // Returns a copy of the page's current text format, against which the tests compare the fonts
    // stored in new objects.
    TxFormat textFormat()
    {
        TxFormat f = {};
        wsGetPageProp(view, kPgaTextFormat, &f);
        return f;
    }
};

// Copies the start of the object's type-specific data into a T, which must be a plain struct
// because the bytes are copied raw.
template <class T>
T dataAs(GmHandle h)
{
    T v = {};
    std::vector<unsigned char> d = typeData(h);
    // Data shorter than T is not copied at all. The result then stays zeroed, so checks for
    // non-zero values fail instead of reading past the end.
    if (d.size() >= sizeof v) memcpy(&v, d.data(), sizeof v);
    return v;
}

// A 4 x 2 picture, 24 bits a pixel, as a packed DIB block.
GmHandle smallDib()
{
    // 4 pixels of 3 bytes make 12, already a multiple of four, so the DIB rows need no padding.
    const int32_t row = 12;
    // 40 header bytes and 2 rows of 12 give 64 in all. The caller owns the block and frees it.
    GmHandle dib = gmReAlloc(nullptr, 40 + row * 2);
    GmLock<unsigned char> p(dib);
    BITMAPINFOHEADER bi = {};
    bi.biSize = 40;
    bi.biWidth = 4;
    bi.biHeight = 2;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    bi.biSizeImage = row * 2;
    memcpy(p.get(), &bi, 40);
    // Gives every pixel byte its own value, from 0 up to 23 * 7 = 161, so lost or shifted bytes
    // show when records are compared.
    for (int i = 0; i < row * 2; ++i) p.get()[40 + i] = static_cast<unsigned char>(i * 7);
    return dib;
}
}  // namespace

// With only two points these kinds are stored as a plain line. Points are kept relative to the
// centre of the rectangle: (1000, 2000) to (3000, 2500) has its centre at (2000, 2250), which
// gives (-1000, -250) and (1000, 250). The size is 86 for the header, 2 for the count and 8 for
// each point.
TEST_F(Factory, TwoPointPolylinesPolygonsAndPolyHVBecomeLines)
{
    for (int16_t kind : {kObtPolyline, kObtPolygon, kObtPolyHV}) {
        GmHandle h = make(kind, {1000, 2000}, {3000, 2500});
        ASSERT_NE(h, nullptr) << kind;
        EXPECT_EQ(obGetType(h), kObtLine) << kind;
        EXPECT_EQ(storedPoints(h), (std::vector<PagePoint>{{-1000, -250}, {1000, 250}})) << kind;
        EXPECT_EQ(obGetRecSize(h, 0), 86 + 2 + 16) << kind;
        EXPECT_EQ(rectOf(h), (PageRect{1000, 2000, 3000, 2500})) << kind;
        gmFree(h);
    }
    // A third point is enough for the polygon to keep its own kind, with 3 * 8 = 24 bytes of
    // points.
    const PagePoint three[3] = {{0, 0}, {600, 0}, {300, 400}};
    GmHandle poly = edMakeObj(nullptr, kObtPolygon, three, 3);
    EXPECT_EQ(obGetType(poly), kObtPolygon);
    EXPECT_EQ(obGetRecSize(poly, 0), 86 + 2 + 24);
    gmFree(poly);
}

// The first point fixes the line's position and the second gives only its extent. A horizontal
// drag from (3000, 1000) to (1000, 1200) stays at y = 1000, drops the 200 of drift and is stored
// from left to right although it was drawn the other way.
TEST_F(Factory, HorizontalAndVerticalLinesRunLeftToRightAndDownwards)
{
    struct Case {
        int16_t kind;
        PagePoint a, b;
        PageRect rect;
        std::vector<PagePoint> pts;
    } cases[] = {
        {kObtHLine, {3000, 1000}, {1000, 1200}, {1000, 1000, 3000, 1000}, {{-1000, 0}, {1000, 0}}},
        {kObtHLine, {1000, 1000}, {3000, 900}, {1000, 1000, 3000, 1000}, {{-1000, 0}, {1000, 0}}},
        {kObtVLine, {1000, 3000}, {1200, 1000}, {1000, 1000, 1000, 3000}, {{0, -1000}, {0, 1000}}},
        {kObtVLine, {500, 500}, {400, 1500}, {500, 500, 500, 1500}, {{0, -500}, {0, 500}}},
    };
    for (const Case& c : cases) {
        GmHandle h = make(c.kind, c.a, c.b);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(obGetType(h), c.kind);
        EXPECT_EQ(rectOf(h), c.rect) << c.a << " " << c.b;
        EXPECT_EQ(storedPoints(h), c.pts) << c.a << " " << c.b;
        gmFree(h);
    }
}

// The first corner stays put and the far one moves in along the longer side. In the second case
// the drag is 200 to the right and 1000 up, so the side is 200 and the top becomes 5000 - 200 =
// 4800. A drag without width still makes an object, of size zero.
TEST_F(Factory, SquaresAndCirclesTakeTheShorterSideInTheDragsDirection)
{
    struct Case {
        int16_t kind;
        PagePoint a, b;
        PageRect rect;
    } cases[] = {
        // 300 x 100 to the lower left: sides of 100, far corner (x0 - 100, y0 + 100).
        {kObtSquare, {5000, 5000}, {4700, 5100}, {4900, 5000, 5000, 5100}},
        {kObtCircle, {5000, 5000}, {5200, 4000}, {5000, 4800, 5200, 5000}},
        {kObtSquare, {5000, 5000}, {5000, 5300}, {5000, 5000, 5000, 5000}},
    };
    for (const Case& c : cases) {
        GmHandle h = make(c.kind, c.a, c.b);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(rectOf(h), c.rect) << c.a << " " << c.b;
        BoxData box = dataAs<BoxData>(h);
        EXPECT_EQ(box.width, c.rect.right - c.rect.left);
        EXPECT_EQ(box.height, c.rect.bottom - c.rect.top);
        EXPECT_EQ(obGetRecSize(h, 0), 86 + 8);
        gmFree(h);
    }
}

// Checks the geometry alone, without a page view. The rectangle is passed unsorted, with its first
// corner in left and top, and the sign of each side survives: from (0, 0) towards (-40, -90) the
// shorter side is 40, so the corner is (-40, -40).
TEST(SquareRect, FarCornerOfTheSquare)
{
    struct Case {
        PageRect rect;
        PagePoint farPt, out;
    } cases[] = {
        {{5000, 5000, 4700, 5100}, {4700, 5100}, {4900, 5100}},
        {{0, 0, 100, 300}, {100, 300}, {100, 100}},
        {{0, 0, -40, -90}, {-40, -90}, {-40, -40}},
        {{10, 20, 10, 500}, {10, 500}, {10, 20}},   // no width: the first corner
        {{10, 20, 800, 20}, {800, 20}, {10, 20}},   // no height
        {{7, 7, 7, 7}, {7, 7}, {7, 7}},
    };
    for (const Case& c : cases) {
        // No case expects (-1, -1), so a call that leaves the output unwritten fails.
        PagePoint out = {-1, -1};
        edSquareRect(&c.rect, c.farPt, &out);
        EXPECT_EQ(out, c.out) << c.rect;
    }
}

// Colours, line width and line style are copied from the page's header record, while type, layer,
// length and rectangle belong to the new object. Each page value set here is different, so two
// swapped fields would be noticed.
TEST_F(Factory, TheHeaderComesFromThePageAndTheCurrentLayer)
{
    ObjRec page = pageHeader();
    page.lineColor = 0x123456;
    page.fillColor = 0x00FF00;
    page.backColor = 0x0000FF;
    page.lineWidth = 45;
    page.lineStyle = 0x0300;
    setProp(kPgaHeader, page);
    lyrSetCurrent(3);
    GmHandle h = make(kObtRectangle, {1000, 1000}, {3000, 2000});
    // Layer 1 is made current again before the first ASSERT, since a failing ASSERT leaves the
    // test at once and would skip a later reset.
    lyrSetCurrent(1);
    ASSERT_NE(h, nullptr);
    ObjRec r = header(h);
    EXPECT_EQ(r.type, kObtRectangle);
    EXPECT_EQ(r.layer, 3);
    EXPECT_EQ(r.nameLen, 0);
    EXPECT_EQ(r.lineColor, 0x123456);
    EXPECT_EQ(r.fillColor, 0x00FF00);
    EXPECT_EQ(r.backColor, 0x0000FF);
    EXPECT_EQ(r.lineWidth, 45);
    EXPECT_EQ(r.lineStyle, 0x0300);
    EXPECT_EQ(r.xScale, 0xFFFF);
    EXPECT_EQ(r.yScale, 0xFFFF);
    EXPECT_EQ(r.fillKind, 0);
    EXPECT_EQ(r.flags & kObfPageNoBase, 0u);
    // A fresh record is in no list and owns no further blocks; linking it to a page is a separate
    // step.
    EXPECT_EQ(r.next, nullptr);
    EXPECT_EQ(r.prev, nullptr);
    EXPECT_EQ(r.extra, nullptr);
    EXPECT_EQ(r.attached, nullptr);
    EXPECT_EQ(r.length, 86 + 8);
    EXPECT_EQ(rectOf(h), (PageRect{1000, 1000, 3000, 2000}));
    EXPECT_EQ(dataAs<BoxData>(h).width, 2000);
    EXPECT_EQ(dataAs<BoxData>(h).height, 1000);
    gmFree(h);
}

// Initialising a header works in place on an existing record. Type, colour, layer and fill kind
// are replaced, but the length must stay at 86 + 8, because it describes the data that still
// follows the header.
TEST_F(Factory, HeadersAloneKeepTheRecordsLengthAndName)
{
    ObjRec page = pageHeader();
    page.lineColor = 0x0A0B0C;
    setProp(kPgaHeader, page);
    GmHandle h = newObj(kObtEllipse, 8);
    {
        GmLock<ObjRec> r(h);
        // Fill kind and layer get values that the page would not supply, so the checks below prove
        // that both were overwritten.
        r->fillKind = kFillSolid;
        r->layer = 9;
    }
    edInitObjHdrActive(h, kObtRectangle);
    ObjRec r = header(h);
    EXPECT_EQ(r.type, kObtRectangle);
    EXPECT_EQ(r.length, 86 + 8);
    EXPECT_EQ(r.lineColor, 0x0A0B0C);
    EXPECT_EQ(r.layer, 1);
    EXPECT_EQ(r.fillKind, 0);
    // Without a page view, the built-in header.
    edInitObjHdr(frame, h, kObtLine);
    // The page's 0x0A0B0C is still set at this point, so a 0 shows that the page was not
    // consulted.
    EXPECT_EQ(header(h).lineColor, 0);
    EXPECT_EQ(header(h).type, kObtLine);
    gmFree(h);
}

// The corner is the shorter side times the ratio, rounded to the nearest unit, and a ratio of 0
// stands for one sixth. For 700 x 500 at 0.4 that is 500 * 0.4 = 200; for 1001 x 3000 at 0.6 it is
// 600.6, stored as 601. Both corner fields get the same value.
TEST_F(Factory, RoundRectangleCornersFollowTheToolsRatio)
{
    struct Case {
        double ratio;
        int32_t w, h, corner;
    } cases[] = {
        {0, 2000, 1000, 167},   // 1/6 of 1000
        {0, 600, 601, 100},
        {0.25, 2000, 1000, 250},
        {0.4, 700, 500, 200},
        {0.6, 1001, 3000, 601},  // 600.6
    };
    for (const Case& c : cases) {
        edGetToolShapeParams()->cornerRatio = c.ratio;
        GmHandle h = make(kObtRoundRect, {0, 0}, {c.w, c.h});
        ASSERT_NE(h, nullptr);
        RoundRectData d = dataAs<RoundRectData>(h);
        EXPECT_EQ(d.width, c.w);
        EXPECT_EQ(d.height, c.h);
        EXPECT_EQ(d.cornerWidth, c.corner) << c.ratio << " " << c.w << " x " << c.h;
        EXPECT_EQ(d.cornerHeight, c.corner);
        EXPECT_EQ(obGetRecSize(h, 0), 86 + 16);
        gmFree(h);
    }
}

// A pattern adds 24 bytes after the object's own data and a gradient adds 40, while solid fill is
// only a number in the header. A polygon with a pattern therefore takes 86 + 2 + 24 for its points
// + 24 = 136 bytes.
TEST_F(Factory, PagesFillKindAttachesItsPatternOrGradient)
{
    FillPattern pattern = {};
    wsGetPageProp(view, kPgaPattern, &pattern);
    // The pattern is read from the page first and only its rows are changed, so its other bytes
    // keep the page's values and the 24-byte comparison below covers them too.
    for (int i = 0; i < 16; ++i) pattern.rows[i] = static_cast<uint8_t>(0xA0 + i);
    setProp(kPgaPattern, pattern);
    FillGradient grad = {};
    grad.kind = 2;   // circular, radii from the object's size
    grad.steps = 16;
    setProp(kPgaGradient, grad);
    struct Case {
        uint8_t fill;
        int16_t kind;
        int32_t size;
    } cases[] = {
        {1, kObtRectangle, 86 + 8},       {2, kObtRectangle, 86 + 8 + 24}, {3, kObtRectangle, 86 + 8 + 40},
        {2, kObtPolygon, 86 + 2 + 24 + 24}, {3, kObtEllipse, 86 + 8 + 40},  {2, kObtPie, 86 + 20 + 24},
        {2, kObtLine, 86 + 2 + 16},       {3, kObtArrow, 86 + 94},
    };
    for (const Case& c : cases) {
        setProp(kPgaFillKind, c.fill);
        const PagePoint pts[3] = {{1000, 1000}, {3000, 2000}, {1000, 2000}};
        // The polygon needs its third point here: with two it would become a line and take no
        // fill.
        GmHandle h = edMakeObj(nullptr, c.kind, pts, c.kind == kObtPolygon ? 3 : 2);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(obGetRecSize(h, 0), c.size) << int(c.fill) << " " << c.kind;
        {
            GmLock<ObjRec> r(h);
            // Lines and arrows enclose no area for this purpose. Their fill kind must be 0 and
            // nothing may be appended, whatever the page asks for.
            const bool area = c.kind != kObtLine && c.kind != kObtArrow;
            EXPECT_EQ(r->fillKind, area ? c.fill : 0) << c.kind;
            if (area && c.fill == 2) {
                unsigned char* p = obGetPatternFill(r.get());
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(memcmp(p, &pattern, 24), 0) << c.kind;
            }
            if (area && c.fill == 3) {
                FillGradient* g = obGradFill(r.get());
                // The returned pointer lies inside the locked record, so it is good only within
                // this block; the record is freed after the lock has gone.
                ASSERT_NE(g, nullptr);
                EXPECT_EQ(g->kind, 2);
                EXPECT_EQ(g->vectorX, 1000);   // the larger of 2000 / 2 and 1000 / 2
                EXPECT_EQ(g->vectorY, 1000);
            }
        }
        gmFree(h);
    }
}

// Line kinds get both end records, 12 bytes together, behind their points: a three-point polyline
// is 86 + 2 + 24 + 12 = 124 bytes. Closed shapes ignore the page's line ends and stay at their
// bare size.
TEST_F(Factory, DefaultLineEndsGoOnEveryNewLineKind)
{
    setProp<int16_t>(kPgaLineEndStyleStart, 2);
    setProp<int16_t>(kPgaLineEndStyleEnd, 3);
    setProp<int16_t>(kPgaLineEndSizeStart, 100);
    setProp<int16_t>(kPgaLineEndSizeEnd, 200);
    struct Case {
        int16_t kind;
        int count;
        int32_t size;
        bool ends;
    } cases[] = {
        {kObtLine, 2, 86 + 2 + 16 + 12, true},      {kObtPolyline, 3, 86 + 2 + 24 + 12, true},
        {kObtHLine, 2, 86 + 2 + 16 + 12, true},     {kObtBezier, 4, 86 + 2 + 32 + 12, true},
        {kObtRectangle, 2, 86 + 8, false},          {kObtPolygon, 3, 86 + 2 + 24, false},
    };
    const PagePoint pts[4] = {{1000, 1000}, {3000, 2000}, {4000, 1000}, {5000, 3000}};
    for (const Case& c : cases) {
        GmHandle h = edMakeObj(nullptr, c.kind, pts, static_cast<int16_t>(c.count));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(obGetRecSize(h, 0), c.size) << c.kind;
        {
            GmLock<ObjRec> r(h);
            // The two flag bits must agree with the appended records: both set where the ends
            // exist, both clear otherwise.
            EXPECT_EQ(r->flags & 0x30000u, c.ends ? 0x30000u : 0u) << c.kind;
            if (c.ends) {
                LineEndRec* s = plnGetStartLineEnd(r.get());
                LineEndRec* e = plnGetLastLineEnd(r.get());
                ASSERT_TRUE(s && e);
                EXPECT_EQ(s->kind, 2);
                EXPECT_EQ(s->size, 100);
                EXPECT_EQ(e->kind, 3);
                EXPECT_EQ(e->size, 200);
            }
        }
        gmFree(h);
    }
    // Only the end kind set: both records still, the start one of kind 0.
    setProp<int16_t>(kPgaLineEndStyleStart, 0);
    GmHandle h = make(kObtLine, {0, 0}, {500, 500});
    // None of the expected values is -1, so an output that the lookup leaves alone is caught.
    int16_t sk = -1, ss = -1, ek = -1, es = -1;
    EXPECT_TRUE(lnFindEnds(h, &sk, &ss, &ek, &es));
    EXPECT_EQ(sk, 0);
    EXPECT_EQ(ss, 100);
    EXPECT_EQ(ek, 3);
    EXPECT_EQ(es, 200);
    gmFree(h);
}

// A drag only 15 units high is too low for a line of text, so its height is replaced by two lines,
// 2 * 285 = 570. Top, left and right stay as drawn.
TEST_F(Factory, TextOneBandHighGetsTwoLinesOfTheDefaultFont)
{
    // 15 page units are one pixel at 100 %.
    GmHandle h = make(kObtText, {1000, 2000}, {5000, 2015});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(obGetType(h), kObtText);
    PageRect r = rectOf(h);
    EXPECT_EQ(r.top, 2000);
    EXPECT_EQ(r.left, 1000);
    EXPECT_EQ(r.right, 5000);
    // The default font measures 285 page units a line in the page view.
    EXPECT_EQ(r.bottom - r.top, 2 * 285);
    // The data starts with width and height as 32-bit values, which must match the enlarged
    // rectangle and not the original drag.
    EXPECT_EQ(dataI32(h, 0), 4000);
    EXPECT_EQ(dataI32(h, 4), r.bottom - r.top);
    EXPECT_EQ(obGetRecSize(h, 0), 86 + 130);
    TxFormat page = textFormat();
    {
        GmLock<ObjRec> rec(h);
        TxFormat* f = txFormatOf(rec.get());
        ASSERT_NE(f, nullptr);
        // Compares the whole font structure byte for byte. The text itself starts out empty, with
        // no tabs.
        EXPECT_EQ(memcmp(&f->font, &page.font, sizeof page.font), 0);
        EXPECT_EQ(f->textLen, 0);
        EXPECT_EQ(f->tabCount, 0);
    }
    gmFree(h);
}

// A drag 5 units wide keeps its left edge, top and height, and only the right edge moves. It goes
// to the default frame's right side, 12240 - 1440 - 120 = 10680, if that lies further right. From
// 11000 it does not, so the width becomes ten line heights, 2850, and the right edge 13850.
TEST_F(Factory, NarrowTextTakesTheDefaultFramesWidth)
{
    PageRect limit;
    edDefaultTextRect(view, &limit);
    // Letter paper (12240 wide) with margins of 1440, less 120.
    EXPECT_EQ(limit.left, 1560);
    EXPECT_EQ(limit.right, 10680);
    struct Case {
        int32_t left;
        int32_t right;
    } cases[] = {
        {1000, 10680},
        {11000, 11000 + 10 * 285},   // the frame would not widen it: ten lines
    };
    for (const Case& c : cases) {
        GmHandle h = make(kObtText, {c.left, 1000}, {c.left + 5, 3000});
        ASSERT_NE(h, nullptr);
        PageRect r = rectOf(h);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.top, 1000);
        EXPECT_EQ(r.bottom, 3000);
        gmFree(h);
    }
}

// Choosing vertical text opens a dialog, and Cancel there must end the whole creation with a null
// result.
TEST_F(Factory, CancelledVerticalFaceLeavesNoObject)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    {
        // The driver sits in its own block, so it is gone before the second one is set up.
        DialogDriver cancel({dlgPress(IDCANCEL)});
        EXPECT_EQ(make(kEdKindVerticalText, {1000, 1000}, {3000, 4000}), nullptr);
    }
    // A record handed in goes too.
    GmHandle given = gmReAlloc(nullptr, 338);
    DialogDriver cancel({dlgPress(IDCANCEL)});
    // On Cancel the factory releases the supplied record itself, which is why the test does not
    // free it and still expects a leak count of 0. After a failed allocation the opposite holds
    // and the caller keeps the record, so callers must tell the two apart.
    const PagePoint pts[2] = {{1000, 1000}, {3000, 4000}};
    EXPECT_EQ(edMakeObj(given, kEdKindVerticalText, pts, 2), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

// Only pure white is replaced; any other page background passes through unchanged. Buttons are
// also filled solid, although the page's own fill kind is 0 here.
TEST_F(Factory, ButtonsTurnAWhiteBackgroundLightGrey)
{
    struct Case {
        int32_t back, expected;
    } cases[] = {{0xFFFFFF, 0xC0C0C0}, {0x0000FF, 0x0000FF}};
    for (const Case& c : cases) {
        ObjRec page = pageHeader();
        page.backColor = c.back;
        setProp(kPgaHeader, page);
        GmHandle h = make(kObtButton, {1000, 1000}, {2500, 1500});
        ASSERT_NE(h, nullptr);
        ObjRec r = header(h);
        EXPECT_EQ(r.backColor, c.expected);
        EXPECT_EQ(r.fillKind, 1);
        EXPECT_EQ(nameOf(h).substr(0, 6), "Button");
        {
            GmLock<ObjRec> rec(h);
            ButtonData* b = btnDataOf(rec.get());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->ownLength, 86);
            EXPECT_EQ(b->align, 9);
            const LOGFONTA font = textFormat().font;
            EXPECT_EQ(memcmp(&b->font, &font, sizeof font), 0);
            // The name lies between the header and the button's data, so that data has no fixed
            // offset and is reached through btnDataOf. The two 86s are separate sizes that happen
            // to be equal, one for the header and one for the button's own data.
            EXPECT_EQ(rec->length, 86 + rec->nameLen + 86);
        }
        gmFree(h);
    }
}

// The first field goes onto the page before the second is made, so the second name is chosen while
// F001 is already in use. The appended objects are left to the page and not freed here.
TEST_F(Factory, TwoEntryFieldsGetConsecutiveAutomaticNames)
{
    GmHandle a = make(kObtEntry, {1000, 1000}, {3000, 1300});
    ASSERT_NE(a, nullptr);
    wsAppendObj(view, a);
    GmHandle b = make(kObtEntry, {1000, 2000}, {3000, 2300});
    ASSERT_NE(b, nullptr);
    wsAppendObj(view, b);
    EXPECT_EQ(nameOf(a), "F001");
    EXPECT_EQ(nameOf(b), "F002");
}

// All three kinds start from the page's 100-byte field record. The list field then adds the
// drop-down option, and the equation field changes data type and fill mode to 7 and 2.
TEST_F(Factory, FieldsTakeThePagesFieldRecord)
{
    unsigned char page[100];
    wsGetPageProp(view, kPgaFieldProps, page);
    struct Case {
        int16_t kind;
        int16_t dataType, fillMode;
        bool dropDown;
    } cases[] = {{kObtEntry, 3, 1, false}, {kObtListField, 3, 1, true}, {kObtEquationField, 7, 2, false}};
    for (const Case& c : cases) {
        GmHandle h = make(c.kind, {1000, 1000}, {3000, 1300});
        ASSERT_NE(h, nullptr);
        {
            GmLock<ObjRec> r(h);
            EXPECT_EQ(r->type, c.kind);
            EXPECT_EQ(r->fillKind, 1);
            EXPECT_EQ(r->length, 86 + 5 + 100);   // "F001" and its NUL
            EntryFieldData* d = fldDataOf(r.get());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->dataType, c.dataType) << c.kind;
            EXPECT_EQ(d->fillMode, c.fillMode) << c.kind;
            EXPECT_EQ((d->linkOptions & kFloDropDown) != 0, c.dropDown) << c.kind;
            // The font starts at byte 16 of the raw page record, which is read as plain bytes
            // here.
            EXPECT_EQ(memcmp(&d->font, page + 16, sizeof d->font), 0);
            EXPECT_EQ(d->propCount, 0);
            EXPECT_EQ(d->propBytes, 0);
        }
        gmFree(h);
    }
}

// The three controls differ in kind and name only. Each name is 8 letters, 3 digits and a closing
// NUL, which makes 12 bytes on top of the 166 for header and control data.
TEST_F(Factory, ControlsLabelsAndCalendars)
{
    const LOGFONTA font = textFormat().font;
    struct Case {
        int16_t kind;
        const char* name;
        int32_t size;
    } controls[] = {{kObtCheckbox, "CheckBox001", 166 + 12},
                    {kObtRadioButton, "RadioBtn001", 166 + 12},
                    {kObtGroupBox, "GroupBox001", 166 + 12}};
    for (const Case& c : controls) {
        GmHandle h = make(c.kind, {1000, 1000}, {3000, 1300});
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(nameOf(h), c.name);
        EXPECT_EQ(obGetRecSize(h, 0), c.size);
        {
            GmLock<ObjRec> r(h);
            CtlFieldData* d = ctlDataOf(r.get());
            ASSERT_NE(d, nullptr);
            // Compares the whole flag word, so any additional flag set by the factory would fail
            // too.
            EXPECT_EQ(d->flags, kCtl3D);
            EXPECT_EQ(memcmp(&d->font, &font, sizeof font), 0);
        }
        gmFree(h);
    }
    GmHandle label = make(kObtLabel, {1000, 1000}, {3000, 1300});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(obGetRecSize(label, 0), 161);
    EXPECT_EQ(header(label).fillKind, 1);
    {
        GmLock<ObjRec> r(label);
        TxSimpleBlock* b = txSimpleOf(r.get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(memcmp(&b->font, &font, sizeof font), 0);
        EXPECT_EQ(b->textLen, 0);
    }
    gmFree(label);
    // The width is cut to a multiple of seven: 3000 / 7 gives 428 whole units, and 7 * 428 = 2996
    // puts the right edge at 3996. The height is recomputed as well and grows from 2000 to 2035.
    GmHandle cal = make(kObtCalendar, {1000, 1000}, {4000, 3000});
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(obGetRecSize(cal, 0), 86 + 308);
    CalData d = dataAs<CalData>(cal);
    EXPECT_EQ(d.ownLength, 308);
    EXPECT_EQ(d.version, 20);
    EXPECT_EQ(d.weekRows, 6);
    EXPECT_EQ(d.titleFont.lfWeight, 700);
    EXPECT_EQ(std::string(d.dayFont.lfFaceName), std::string(font.lfFaceName));
    // Laid out: the width snapped to 7 days, the height to the title, the
    // day names and a grid of at least six rows of the day-name font.
    EXPECT_EQ(rectOf(cal), (PageRect{1000, 1000, 3996, 3035}));
    gmFree(cal);
}

// Kinds whose data is more than a box. The grids are dragged from the lower right to the upper
// left, so the expected rectangle also shows that the corners get sorted.
TEST_F(Factory, GridsCubesSpansAndType55)
{
    setProp<int16_t>(kPgaLineEndStyleStart, 0);
    struct Grid {
        int16_t kind, columns, rows;
    } grids[] = {{kObtGrid, -1, -1}, {kObtGridPart1, 1, -1}, {kObtGridPart2, -1, 1}};
    for (const Grid& g : grids) {
        GmHandle h = make(g.kind, {2440, 1600}, {1000, 1000});
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(obGetType(h), g.kind);
        EXPECT_EQ(obGetRecSize(h, 0), 106);
        GridData d = dataAs<GridData>(h);
        EXPECT_EQ(d.width, 1440);
        EXPECT_EQ(d.height, 600);
        EXPECT_EQ(d.columns, g.columns) << g.kind;
        EXPECT_EQ(d.rows, g.rows) << g.kind;
        EXPECT_EQ(rectOf(h), (PageRect{1000, 1000, 2440, 1600}));
        gmFree(h);
    }
    GmHandle cube = make(kObtCube, {1000, 1000}, {1800, 1400});
    ASSERT_NE(cube, nullptr);
    // Six points make up the outline: 86 + 2 + 6 * 8 = 136.
    EXPECT_EQ(obGetRecSize(cube, 0), 136);
    // d = 400 / 4 = 100 about the centre (1400, 1200).
    EXPECT_EQ(storedPoints(cube), (std::vector<PagePoint>{{-400, -100}, {-300, -200}, {400, -200}, {400, 100},
                                                          {300, 200}, {-400, 200}}));
    gmFree(cube);

    GmHandle m = make(kObtMarkRect, {1000, 1000}, {2000, 1500});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(obGetRecSize(m, 0), 150);
    Obj55Data d55 = dataAs<Obj55Data>(m);
    const LOGFONTA font = textFormat().font;
    EXPECT_EQ(d55.size, 64);
    // The font height may be negative, as LOGFONT allows, so its absolute value is used; a height
    // of -240 gives 12.
    EXPECT_EQ(d55.points, std::abs(font.lfHeight) / 20);
    EXPECT_EQ(std::string(d55.face), std::string(font.lfFaceName));
    EXPECT_EQ(rectOf(m), (PageRect{1000, 1000, 2000, 1500}));
    gmFree(m);

    // A span always needs an end kind, so a page kind of 0 becomes 7 while 3 is kept. The page's
    // start size fills all three size fields.
    struct Span {
        int16_t pageKind, pageSize, kind;
    } spans[] = {{0, 180, 7}, {3, 90, 3}};
    for (const Span& s : spans) {
        setProp(kPgaLineEndStyleStart, s.pageKind);
        setProp(kPgaLineEndSizeStart, s.pageSize);
        GmHandle h = make(kObtDimensionSpan, {1000, 1000}, {3000, 1000});
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(obGetRecSize(h, 0), 86 + 32);
        DimSpanData d = dataAs<DimSpanData>(h);
        EXPECT_EQ(d.count, 2);
        EXPECT_EQ(d.p0, (PagePoint{-1000, 0}));
        EXPECT_EQ(d.p1, (PagePoint{1000, 0}));
        EXPECT_EQ(d.endKind, s.kind);
        EXPECT_EQ(d.extA, s.pageSize);
        EXPECT_EQ(d.extB, s.pageSize);
        EXPECT_EQ(d.endSize, s.pageSize);
        // The ends live in the span's own data, so the line end flags stay clear even when the
        // page has an end style.
        EXPECT_EQ(header(h).flags & 0x30000u, 0u);
        gmFree(h);
    }
}

// The drag's 2000 x 1000 box becomes the size of the pie. With the plain page there is no fill
// record, so the pie is 24 bytes shorter than the patterned one in the fill test.
TEST_F(Factory, PiesArcsAndArrowsFromTheRectangle)
{
    GmHandle pie = make(kObtPie, {1000, 1000}, {3000, 2000});
    ASSERT_NE(pie, nullptr);
    ArcData a = dataAs<ArcData>(pie);
    EXPECT_EQ(a.width, 2000);
    EXPECT_EQ(a.height, 1000);
    EXPECT_EQ(a.end, 3600);
    EXPECT_EQ(obGetRecSize(pie, 0), 86 + 20);
    gmFree(pie);
    GmHandle arrow = make(kObtArrow, {1000, 1000}, {3000, 2000});
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(obGetRecSize(arrow, 0), 86 + 94);
    gmFree(arrow);
}

// Fewer than two points, a negative count, a null array and more than 32000 points are refused
// silently: null comes back, no message box appears and nothing stays allocated.
TEST_F(Factory, BadInputMakesNothing)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    std::vector<PagePoint> many(32001, PagePoint{5, 5});
    // Moves one point away from the rest, so that the points span a real extent.
    many[1] = PagePoint{100, 100};
    struct Case {
        int16_t kind;
        const PagePoint* pts;
        int count;
    } cases[] = {
        {kObtRectangle, many.data(), 0}, {kObtRectangle, many.data(), 1}, {kObtLine, many.data(), 1},
        {kObtEntry, many.data(), 1},     {kObtPolyline, many.data(), 32001}, {kObtLine, nullptr, 2},
        {kObtLine, many.data(), -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(edMakeObj(nullptr, c.kind, c.pts, static_cast<int16_t>(c.count)), nullptr)
            << c.kind << " " << c.count;
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
    // The largest accepted count, one below the refused 32001; the record is then 256088 bytes
    // long.
    GmHandle most = edMakeObj(nullptr, kObtPolyline, many.data(), 32000);
    ASSERT_NE(most, nullptr);
    EXPECT_EQ(obGetRecSize(most, 0), 86 + 2 + 8 * 32000);
    gmFree(most);
}

// Repeats each creation with the failure placed one allocation later every time, until a run gets
// through without meeting it. That reaches every allocation step without the test knowing how many
// there are. The page's gradient and line end add further steps for the kinds that use them.
TEST_F(Factory, NoMemoryAtAnyStepMakesNothingAndLeaksNothing)
{
    setProp<uint8_t>(kPgaFillKind, 3);
    setProp<int16_t>(kPgaLineEndStyleStart, 2);
    // The form's name counters exist before the failures start.
    ASSERT_NE(nmEnsureCounters(view, wsGetForm(view)), nullptr);
    const int16_t kinds[] = {kObtRectangle, kObtPolygon, kObtLine, kObtRoundRect, kObtPie, kObtText,
                             kObtEntry, kObtButton, kObtCheckbox, kObtGrid, kObtCube, kObtDimensionSpan,
                             kObtMarkRect, kObtCalendar, kObtLabel, kObtArrow};
    const PagePoint pts[3] = {{1000, 1000}, {3000, 2000}, {1000, 2000}};
    for (int16_t kind : kinds) {
        const int16_t count = kind == kObtPolygon ? 3 : 2;
        bool made = false;
        int failures = 0;
        // The limit only stops an endless loop; a kind that still fails at 39 is reported by the
        // check on made.
        for (int n = 1; n < 40 && !made; ++n) {
            MsgRecorder boxes;
            LeakCheck leaks;
            gmFailAfter(n);
            GmHandle h = edMakeObj(nullptr, kind, pts, count);
            // Switched off at once, so that the checks and the later allocations of the test are
            // not hit.
            gmFailAfter(0);
            // A failed allocation must show a message, so an empty recorder means that the
            // creation ran to its end.
            if (boxes.count() == 0) {
                ASSERT_NE(h, nullptr) << kind;
                made = true;
                gmFree(h);
                continue;
            }
            ++failures;
            EXPECT_EQ(h, nullptr) << kind << " failing allocation " << n;
            EXPECT_EQ(leaks.delta(), 0) << kind << " failing allocation " << n;
            // A record handed in stays the caller's, who frees it.
            GmHandle given = gmReAlloc(nullptr, 338);
            gmFailAfter(n);
            GmHandle g = edMakeObj(given, kind, pts, count);
            gmFailAfter(0);
            // With a record supplied, the factory may need fewer allocations and succeed where the
            // first run failed. It must then return that same handle, so the single gmFree below
            // is right in both outcomes.
            if (g) EXPECT_EQ(g, given);
            gmFree(given);
            EXPECT_EQ(leaks.delta(), 0) << kind << " failing allocation " << n;
        }
        EXPECT_TRUE(made) << kind;
        // Proves that at least one failure really struck; otherwise the leak checks would have
        // tested nothing.
        EXPECT_GT(failures, 0) << kind;
    }
}

// Builds the same picture twice, first with the factory in place and then with edMakeObj
// installed. Size, data, rectangle and flags must match, while the line colour has to come from
// the page.
TEST_F(Factory, PictureRecordsKeepTheLayoutTheirMakerGaveThem)
{
    GmHandle dib = smallDib();
    GmHandle plain = bmpNewFromDibH(dib, PagePoint{300, 600}, 1);
    ObFactory old = obSetFactory(edMakeObj);
    GmHandle made = bmpNewFromDibH(dib, PagePoint{300, 600}, 1);
    // The previous factory is put back before any check, so a failing ASSERT cannot leave
    // edMakeObj installed.
    obSetFactory(old);
    gmFree(dib);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(obGetType(made), kObtBitmap);
    EXPECT_EQ(obGetRecSize(made, 0), obGetRecSize(plain, 0));
    EXPECT_EQ(typeData(made), typeData(plain));
    EXPECT_EQ(rectOf(made), rectOf(plain));
    EXPECT_EQ(header(made).flags, header(plain).flags);
    EXPECT_EQ(header(made).lineColor, pageHeader().lineColor);
    gmFree(plain);
    gmFree(made);
}
