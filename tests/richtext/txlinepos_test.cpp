// Positions in a line, break search, re-measuring, snapping, turned bounds
// and simple text seen as a text object.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "model/objgeom.h"
#include "richtext/txattr.h"
#include "richtext/txcode.h"
#include "richtext/txlinepos.h"
#include "richtext/txmeasure.h"
#include "richtext/txtext.h"
#include "tests/richtext/txobjtest.h"
#include "tests/support/msgrecorder.h"
#include "tests/richtext/rttesthelp.h"

namespace {

// With a fixed pitch of 100, each character advances 100 page units whatever font is found, so the
// widths and positions expected below are character counts times 100.
TxFmtState courierState()
{
    TxFmtState st = plainState();
    strcpy(st.font.lfFaceName, "Courier New");
    st.fixedPitch = 100;
    return st;
}

TEST(TxFindBreak, LastChanceThatFits)
{
    MemDC dc;
    // The stops matter only to the row with a tab count; the other rows pass a count of 0 and a
    // null array.
    const int32_t stops[] = {720, 1440};
    const struct {
        std::string text;
        int32_t width;
        int tabs;
        int want;   // offset, -1 for none
    } cases[] = {
        {"ab cd ef", 450, 0, 3},
        {"ab cd ef", 650, 0, 6},
        {"ab cd", 1000, 0, -1},
        {"abcdefgh", 450, 0, 4},     // no chance: cut between characters
        {"abcdefgh", 50, 0, 1},      // one character at least
        {"ab\ncd", 1000, 0, 3},
        {"ab\rcd", 5000, 0, 3},
        {"a\tbcdefghijk", 1000, 2, 2},
    };
    // At width 450 four characters of "ab cd ef" fit, and the last blank among them is at 2, so
    // the break falls after it at 3; at 650 the blank at 5 fits too, giving 6. In the tab row "a"
    // ends at 100, the tab runs to 720 and "d" would end at 1020, past 1000, so the break goes
    // back to just after the tab. A line feed or carriage return breaks even when the whole text
    // would fit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.width));
        TxFmtState st = courierState();
        // The result points into the text passed in, so subtracting its start gives the offset;
        // null means that the text fits without a break.
        const char* got = txFindBreak(dc.get(), c.text.c_str(), &st, c.width, c.tabs, c.tabs ? stops : nullptr);
        EXPECT_EQ(c.want, got ? static_cast<int>(got - c.text.c_str()) : -1);
    }
}

TEST(TxLinePos, XToOffsetAndBack)
{
    MemDC dc;
    // The nearest character boundary wins and a midpoint goes to the right: 349 gives 3, 350 gives
    // 4. Positions outside the text are held to its ends, so -5 gives 0 and 1000 gives 4.
    const struct {
        int32_t x;
        int32_t want;
    } cases[] = {{0, 0}, {40, 0}, {50, 1}, {60, 1}, {349, 3}, {350, 4}, {399, 4}, {-5, 0}, {1000, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        TxFmtState st = courierState();
        EXPECT_EQ(c.want, txXToOffset(dc.get(), "abcd", 4, &st, c.x, 0, nullptr));
    }
    // The loop includes 4, because the position after the last character is a valid offset too.
    for (int n = 0; n <= 4; ++n) {
        TxFmtState st = courierState();
        EXPECT_EQ(100 * n, txOffsetToX(dc.get(), "abcd", n, &st, 0, nullptr)) << n;
    }
    // A tab's advance gives the tab's own offset.
    const int32_t stops[] = {720, 1440};
    // The tab runs from 100 to 720. An x of 500 is past its middle, yet the answer is 1: a tab is
    // not rounded to its nearer edge as a character is. "b" then covers 720 to 820, so 790 is
    // beyond its middle at 770 and gives 3.
    TxFmtState st = courierState();
    EXPECT_EQ(1, txXToOffset(dc.get(), "a\tb", 3, &st, 500, 2, stops));
    st = courierState();
    EXPECT_EQ(3, txXToOffset(dc.get(), "a\tb", 3, &st, 790, 2, stops));
    st = courierState();
    EXPECT_EQ(820, txOffsetToX(dc.get(), "a\tb", 3, &st, 2, stops));
    // Codes take no room: the offset after a bold code.
    std::string bold = Rt().t("a").code(kTxBoldOn).t("b").s();
    st = courierState();
    // "b" covers 100 to 200, so 160 rounds to its right edge, and the offset returned there still
    // counts the bytes of the bold code.
    EXPECT_EQ(static_cast<int32_t>(bold.size()), txXToOffset(dc.get(), bold.c_str(), static_cast<int32_t>(bold.size()), &st, 160, 0, nullptr));
}

TEST(TxLinePos, RemeasuringLeavesTrailingBlanksOut)
{
    MemDC dc;
    TxFmtState st = plainState();
    // One 32-bit result carries both width and height, so it is compared through txExtentWidth and
    // txExtentHeight.
    int32_t ab = txMeasureLineRuns(dc.get(), "ab", 2, &st, 0, nullptr);
    st = plainState();
    int32_t blanks = txMeasureLineRuns(dc.get(), "ab   ", 5, &st, 0, nullptr);
    st = plainState();
    int32_t inner = txMeasureLineRuns(dc.get(), "a b", 3, &st, 0, nullptr);
    EXPECT_GT(txExtentWidth(ab), 0);
    EXPECT_EQ(txExtentWidth(ab), txExtentWidth(blanks));
    // A blank between characters still counts; only those at the end of the line are dropped.
    EXPECT_GT(txExtentWidth(inner), txExtentWidth(ab));
    EXPECT_GT(txExtentHeight(ab), 0);
    // Ruled text takes the ruled pitch: 240 + 80.
    st = plainState();
    st.layoutFlags = 0x2;
    EXPECT_EQ(320, txExtentHeight(txMeasureLineRuns(dc.get(), "ab", 2, &st, 0, nullptr)));
}

TEST(TxLinePos, SnappingToUnits)
{
    const std::string s = Rt().t("a").code(kTxBoldOn).t("b").obj(kTxObjSymbol, "xy").t("c").s();
    // a at 0, the code 1..5, b at 6, the object 7..13, c at 14.
    const struct {
        int32_t offset, want;
    } cases[] = {{0, 0}, {1, 1}, {3, 1}, {5, 1}, {6, 6}, {7, 7}, {10, 7}, {14, 14}, {15, 15}, {40, 15}, {-3, 0}};
    TxFmtState st = plainState();
    // An offset inside a code or an object goes back to its first byte, 3 to 1 and 10 to 7, so
    // that an edit cannot split one. The end of the string, 15, is a valid position and the limit
    // for larger offsets.
    for (const auto& c : cases) EXPECT_EQ(c.want, txSnapToChar(s.c_str(), &st, c.offset)) << c.offset;
}

TEST(TxLinePos, TurnedBounds)
{
    const struct {
        int16_t angle;
        PageRect want;
    } cases[] = {{0, {0, 0, 2000, 1000}}, {900, {500, -500, 1500, 1500}}, {2700, {500, -500, 1500, 1500}},
                 {1800, {0, 0, 2000, 1000}}};
    // The box keeps its centre, here (1000, 500). A quarter turn swaps the half extents 1000 and
    // 500, which gives 500 to 1500 across and -500 to 1500 down; a half turn gives the same box
    // again.
    for (const auto& c : cases) {
        PageRect r = {0, 0, 2000, 1000};
        txRotateBound(&r, c.angle);
        EXPECT_EQ(c.want.left, r.left) << c.angle;
        EXPECT_EQ(c.want.top, r.top) << c.angle;
        EXPECT_EQ(c.want.right, r.right) << c.angle;
        EXPECT_EQ(c.want.bottom, r.bottom) << c.angle;
    }
}

GmHandle simpleObj(const PageRect& rc, const char* text)
{
    LOGFONTA lf = plainState().font;
    GmHandle h = txNewSimpleTextWith(nullptr, &lf, 0, 0, 0, text);
    obSetRect(h, &rc);
    {
        // The lock ends with this block, before the handle goes to the caller, who must free it.
        // The three colours differ so that a mix-up would show.
        GmLock<ObjRec> r(h);
        r->lineColor = 0x11;
        r->fillColor = 0x22;
        r->backColor = 0x33;
        r->layer = 1;
    }
    return h;
}

TEST(TxFromSimple, TheTextRectangleAndFormat)
{
    LeakCheck leaks;
    GmHandle s = simpleObj({1000, 1000, 4000, 2000}, "");
    GmHandle t = txFromSimple(s);
    ASSERT_NE(nullptr, t);
    PageRect r = rectOf(t);
    // The text rectangle lies 80 units inside the simple object on each side: 1000 + 80 and 4000 -
    // 80. The empty text leaves the height alone.
    EXPECT_EQ(1080, r.left);
    EXPECT_EQ(1080, r.top);
    EXPECT_EQ(3920, r.right);
    EXPECT_EQ(1920, r.bottom);
    {
        GmLock<ObjRec> rec(t);
        EXPECT_EQ(kObtText, rec->type);
        EXPECT_EQ(0x219, txFormatOf(rec.get())->flags);
        EXPECT_EQ(1, txFormatOf(rec.get())->background);
        EXPECT_EQ(0x22, rec->fillColor);
    }
    EXPECT_EQ(0, txGetTextLen(t));
    gmFree(t);
    // The simple object is as it was.
    EXPECT_EQ(1000, rectOf(s).left);
    gmFree(s);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxFromSimple, TextThatNeedsMoreRoomGrowsTheSimpleObject)
{
    LeakCheck leaks;
    GmHandle s = simpleObj({1000, 1000, 4000, 1200}, "one\rtwo\rthree");
    GmHandle t = txFromSimple(s);
    ASSERT_NE(nullptr, t);
    // A frame 200 high less 80 at top and bottom leaves 40, so a larger height means that the
    // three lines made it grow.
    EXPECT_GT(rectOf(t).bottom - rectOf(t).top, 40);   // grown to its text
    EXPECT_EQ(1080, rectOf(t).top);
    gmFree(t);
    // This call changes the simple object itself, moving its bottom and keeping its top.
    txFitSimpleHeight(s);
    EXPECT_GT(rectOf(s).bottom, 1200);
    EXPECT_EQ(1000, rectOf(s).top);
    const int32_t bottom = rectOf(s).bottom;
    txFitSimpleHeight(s);   // fitted already
    EXPECT_EQ(bottom, rectOf(s).bottom);
    gmFree(s);
    EXPECT_EQ(0, leaks.delta());
}

} // namespace
