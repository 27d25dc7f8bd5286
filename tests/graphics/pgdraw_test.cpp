// Page drawing on a 32-bpp DIB: page colour, objects, base page, printing
// rules and page numbers.
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/map.h"
#include "model/layer.h"
#include "model/obdraw.h"
#include "model/pgdraw.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/model/pfiletest_util.h"

namespace {
// The DIB stores 0x00RRGGBB; page colours are 0x00BBGGRR.
const uint32_t kRedPixel = 0xFF0000, kGreenPixel = 0x00FF00, kBluePixel = 0x0000FF, kGreyPixel = 0x808080;
const int32_t kBluePageColour = 0x00FF0000;

// Makes a box whose outline has the fill colour, so samples near the edge match the middle.
GmHandle filled(const char* name, int32_t l, int32_t t, int32_t r, int32_t b, int32_t colour)
{
    GmHandle h = newRect(name, 0, colour);
    PageRect rect = {l, t, r, b};
    obSetRect(h, &rect);
    GmLock<ObjRec> rec(h);
    rec->lineColor = colour;
    // A box keeps its unturned size in its type data.
    int32_t size[2] = {r - l, b - t};
    memcpy(reinterpret_cast<unsigned char*>(rec.get()) + kObHeaderSize + rec->nameLen, size, sizeof size);
    return h;
}

// A page 2400 twips square (160 pixels) of the colour with the objects.
GmHandle squarePage(int32_t colour, const std::vector<GmHandle>& objs)
{
    GmHandle page = pageWith(objs);
    {
        // The record is edited under its own lock, which is released at the end of the block
        // before the page is locked again as bytes.
        GmLock<ObjRec> r(page);
        r->width = r->height = 2400;
        r->cx = r->cy = 1200;
    }
    GmLock<unsigned char> p(page);
    const ObjRec* r = reinterpret_cast<const ObjRec*>(p.get());
    // The page data follows the variable-length name, so the field is found by offset and written
    // with memcpy, whatever its alignment.
    memcpy(p.get() + kObHeaderSize + r->nameLen + offsetof(PageData, color), &colour, 4);
    return page;
}

// The canvas starts out white and the tests rely on it; one that has to tell white paint from no
// paint calls fillGrey first.
struct PageDraw : testing::Test {
    DibCanvas canvas{200, 200};
    HDC dc = nullptr;
    GmHandle form = nullptr;
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dc = canvas.dc();
        ASSERT_TRUE(canvas.ok());
        dcSetZoomOnDC(dc, 100);
        lyrResetState();
        form = frmNew();
    }
    void TearDown() override
    {
        frmFree(form);
        lyrResetState();
        obSetNoPrintMode(false);
        dcExitMapping();
    }
    void fillGrey()
    {
        // Logical units: the canvas spans 3000 of them at 15 to a pixel, so this covers it with
        // room to spare.
        RECT all = {-10000, -10000, 10000, 10000};
        HBRUSH b = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
        FillRect(dc, &all, b);
        DeleteObject(b);
    }
    uint32_t at(int32_t x, int32_t y) const { return canvas.at(x / 15, y / 15); }
};
}  // namespace

// The box covers pixels 20 to 60 and the page 160, so the samples at pixels 40, 100 and 180 fall
// on the box, the bare page and outside the page.
TEST_F(PageDraw, ColourThenObjects)
{
    GmHandle page = squarePage(kBluePageColour, {filled("A", 300, 300, 900, 900, 0x000000FF)});
    EXPECT_EQ(pgDrawPage(nullptr, dc, form, page, 0, nullptr, false, false, false, false), 1);
    EXPECT_EQ(at(600, 600), kRedPixel);
    EXPECT_EQ(at(1500, 1500), kBluePixel);
    // Outside the page nothing is painted.
    EXPECT_EQ(canvas.at(180, 180), 0xFFFFFFu);
    pgFree(page);
}

// On screen the colour is painted whatever the option says. In print it needs the option, and
// white is left out even then, so the grey ground shows through.
TEST_F(PageDraw, WhitePageIsNotPaintedWhenPrinting)
{
    struct Case {
        int32_t colour;
        bool printing, background;
        uint32_t expected;
    } cases[] = {
        {0xFFFFFF, false, true, 0xFFFFFF}, {0xFFFFFF, true, true, kGreyPixel},
        {kBluePageColour, true, true, kBluePixel},  {kBluePageColour, true, false, kGreyPixel},
        {kBluePageColour, false, false, kBluePixel},
    };
    for (const Case& c : cases) {
        fillGrey();
        // Changes the one option bit and keeps the others as they are.
        frmSetOptions(form, c.background ? (frmGetOptions(form) | kFrmOptPrintBackground)
                                         : (frmGetOptions(form) & ~kFrmOptPrintBackground));
        GmHandle page = squarePage(c.colour, {});
        pgDrawPage(nullptr, dc, form, page, 0, nullptr, false, false, false, c.printing);
        EXPECT_EQ(at(1500, 1500), c.expected) << c.colour << " " << c.printing << " " << c.background;
        // The mode is global, so a drawing that left it switched on would affect whatever is drawn
        // next.
        EXPECT_FALSE(obGetNoPrintMode());
        pgFree(page);
    }
}

// Green at (1500, 1500) shows the order: the page colour first, then the base page's objects over
// it. The base page's own white does not cover the blue page.
TEST_F(PageDraw, BasePageUnderPagesThatUseIt)
{
    GmHandle base = squarePage(0xFFFFFF, {filled("B", 1200, 1200, 1800, 1800, 0x0000FF00)});
    frmSetBasePage(form, base);
    GmHandle page = squarePage(kBluePageColour, {filled("A", 300, 300, 900, 900, 0x000000FF)});
    pgDrawPage(nullptr, dc, form, page, 0, nullptr, false, false, false, false);
    EXPECT_EQ(at(1500, 1500), kGreenPixel);
    EXPECT_EQ(at(600, 600), kRedPixel);
    // With the base page switched off, the same spot must fall back to the page's blue. The new
    // drawing repaints the page, so the green box does not linger from the first.
    pgSetUseBasePage(page, false);
    pgDrawPage(nullptr, dc, form, page, 0, nullptr, false, false, false, false);
    EXPECT_EQ(at(1500, 1500), kBluePixel);
    pgFree(page);
}

// The samples are taken halfway along the left and top edges, clear of the corners, and in the
// middle, which must stay white.
TEST_F(PageDraw, FrameOutlinesThePage)
{
    GmHandle page = squarePage(0xFFFFFF, {});
    pgDrawPage(nullptr, dc, form, page, 0, nullptr, true, false, false, false);
    EXPECT_EQ(canvas.at(0, 80), 0u);
    EXPECT_EQ(canvas.at(80, 0), 0u);
    EXPECT_EQ(canvas.at(80, 80), 0xFFFFFFu);
    pgFree(page);
}

// Formats 0 and 1 give decimal digits; 4 and 5 give letters in lower and upper case. Letters carry
// as in spreadsheet columns: 26 is z, 27 is aa, 28 is AB. Formats 2 and 3 give an empty string
// here.
TEST(PageNumber, Formats)
{
    struct Case {
        int number, format;
        const char* text;
    } cases[] = {{1, 1, "1"}, {12, 0, "12"}, {1, 4, "a"}, {26, 4, "z"}, {27, 4, "aa"},
                 {28, 5, "AB"}, {3, 2, ""}, {3, 3, ""}, {-2, 1, "-2"}};
    for (const Case& c : cases) {
        char out[16];
        pgFormatNumber(out, c.number, c.format);
        EXPECT_STREQ(out, c.text) << c.number << " " << c.format;
    }
}

// Alignments 4 and 5 switch sides with the page index, which counts from zero: 4 is right on index
// 0 and left on index 1, and 5 is the reverse. Alignments 2 and 3 are plain left and right.
TEST(PageNumber, InsideAndOutsidePlacement)
{
    GmHandle page = pgNewRecord(nullptr);
    PageRect in;
    pgGetInnerRect(page, &in);
    PageNumbering n = {};
    n.location = 2;
    struct Case {
        int16_t alignment;
        int index;
        bool left;
    } cases[] = {{4, 0, false}, {4, 1, true}, {5, 0, true}, {5, 1, false}, {2, 0, true}, {3, 1, false}};
    for (const Case& c : cases) {
        n.alignment = c.alignment;
        PageRect box;
        // A 200 by 100 number is placed, so the box must keep the height of 100 while one side
        // touches the inner rectangle.
        ASSERT_TRUE(pgPlaceNumber(page, n, c.index, 200, 100, &box));
        if (c.left) EXPECT_EQ(box.left, in.left) << c.alignment << " " << c.index;
        else EXPECT_EQ(box.right, in.right) << c.alignment << " " << c.index;
        EXPECT_EQ(box.bottom - box.top, 100);
    }
    // Location 0 means that no number is shown, so no box is given.
    n.location = 0;
    PageRect box;
    EXPECT_FALSE(pgPlaceNumber(page, n, 0, 200, 100, &box));
    pgFree(page);
}
