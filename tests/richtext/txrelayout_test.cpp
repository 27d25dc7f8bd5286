// Relayout of text objects: edges kept by the alignment, the size limits,
// vertical text, shrinking, untouched text, and splitting at a height.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "model/obj.h"
#include "model/objgeom.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "tests/richtext/txobjtest.h"
#include "tests/support/msgrecorder.h"
#include "tests/richtext/rttesthelp.h"

namespace {

// The rectangle runs from 1000 to 4000 and the text is 2000 wide. Left and justified text keep the
// left edge, right-aligned text keeps the right edge, and centred text keeps the middle: 2500 less
// 1000 gives 1500.
TEST(TxRelayout, HorizontalEdgesFollowTheAlignment)
{
    const struct {
        uint16_t align;
        int32_t left, right;
    } cases[] = {{0, 1000, 3000}, {1, 1500, 3500}, {2, 2000, 4000}, {0x100, 1000, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        LeakCheck leaks;
        GmHandle h = makeText(kRect, pitchFormat(0, c.align), std::string(20, 'w'));
        ASSERT_NE(nullptr, h);
        // Replaces the text with one whose line info states the size, so the expected edges do not
        // depend on a font. The line is 2000 wide and 300 high.
        storeLaidOut(h, Rt().lineInfo(20, 2000, 300, 240).t(std::string(20, 'w').c_str()).s());
        EXPECT_EQ(1, txRelayout(h, true, true));
        PageRect r = rectOf(h);
        EXPECT_EQ(c.left, r.left);
        EXPECT_EQ(c.right, r.right);
        EXPECT_EQ(1000, r.top);
        EXPECT_EQ(1300, r.bottom);
        // Index 0 is the stored width and index 1 the stored height.
        EXPECT_EQ(2000, storedSize(h, 0));
        EXPECT_EQ(300, storedSize(h, 1));
        gmFree(h);
        EXPECT_EQ(0, leaks.delta());
    }
}

// Here the width comes from a real font and can vary, so only its relation to the edges is
// checked: left must be 4000 less the stored width.
TEST(TxRelayout, ReWrappedTextKeepsItsRightEdge)
{
    GmHandle h = makeText(kRect, pitchFormat(0, 2), "");
    // The call returns the handle to go on with, so the old value is replaced.
    h = txSetText(nullptr, h, std::string(20, 'w').c_str(), kTxKindRich);
    EXPECT_EQ(1, txRelayout(h, true, true));
    // Right-aligned: the right edge stays whatever the font measures.
    PageRect r = rectOf(h);
    EXPECT_EQ(4000, r.right);
    EXPECT_EQ(4000 - storedSize(h, 0), r.left);
    EXPECT_GT(storedSize(h, 0), 0);
    gmFree(h);
}

TEST(TxRelayout, SizeLimitsWarnWithTheirTexts)
{
    // The two limits differ at their edge. A width of exactly 28800 already warns and 28799 does
    // not, while a height of 96 * 300 = 28800 passes and only 97 * 300 = 29100 is cut to 28800
    // with a warning.
    const struct {
        int lines, lineH, lineW;
        int32_t width, height;
        const char* box;
    } cases[] = {
        {1, 300, 28800, 28800, 300, "Text width too large.  The text may not be properly drawn"},
        {1, 300, 28799, 28799, 300, nullptr},
        {96, 300, 100, 100, 28800, nullptr},
        {97, 300, 100, 100, 28800, "Text height too large.  The text may not be properly drawn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        MsgRecorder boxes;
        // 30000 is wider than the limit, so the result comes from the limit and not from the
        // object's own width.
        PageRect wide = {0, 0, 30000, 1000};
        GmHandle h = makeText(wide, pitchFormat(), "");
        storeLaidOut(h, linesOfHeight(c.lines, c.lineH, c.lineW));
        EXPECT_EQ(1, txRelayout(h, true, true));
        EXPECT_EQ(c.width, storedSize(h, 0));
        EXPECT_EQ(c.height, storedSize(h, 1));
        PageRect r = rectOf(h);
        EXPECT_EQ(c.width, r.right - r.left);
        EXPECT_EQ(c.height, r.bottom - r.top);
        if (c.box) {
            ASSERT_EQ(1u, boxes.count());
            EXPECT_EQ(c.box, boxes.last().text);
        } else {
            EXPECT_EQ(0u, boxes.count());
        }
        // Without the warn flag nothing is shown, the size still cut.
        boxes.clear();
        EXPECT_EQ(1, txRelayoutEx(h, true, true, false));
        EXPECT_EQ(0u, boxes.count());
        gmFree(h);
    }
}

// Vertical lines stack sideways, so the width is the number of lines times their height: 2 * 300 =
// 600. Right-to-left text keeps its right edge at 4000 and grows to 3400; the other direction
// keeps 1000 and grows to 1600.
TEST(TxRelayout, VerticalTextGrowsAwayFromItsFixedEdge)
{
    const struct {
        int32_t flags;
        int32_t left, right;
    } cases[] = {{kTxfVertical | kTxfRightToLeft, 3400, 4000}, {kTxfVertical, 1000, 1600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        PageRect start = {1000, 1000, 4000, 4000};
        GmHandle h = makeText(start, pitchFormat(c.flags), "");
        storeLaidOut(h, linesOfHeight(1, 300));
        // Brings the object down from 3000 to the width of one line. Without this step the second
        // line would fit in the old width, and the call below, which may not shrink, would have
        // nothing to grow.
        txRelayout(h, false, true);
        storeLaidOut(h, linesOfHeight(2, 300));   // one more line
        EXPECT_EQ(1, txRelayout(h, false, false));
        PageRect r = rectOf(h);
        EXPECT_EQ(c.left, r.left);
        EXPECT_EQ(c.right, r.right);
        EXPECT_EQ(600, storedSize(h, 0));
        gmFree(h);
    }
}

// The last argument of txRelayout allows shrinking. Three lines end at 1000 + 900 = 1900; with one
// line left, the bottom moves up to 1300 only if that argument is true. The top stays in both
// cases.
TEST(TxRelayout, ShrinkingOnlyWhenAllowed)
{
    for (bool shrink : {false, true}) {
        SCOPED_TRACE(shrink);
        GmHandle h = makeText(kRect, pitchFormat(), "");
        storeLaidOut(h, linesOfHeight(3, 300));
        txRelayout(h, false, true);
        EXPECT_EQ(1900, rectOf(h).bottom);
        storeLaidOut(h, linesOfHeight(1, 300));   // two lines deleted
        txRelayout(h, false, shrink);
        EXPECT_EQ(shrink ? 1300 : 1900, rectOf(h).bottom);
        EXPECT_EQ(1000, rectOf(h).top);
        gmFree(h);
    }
}

TEST(TxRelayout, UntouchedTextIsLeftAlone)
{
    GmHandle h = makeText(kRect, pitchFormat(), "");
    storeLaidOut(h, linesOfHeight(3, 300));
    obSetFlags(h, kObfUntouchedText, true);
    // A return of 0 says that nothing was done, here because of the flag and below because of the
    // null handle.
    EXPECT_EQ(0, txRelayout(h, true, true));
    PageRect r = rectOf(h);
    EXPECT_EQ(kRect.left, r.left);
    EXPECT_EQ(kRect.right, r.right);
    EXPECT_EQ(kRect.bottom, r.bottom);
    gmFree(h);
    EXPECT_EQ(0, txRelayout(nullptr, true, true));
}

// Fitted text takes the rectangle its glyphs cover, each time its text
// changes: lines of chosen heights, glyphs of Courier New's (metric-fixed)
// 180 units a character at this size.
TEST(TxRelayout, FittedTextFollowsItsGlyphs)
{
    LeakCheck leaks;
    GmHandle h = makeText(kRect, pitchFormat(kTxfCurve), "");
    ASSERT_NE(nullptr, h);
    // The right edge follows the glyphs and not the width in the line info: four characters give
    // 1000 + 4 * 180 = 1720 although the line states 400. In the second step the longest line
    // counts, 1000 + 6 * 180 = 2080. The last step is narrower again, so the size of an earlier
    // text must not linger.
    const struct {
        std::string text;
        int32_t right, bottom;
    } steps[] = {
        {Rt().lineInfo(4, 400, 300, 240).t("wwww").s(), 1720, 1300},
        {Rt().lineInfo(7, 600, 300, 240).t("wwwwww\r").lineInfo(2, 200, 300, 240).t("ww").s(), 2080, 1600},
        {Rt().lineInfo(2, 200, 500, 400).t("ww").s(), 1360, 1500},
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.right);
        storeLaidOut(h, c.text);
        EXPECT_EQ(1, txRelayout(h, true, true));
        PageRect r = rectOf(h);
        EXPECT_EQ(1000, r.left);
        EXPECT_EQ(1000, r.top);
        EXPECT_EQ(c.right, r.right);
        EXPECT_EQ(c.bottom, r.bottom);
    }
    gmFree(h);
}

// Two lines need 600 of the 1000 units between 1000 and 2000. They go to the top, to the middle
// (1500 less 300 gives 1200) or to the bottom (2000 less 600 gives 1400). Without a vertical bit
// the top is used.
TEST(TxRelayout, FitHeightPlacesByTheVerticalBits)
{
    const struct {
        uint16_t align;
        int32_t top, bottom;
    } cases[] = {{0x4, 1000, 1600}, {0x8, 1200, 1800}, {0x10, 1400, 2000}, {0, 1000, 1600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        GmHandle h = makeText(kRect, pitchFormat(0, c.align), "");
        storeLaidOut(h, linesOfHeight(2, 300));
        EXPECT_EQ(1, txFitHeight(nullptr, h));
        EXPECT_EQ(c.top, rectOf(h).top);
        EXPECT_EQ(c.bottom, rectOf(h).bottom);
        EXPECT_EQ(0, txFitHeight(nullptr, h));   // already fitted
        gmFree(h);
    }
}

// Only whole lines stay behind. The second line runs from 300 to 600, so a cut at 450 moves it on
// together with the third. The kept part is the same handle with its text shortened.
TEST(TxSplit, AtAHeightInsideTheSecondLine)
{
    LeakCheck leaks;
    GmHandle h = makeText(kRect, pitchFormat(), "");
    storeLaidOut(h, linesOfHeight(3, 300));
    GmHandle kept = nullptr;
    GmHandle rest = txSplitAtHeight(nullptr, h, 450, &kept);
    ASSERT_NE(nullptr, rest);
    EXPECT_EQ(h, kept);
    EXPECT_EQ("a", visibleText(h));
    EXPECT_EQ("bc", visibleText(rest));
    {
        GmLock<ObjRec> r(rest);
        // The new object is not chained to another one, so the caller can free it alone.
        EXPECT_EQ(nullptr, r->next);
        EXPECT_EQ(kObtText, r->type);
    }
    gmFree(rest);
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

// A height of 100 has no room for the first line of 300, so a copy of the whole object moves on.
// At exactly 900 all three lines fit and nothing is returned.
TEST(TxSplit, HeightsAboveTheFirstLineOrBelowTheText)
{
    const struct {
        int32_t height;
        bool copy;      // the whole object moves on
        bool nothing;   // everything fits
    } cases[] = {{100, true, false}, {0, true, false}, {-50, true, false}, {900, false, true}, {5000, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        LeakCheck leaks;
        GmHandle h = makeText(kRect, pitchFormat(), "");
        storeLaidOut(h, linesOfHeight(3, 300));
        // A value that is neither null nor h, so the checks below show that the call sets kept in
        // both outcomes.
        GmHandle kept = reinterpret_cast<GmHandle>(1);
        GmHandle rest = txSplitAtHeight(nullptr, h, c.height, &kept);
        if (c.copy) {
            ASSERT_NE(nullptr, rest);
            EXPECT_EQ(nullptr, kept);
            EXPECT_EQ("abc", visibleText(rest));
        }
        if (c.nothing) {
            EXPECT_EQ(nullptr, rest);
            EXPECT_EQ(h, kept);
        }
        // Even when kept is null, h is intact and still belongs to the caller, so both handles are
        // freed.
        EXPECT_EQ("abc", visibleText(h));
        gmFree(rest);
        gmFree(h);
        EXPECT_EQ(0, leaks.delta());
    }
}

// The limit's bottom sets the cut: the object starts at 1000, so 1450 leaves room for 450 units
// and one line. What is left over is placed at the limit's top left corner, 200 by 300.
TEST(TxSplit, AtALimitTheOverflowMovesToItsTopLeft)
{
    GmHandle h = makeText(kRect, pitchFormat(), "");
    storeLaidOut(h, linesOfHeight(3, 300));
    // The rectangle must match the three lines before it is compared with a limit.
    txRelayout(h, false, true);
    const PageRect limit = {200, 300, 9000, 1450};
    GmHandle kept = nullptr;
    GmHandle rest = txSplitAt(nullptr, h, &limit, &kept);
    ASSERT_NE(nullptr, rest);
    EXPECT_EQ(h, kept);
    EXPECT_EQ(200, rectOf(rest).left);
    EXPECT_EQ(300, rectOf(rest).top);
    gmFree(rest);
    // Within the limit: nothing to split.
    const PageRect roomy = {0, 0, 9000, 9000};
    rest = txSplitAt(nullptr, h, &roomy, &kept);
    EXPECT_EQ(nullptr, rest);
    EXPECT_EQ(h, kept);
    // Starting below the limit: the whole object moves on.
    const PageRect above = {0, 0, 9000, 500};
    rest = txSplitAt(nullptr, h, &above, &kept);
    ASSERT_NE(nullptr, rest);
    EXPECT_EQ(nullptr, kept);
    gmFree(rest);
    gmFree(h);
}

// Lets the allocation fail at four different points of the split. Whatever the point, kept must be
// h. Without a second object h has its full text, and with one the split is complete, so a
// half-finished split cannot pass.
TEST(TxSplit, AllocationFailureLeavesTheObject)
{
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        MsgRecorder boxes;
        GmHandle h = makeText(kRect, pitchFormat(), "");
        storeLaidOut(h, linesOfHeight(3, 300));
        // Starts after the object is made, so only blocks of the split itself are counted.
        LeakCheck leaks;
        GmHandle kept = nullptr;
        gmFailAfter(n);
        GmHandle rest = txSplitAtHeight(nullptr, h, 450, &kept);
        // Turned off before the checks, so that they do not run into the failure themselves.
        gmFailAfter(0);
        EXPECT_EQ(h, kept);
        if (!rest) EXPECT_EQ("abc", visibleText(h));
        else EXPECT_EQ("a", visibleText(h));
        gmFree(rest);
        EXPECT_EQ(0, leaks.delta());
        gmFree(h);
    }
}

} // namespace

namespace {
// Three lines of 300 need 900 units: right-to-left text keeps 4000 and starts at 3100, the other
// direction keeps 1000 and ends at 1900. A second call finds the width fitted and returns 0.
TEST(TxRelayout, VerticalWidthFitsAwayFromItsFixedEdge)
{
    for (bool rtl : {true, false}) {
        GmHandle h = makeText({1000, 1000, 4000, 4000}, pitchFormat(kTxfVertical | (rtl ? kTxfRightToLeft : 0)), "");
        storeLaidOut(h, linesOfHeight(3, 300));
        EXPECT_EQ(1, txFitVertWidth(nullptr, h));
        PageRect r = rectOf(h);
        EXPECT_EQ(rtl ? 3100 : 1000, r.left);
        EXPECT_EQ(rtl ? 4000 : 1900, r.right);
        EXPECT_EQ(0, txFitVertWidth(nullptr, h));
        gmFree(h);
    }
}

// The text is 900 high. Growing only leaves 5000 as it is, while the unconditional call shrinks it
// and keeps the bottom: 5000 less 900 gives 4100.
TEST(TxRelayout, FittingARectangleToAText)
{
    TxFormat f = pitchFormat(0, 0x10);
    const std::string text = linesOfHeight(3, 300);
    PageRect r = {0, 0, 2000, 5000};
    txFitRectToText(text.c_str(), &f, &r, true);   // grow only: already tall enough
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(5000, r.bottom);
    txFitRectToTextAlways(text.c_str(), &f, &r);   // placed at the bottom
    EXPECT_EQ(4100, r.top);
    EXPECT_EQ(5000, r.bottom);
    f.align = 0x8;
    // Centred on 50, the middle of the old height, the 900 units reach from -400 to 500, so the
    // top may become negative.
    r = {0, 0, 2000, 100};
    txFitRectToText(text.c_str(), &f, &r, true);
    EXPECT_EQ(-400, r.top);
    EXPECT_EQ(500, r.bottom);
}
} // namespace
