/*
 * Checks text measuring, aligned drawing, line splitting and number parsing from txt.h. The
 * drawing tests use a memory bitmap with a known font: they measure a run through txtExtent, draw
 * it, and compare the box around the ink with the place worked out from that extent. Glyphs rarely
 * fill their cell, so ink is checked against limits and not exact positions. The line and number
 * tests need no device context.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/map.h"
#include "foundation/txt.h"
#include "tests/foundation/dibcanvas.h"

namespace {
// The negative height asks GDI for a character height without the internal leading, so the
// measured line height can be larger than the number passed.
LOGFONTA arialPixels(int height)
{
    LOGFONTA lf = {};
    lf.lfHeight = -height;
    lf.lfWeight = 400;
    strcpy(lf.lfFaceName, "Arial");
    return lf;
}

// A device-unit memory context with a 16-pixel font and black text.
struct Text : testing::Test {
    DibCanvas canvas{200, 60};
    HFONT font = nullptr;
    HGDIOBJ oldFont = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(canvas.ok());
        LOGFONTA lf = arialPixels(16);
        font = fntCreate(&lf);
        ASSERT_NE(font, nullptr);
        oldFont = SelectObject(dc(), font);
        SetBkMode(dc(), TRANSPARENT);
        SetTextColor(dc(), RGB(0, 0, 0));
    }
    void TearDown() override
    {
        // The old font goes back first, because GDI does not delete a font properly while a device
        // context still has it selected.
        SelectObject(dc(), oldFont);
        DeleteObject(font);
    }
    HDC dc() const { return canvas.dc(); }
    int32_t width(const char* s) const { return txtWidth(dc(), s, static_cast<int32_t>(strlen(s))); }
};
}  // namespace

TEST_F(Text, ExtentPacksWidthLowAndHeightHigh)
{
    SIZE s;
    GetTextExtentPoint32A(dc(), "Hello", 5, &s);
    // A run 40 wide and 16 high comes back as 16 * 65536 + 40 = 1048616. The mask after the shift
    // keeps the height positive even if its top bit is set.
    int32_t e = txtExtent(dc(), "Hello", 5);
    EXPECT_EQ(e & 0xFFFF, s.cx);
    EXPECT_EQ((e >> 16) & 0xFFFF, s.cy);
    EXPECT_EQ(txtWidth(dc(), "Hello", 5), s.cx);
    EXPECT_GT(s.cx, 0);
    EXPECT_EQ(txtExtent(dc(), nullptr, 5), 0);
}

TEST_F(Text, FitCountFindsTheLongestFittingPrefix)
{
    const char* s = "abcdefghij";
    int32_t all = width(s);
    EXPECT_EQ(txtFitCount(dc(), s, 10, all), 10);
    EXPECT_EQ(txtFitCount(dc(), s, 10, all + 50), 10);
    EXPECT_EQ(txtFitCount(dc(), s, 10, 0), 0);
    EXPECT_EQ(txtFitCount(dc(), s, 0, 100), 0);
    // A prefix as wide as the limit still fits, and one pixel less than the next prefix needs must
    // not round up to it.
    for (int k = 1; k < 10; ++k) {
        int32_t w = txtWidth(dc(), s, k);
        EXPECT_EQ(txtFitCount(dc(), s, 10, w), k) << k;
        // Just short of the next character still answers k.
        int32_t next = txtWidth(dc(), s, k + 1);
        EXPECT_EQ(txtFitCount(dc(), s, 10, next - 1), k) << k;
    }
}

TEST_F(Text, AlignmentInARectangle)
{
    // With a run of 20, centring gives (100 - 20) / 2 = 40 and right alignment 100 - 20 = 80. The
    // words 3, 0x101 and 0x102 are not taken as centre or right and fall back to the left edge.
    // Vertically (10 - 20) / 2 gives -5 for every flag.
    PageRect r = {0, 0, 100, 10};
    struct Case {
        int16_t flags;
        int32_t x;
    } cases[] = {{0, 0}, {1, 40}, {2, 80}, {3, 0}, {0x101, 0}, {0x102, 0}, {8, 0}, {16, 0}};
    // The rectangle is lower than the 20-high run: always centred vertically.
    for (const Case& c : cases) {
        EXPECT_EQ(txtAlignX(&r, 20, c.flags), c.x) << c.flags;
        EXPECT_EQ(txtAlignY(&r, 20, c.flags), -5) << c.flags;
    }
    PageRect tall = {0, 0, 100, 100};
    EXPECT_EQ(txtAlignY(&tall, 20, 0), 0);
    EXPECT_EQ(txtAlignY(&tall, 20, 8), 40);
    EXPECT_EQ(txtAlignY(&tall, 20, 16), 80);
    EXPECT_EQ(txtAlignX(&tall, 21, 1), 39);  // truncating halves

    // The flag values differ from those of DrawText: 8 is vertical centring here but DT_BOTTOM
    // there. So 0x11, centre and bottom, becomes DT_CENTER | DT_BOTTOM, which is 1 + 8 = 9.
    struct Dt {
        int16_t flags;
        UINT dt;
    } dts[] = {{0x11, 9}, {0, 0}, {1, DT_CENTER}, {2, DT_RIGHT}, {8, DT_VCENTER},
               {0x0A, DT_RIGHT | DT_VCENTER}, {0x101, 0}, {3, 0}};
    for (const Dt& d : dts) EXPECT_EQ(txtAlignToDrawText(d.flags), d.dt) << d.flags;
}

TEST_F(Text, AlignedOutputAndBoundRect)
{
    PageRect r = {10, 5, 190, 55};
    txtOutAligned(dc(), &r, "Wide", 4, 2 | 16);
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_LE(ink.right, 190);
    EXPECT_GT(ink.right, 180);
    EXPECT_GT(ink.top, 30);

    // The 2 by 2 rectangle grows to the size of the run. Its left edge stays, while vertically the
    // run is centred on the old middle, (20 + 22) / 2 = 21: a height of 18 gives top 12 and bottom
    // 30.
    PageRect b = {50, 20, 52, 22};
    int32_t e = txtExtent(dc(), "Grow", 4), w = e & 0xFFFF, h = (e >> 16) & 0xFFFF;
    txtBoundRect(dc(), &b, "Grow", 4, 0);
    EXPECT_EQ(b.left, 50);
    EXPECT_EQ(b.right, 50 + w);
    EXPECT_EQ(b.top, (42 - h) / 2);  // a lower rectangle centres the run on it
    EXPECT_EQ(b.bottom, (42 - h) / 2 + h);
}

TEST_F(Text, EllipsisCutsFromTheLeftAndKeepsAtLeastOneDot)
{
    const char* s = "The quick brown fox";
    const int16_t n = static_cast<int16_t>(strlen(s));
    int32_t full = width(s), dots = width("...");
    PageRect fits = {0, 0, 199, 50};
    ASSERT_LT(full, 199);
    txtOutEllipsis(dc(), &fits, s, n, 2);
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_GT(ink.left, 0);  // right-aligned

    canvas.clear();
    PageRect narrow = {20, 0, 20 + full / 2, 50};
    txtOutEllipsis(dc(), &narrow, s, n, 2);
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_LE(ink.left, 22);  // from the left edge whatever the flags
    EXPECT_LE(ink.right, narrow.right);

    canvas.clear();
    // A third of the width of "..." has no room for all three dots, so the ink must come out
    // narrower than they are.
    PageRect tiny = {20, 0, 20 + dots / 3, 50};
    txtOutEllipsis(dc(), &tiny, s, n, 0);
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_LT(ink.right - ink.left, dots);
    canvas.clear();
    PageRect none = {20, 0, 20, 50};
    txtOutEllipsis(dc(), &none, s, n, 0);
    EXPECT_GT(canvas.countSet(), 0);  // one dot at least
}

TEST(TextLines, NextLine)
{
    // The length leaves out the line end. CR LF counts as one end, so "a\r\nb" continues at offset
    // 3, while "\n\n" is two ends. A line end that closes the text starts no further line, so
    // "abc\n" has no next one.
    struct Case {
        const char* text;
        int32_t length;
        int next;  // offset of the next line, -1 for none
    } cases[] = {{"a\r\nb", 1, 3}, {"abc\n", 3, -1}, {"a\rb", 1, 2},   {"a\n\nb", 1, 2},
                 {"", 0, -1},      {"abc", 3, -1},   {"\r\n\r\nx", 0, 2}, {"ab\r", 2, -1}};
    for (const Case& c : cases) {
        int32_t len = -1;
        const char* next = txtNextLine(c.text, &len);
        EXPECT_EQ(len, c.length) << c.text;
        if (c.next < 0) EXPECT_EQ(next, nullptr) << c.text;
        else EXPECT_EQ(next, c.text + c.next) << c.text;
    }
    int32_t len = 5;
    EXPECT_EQ(txtNextLine(nullptr, &len), nullptr);
    EXPECT_EQ(len, 0);
}

TEST(TextLines, ParseNumbers)
{
    char line[] = "1, 2\t3";
    double v[5] = {0, 0, 0, 0, 0};
    int32_t count = -1;
    EXPECT_EQ(txtParseNumbers(line, &count, v, 5), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 3);

    char empty[] = "";
    txtParseNumbers(empty, &count, v, 5);
    EXPECT_EQ(count, 0);

    // All six tokens are counted although only two are stored, so a caller can tell that its array
    // was too small. The double comma adds no empty token, and "x" is counted but stored as 0.
    char many[] = "1.5 x 3e2,,-4 5 6";
    double two[3] = {0, 0, 99};
    txtParseNumbers(many, &count, two, 2);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(two[0], 1.5);
    EXPECT_EQ(two[1], 0);   // not a number
    EXPECT_EQ(two[2], 99);  // beyond the size: untouched

    // Without an array the call still counts the tokens.
    char counted[] = "7 8 9";
    txtParseNumbers(counted, &count, nullptr, 0);
    EXPECT_EQ(count, 3);
}

TEST_F(Text, MultiLineSizeAndOutput)
{
    const char* text = "ab\ncd\r\nwider line";
    int32_t w, h;
    // The text has three lines, ended by LF, by CR LF and by the NUL, so its height is three times
    // that of one line and its width that of the longest.
    int32_t lineHeight = (txtExtent(dc(), "ab", 2) >> 16) & 0xFFFF;
    EXPECT_EQ(txtMultiLineSize(dc(), text, &w, &h), 3 * lineHeight);
    EXPECT_EQ(h, 3 * lineHeight);
    EXPECT_EQ(w, width("wider line"));

    PageRect r = {5, 5, 195, 55};
    EXPECT_EQ(txtOutLines(dc(), &r, "one\ntwo", 0), 2 * lineHeight);
    // The call leaves the context set to baseline alignment, so later output there takes its y as
    // the baseline.
    EXPECT_EQ(GetTextAlign(dc()), static_cast<UINT>(TA_BASELINE));
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_LT(ink.top, 5);  // the first baseline lies on the top edge
    EXPECT_EQ(txtOutLines(dc(), &r, "", 0), 0);
    EXPECT_EQ(txtOutLines(dc(), &r, nullptr, 0), 0);

    LOGFONTA big = arialPixels(32);
    int32_t bw, bh;
    txtMultiLineSizeFont(dc(), text, &big, &bw, &bh);
    EXPECT_GT(bh, h);
    EXPECT_GT(bw, w);
    // The caller's font is back afterwards.
    EXPECT_EQ(GetCurrentObject(dc(), OBJ_FONT), font);
}

TEST_F(Text, MeasuringInAFontOfItsOwn)
{
    // This is the same font as the selected one, so the result can be compared with a measurement
    // made directly on the context.
    LOGFONTA lf = arialPixels(16);
    PageRect r;
    txtMeasureFontOn(dc(), "Hello", 5, &lf, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, width("Hello"));
    EXPECT_EQ(r.bottom, (txtExtent(dc(), "Hello", 5) >> 16) & 0xFFFF);
    EXPECT_EQ(GetCurrentObject(dc(), OBJ_FONT), font);

    // No context is passed here, so the test relies only on sizes being positive and growing with
    // the font.
    txtMeasureFont("Hello", 5, &lf, &r);
    EXPECT_GT(r.right, 0);
    EXPECT_GT(r.bottom, 0);
    LOGFONTA bigger = arialPixels(40);
    PageRect rb;
    txtMeasureFont("Hello", 5, &bigger, &rb);
    EXPECT_GT(rb.right, r.right);
}

TEST_F(Text, PageUnitsOnAPreparedContext)
{
    // The mapping is set up before a context is prepared with it, and dcExitMapping must follow at
    // the end.
    dcSetScrollOrg(0, 0);
    dcInitMapping(nullptr);
    DibCanvas page{200, 60};
    dcSetZoomOnDC(page.dc(), 100);
    LOGFONTA lf = arialPixels(240);  // 12 points in twips
    HFONT f = fntCreate(&lf);
    HGDIOBJ old = SelectObject(page.dc(), f);
    int32_t pageHeight = (txtExtent(page.dc(), "Hg", 2) >> 16) & 0xFFFF;
    SelectObject(page.dc(), old);
    DeleteObject(f);
    // The extent comes back in page units: a 240-twip font gives a cell of at least 240, where a
    // result in pixels would be far smaller.
    EXPECT_GE(pageHeight, 240);
    EXPECT_LT(pageHeight, 400);
    dcExitMapping();
}

TEST_F(Text, VerticalRunIsPlacedByItsHeightAcrossAndWidthDown)
{
    DibCanvas tall{100, 200};
    LOGFONTA lf = arialPixels(16);
    // GDI counts these angles in tenths of a degree counter-clockwise, so 2700 points the run
    // downwards.
    lf.lfEscapement = lf.lfOrientation = 2700;  // running down the page
    HFONT down = fntCreate(&lf);
    ASSERT_NE(down, nullptr);
    HGDIOBJ old = SelectObject(tall.dc(), down);
    SetBkMode(tall.dc(), TRANSPARENT);
    // The extent is measured along the run even when it is turned: w is the length down the page
    // and h the thickness across it.
    int32_t e = txtExtent(tall.dc(), "Down", 4), w = e & 0xFFFF, h = (e >> 16) & 0xFFFF;
    ASSERT_GT(w, h);

    PageRect r = {20, 10, 90, 190};
    txtOutAlignedVert(tall.dc(), &r, "Down", 4, 0);
    RECT ink;
    ASSERT_TRUE(tall.inkBox(&ink));
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 20 + h);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + w);

    tall.clear();
    // Right and bottom alignment subtract the swapped extents: the box starts at 90 - h across and
    // 190 - w down.
    txtOutAlignedVert(tall.dc(), &r, "Down", 4, 2 | 16);  // right and bottom
    ASSERT_TRUE(tall.inkBox(&ink));
    EXPECT_GE(ink.left, 90 - h);
    EXPECT_LE(ink.right, 90);
    EXPECT_GE(ink.top, 190 - w);
    EXPECT_LE(ink.bottom, 190);
    SelectObject(tall.dc(), old);
    DeleteObject(down);
}
