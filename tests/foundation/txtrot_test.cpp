/*
 * Checks that txtOutRotated places text running down the page inside a rectangle. The fixture
 * selects a font turned by 270 degrees and measures "Sales" once, and each test draws it and looks
 * at the box around the ink. As the text is turned, its height h counts across and its width w
 * down the page.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/map.h"
#include "foundation/txt.h"
#include "tests/foundation/dibcanvas.h"

namespace {
// A 16-pixel Arial turned to run down the page, on a device-unit canvas.
struct RotatedText : testing::Test {
    DibCanvas canvas{120, 200};
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
    int32_t w = 0, h = 0;
    void SetUp() override
    {
        ASSERT_TRUE(canvas.ok());
        LOGFONTA lf = {};
        lf.lfHeight = -16;
        lf.lfWeight = 400;
        lf.lfEscapement = lf.lfOrientation = 2700;
        strcpy(lf.lfFaceName, "Arial");
        font = fntCreate(&lf);
        ASSERT_NE(font, nullptr);
        old = SelectObject(canvas.dc(), font);
        SetBkMode(canvas.dc(), TRANSPARENT);
        SetTextColor(canvas.dc(), RGB(0, 0, 0));
        int32_t e = txtExtent(canvas.dc(), "Sales", 5);
        w = e & 0xFFFF;
        h = (e >> 16) & 0xFFFF;
    }
    void TearDown() override
    {
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
};

struct RotCase {
    int16_t flags;
    const char* name;
};

TEST_F(RotatedText, InkStaysInTheBoxOfSwappedExtentAtEachAlignment)
{
    // If the run were not longer than it is high, swapped extents could not be told from unswapped
    // ones.
    ASSERT_GT(w, h);
    const PageRect r = {10, 20, 110, 190};
    const RotCase cases[] = {{0, "left top"}, {1 | 8, "centred"}, {2 | 16, "right bottom"}};
    for (const RotCase& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.clear();
        txtOutRotated(canvas.dc(), &r, "Sales", 5, c.flags);
        // The box of height h across and width w down, placed by the flags.
        int32_t left = (c.flags & 1) ? r.left + (100 - h) / 2 : (c.flags & 2) ? r.right - h : r.left;
        // The 170 is the rectangle's height, 190 - 20, as 100 is its width. With w = 36, centring
        // gives 20 + (170 - 36) / 2 = 87.
        int32_t top = (c.flags & 8) ? r.top + (170 - w) / 2 : (c.flags & 16) ? r.bottom - w : r.top;
        RECT ink;
        ASSERT_TRUE(canvas.inkBox(&ink));
        EXPECT_GE(ink.left, left - 1);
        EXPECT_LE(ink.right, left + h + 1);
        EXPECT_GE(ink.top, top - 1);
        EXPECT_LE(ink.bottom, top + w + 1);
        // Taller than wide: the text really runs downwards.
        EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
    }
}

TEST_F(RotatedText, CentredInAStripNarrowerThanTheTextStaysCentred)
{
    // Centring in this 10 by 10 strip gives negative offsets, so the text sticks out evenly on
    // both sides. The middle must stay at x = 55 and y = 105.
    const PageRect r = {50, 100, 60, 110};  // far smaller than the text
    txtOutRotated(canvas.dc(), &r, "Sales", 5, 1 | 8);
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    // The tolerance of 3 is needed because the ink does not sit exactly in the middle of its cell.
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 105, 3);
    EXPECT_NEAR((ink.left + ink.right) / 2, 55, 3);
}

TEST_F(RotatedText, NothingForNoText)
{
    const PageRect r = {10, 20, 110, 190};
    // A length of 0 and a null text must both draw nothing, so inkBox finds no ink.
    txtOutRotated(canvas.dc(), &r, "Sales", 0, 0);
    txtOutRotated(canvas.dc(), &r, nullptr, 5, 0);
    RECT ink;
    EXPECT_FALSE(canvas.inkBox(&ink));
}
}  // namespace
