// Entry fields: the one-line height, the text rectangle inside each frame,
// line counts, growing to the display text, rescaling, properties, list
// sources and the field's drawing.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "graphics/fldframe.h"
#include "formlogic/fldrec.h"
#include "model/obdisp.h"
#include "model/objgeom.h"
#include "model/tag.h"
#include "richtext/txmeasure.h"
#include "tests/formlogic/fldmake.h"
#include "tests/formlogic/fldpix.h"
#include "tests/support/msgrecorder.h"

namespace {
// Expected heights are built from this measurement, because the line height depends on the font
// the system picks. Taking and releasing the DC pass the same txUseRefDC() choice.
int32_t lineHeight(const LOGFONTA& lf)
{
    HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
    const int32_t h = txGetLineHeight(dc, &lf);
    txReleaseMeasureDC(nullptr, dc, txUseRefDC());
    return h;
}

int32_t heightOf(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    return r.bottom - r.top;
}

// Writes both flags straight into the record, so no layout runs and the height stays as it was
// made.
void setMultiline(GmHandle h)
{
    dataIn<EntryFieldData>(h)->textFlags |= kFtfMultiline | kFtfMultiline2;
}
}  // namespace

// The pad is 80 units above and 80 below, hence 160. A null font answers 0, not the bare padding.
TEST(EntryFields, OneLineHeightIsLineHeightAndTwoPads)
{
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    strcpy(lf.lfFaceName, "Arial");
    const int32_t lh = lineHeight(lf);
    ASSERT_GT(lh, 0);
    EXPECT_EQ(fldSingleLineHeight(&lf), lh + 160);
    EXPECT_EQ(fldSingleLineHeight(nullptr), 0);
}

TEST(EntryFields, TextRectangleInsideEachFrame)
{
    PageCanvas c(10, 10);   // 10 page units to the device pixel
    ASSERT_TRUE(c.mapped());
    // The inset follows the low byte of the style. Plain frames lose 80 a side; kinds 4 and 0x0D
    // lose a quarter of each dimension, 2000 / 4 = 500 and 600 / 4 = 150. A quarter of the 20 by
    // 20 ellipse is 5, under its frame width of 40, so 40 is taken and the result turns inside
    // out: 20 - 40 = -20. A corner of 800 insets by a quarter of itself, 200. Link value 8 takes
    // 180 more off the right, 1920 to 1740.
    const struct {
        PageRect in;
        int16_t style;
        int32_t corner, link;
        PageRect out;
    } cases[] = {
        {{0, 0, 2000, 600}, 0x0001, 0, 0, {80, 80, 1920, 520}},
        {{0, 0, 2000, 600}, 0x0004, 0, 0, {500, 150, 1500, 450}},
        {{0, 0, 2000, 600}, 0x000D, 0, 0, {500, 150, 1500, 450}},
        {{0, 0, 20, 20}, 0x0304, 0, 0, {40, 40, -20, -20}},          // never less than the frame width
        {{0, 0, 2000, 600}, 0x0008, 0, 0, {0, 80, 2000, 520}},       // cells keep the full width
        {{0, 0, 2000, 600}, 0x030B, 0, 0, {0, 80, 2000, 520}},
        {{0, 0, 600, 1200}, 0x0003, 0, 0, {80, 80, 520, 1120}},
        {{0, 0, 2000, 2000}, 0x0003, (800 << 16) | 800, 0, {200, 200, 1800, 1800}},
        {{0, 0, 2000, 600}, 0x0001, 0, 8, {80, 80, 1740, 520}},      // room for the list button
        {{0, 0, 100, 600}, 0x0001, 0, 8, {80, 80, 20, 520}},         // too narrow: right kept
        {{0, 0, 2000, 600}, 0x0001, 0, 1, {80, 80, 1920, 520}},
    };
    for (const auto& k : cases) {
        PageRect r = k.in;
        fldTextRect(&r, k.style, k.corner, k.link);
        EXPECT_EQ(r.left, k.out.left) << k.style;
        EXPECT_EQ(r.top, k.out.top) << k.style;
        EXPECT_EQ(r.right, k.out.right) << k.style;
        EXPECT_EQ(r.bottom, k.out.bottom) << k.style;
    }
}

TEST(EntryFields, CellWidthAndResizingClearsCells)
{
    // The corner value packs the cells for this kind: width 200 in the low word, count 5 in the
    // high word.
    const PageRect rect = {0, 0, 1000, 400};
    GmHandle h = makeField(kObtEntry, 0x0008, 200 | (5 << 16), -240, rect);
    EXPECT_TRUE(fldHasCellFrame(h));
    EXPECT_EQ(fldCellWidth(h), 200);
    EntryFieldData* d = dataIn<EntryFieldData>(h);
    d->corner = 0xFFFF;
    EXPECT_EQ(fldCellWidth(h), 0);
    d->corner = 200 | (5 << 16);
    const PageRect wider = {0, 0, 2000, 400};
    EXPECT_EQ(fldSetRect(h, &wider), h);
    // After the resize five cells of 200 would no longer fill the field, and the packed value is
    // dropped to 0. The data pointer is fetched afresh instead of reusing d across the call.
    EXPECT_EQ(dataIn<EntryFieldData>(h)->corner, 0u);
    PageRect now;
    obGetRect(h, &now);
    EXPECT_EQ(now.right, 2000);
    gmFree(h);
}

TEST(EntryFields, RescaledCorners)
{
    // The low word scales with the width and the high word with the height: doubling the width
    // takes 60 to 120, doubling the height takes 100 to 200. Style 1 gets 0 back instead of a
    // scaled corner.
    const PageRect a = {0, 0, 1000, 400}, wide = {0, 0, 2000, 400}, tall = {0, 0, 1000, 800}, flat = {0, 0, 1000, 0};
    const uint32_t c = (100u << 16) | 60u;
    EXPECT_EQ(fldScaleFrameCorner(c, 3, &a, &wide), (100u << 16) | 120u);
    EXPECT_EQ(fldScaleFrameCorner(c, 3, &a, &tall), (200u << 16) | 60u);
    EXPECT_EQ(fldScaleFrameCorner(0, 3, &a, &tall), 0u);
    EXPECT_EQ(fldScaleFrameCorner(c, 1, &a, &tall), 0u);
    EXPECT_EQ(fldScaleFrameCorner(c, 8, &flat, &tall), c);   // no old size: kept
}

TEST(EntryFields, LineCounts)
{
    const PageRect rect = {0, 0, 3000, 1000};
    GmHandle multi = makeField(kObtEntry, 0x0001, 0, -240, rect);
    setMultiline(multi);
    // The return value tells whether the height changed. Counts 0 and 1 leave this multiline field
    // alone, and asking for 3 a second time answers 0 because the height already fits.
    EXPECT_EQ(fldSetLineCount(multi, 0), 0);
    EXPECT_EQ(heightOf(multi), 1000);
    EXPECT_EQ(fldSetLineCount(multi, 1), 0);
    EXPECT_EQ(heightOf(multi), 1000);
    const int32_t lh = lineHeight(dataIn<EntryFieldData>(multi)->font);
    EXPECT_EQ(fldSetLineCount(multi, 3), 1);
    EXPECT_EQ(heightOf(multi), 3 * lh + 160);
    EXPECT_EQ(fldGetLineCount(multi), 3);
    EXPECT_EQ(fldSetLineCount(multi, 3), 0);

    GmHandle single = makeField(kObtEntry, 0x0001, 0, -240, rect);
    // Without the multiline flags the field goes to one line even when 5 are asked for. The answer
    // is still 1, since the height moved from 1000 to lh + 160.
    EXPECT_EQ(fldSetLineCount(single, 5), 1);
    EXPECT_EQ(heightOf(single), lh + 160);
    EXPECT_EQ(fldGetLineCount(single), 1);

    // Ruled: the pitch of the rules is the line unit.
    dataIn<EntryFieldData>(multi)->textFlags |= kFtfRuled;
    EXPECT_TRUE(fldIsRuled(multi));
    // A font height of 240 gives a pitch of 240 * 4 / 3 = 320. Four lines take 4 * 320 + 160 =
    // 1440, and the count reads back as (1440 - 160) / 320 = 4.
    EXPECT_EQ(fldRulePitchLocked(dataIn<EntryFieldData>(multi)), 320);
    fldSetLineCount(multi, 4);
    EXPECT_EQ(heightOf(multi), 4 * 320 + 160);
    EXPECT_EQ(fldGetLineCount(multi), 4);
    gmFree(multi);
    gmFree(single);
}

TEST(EntryFields, PaddingOfRoundedAndElliptic)
{
    const PageRect rect = {0, 0, 600, 1200};
    GmHandle round = makeField(kObtEntry, 0x0003, 0, -240, rect);
    // fldPadHeight works the opposite way to fldTextRect: it goes from a text height to the field
    // height that holds it. The inset counts twice, so 80 adds 160 and the 200 of a corner of 800
    // adds 400.
    EXPECT_EQ(fldPadHeight(round, 300), 300 + 160);
    dataIn<EntryFieldData>(round)->corner = (800u << 16) | 800u;
    EXPECT_EQ(fldPadHeight(round, 300), 300 + 400);
    GmHandle ell = makeField(kObtEntry, 0x0304, 0, -240, rect);
    // An ellipse leaves the middle half of its height to the text: 600 - 2 * 150 = 300. Doubling
    // 40 gives 80, whose quarter of 20 is under the frame width, so two frame widths are added
    // instead and the field becomes 120 high.
    EXPECT_EQ(fldPadHeight(ell, 300), 300 + 300);
    EXPECT_EQ(fldPadHeight(ell, 40), 40 + 80);   // frame width 40 at least
    gmFree(round);
    gmFree(ell);
}

TEST(EntryFields, DisplayTextGrowsTheFieldNeverShrinks)
{
    const PageRect rect = {0, 0, 1200, 500};
    GmHandle h = makeField(kObtEntry, 0x0001, 0, -240, rect);
    setMultiline(h);
    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    // The byte count includes the closing NUL. The setter returns the handle to go on with, so it
    // replaces h.
    h = fldSetProp(h, kFpDisplayText, text.c_str(), static_cast<int32_t>(text.size() + 1));
    h = fldLayoutText(nullptr, h);
    const int32_t grown = heightOf(h);
    EXPECT_GT(grown, 500);
    PageRect r;
    obGetRect(h, &r);
    EXPECT_EQ(r.top, 0);   // downwards
    const char* shortText = "x";
    h = fldSetProp(h, kFpDisplayText, shortText, 2);
    h = fldLayoutText(nullptr, h);
    EXPECT_EQ(heightOf(h), grown);
    EXPECT_TRUE(obIsWellFormed(h));
    gmFree(h);
}

TEST(EntryFields, SizeAndProperties)
{
    const PageRect rect = {0, 0, 1000, 400};
    GmHandle h = makeField(kObtEntry, 0x0001, 0, -240, rect, "Price");
    EXPECT_EQ(fldCalcSizeOf(h), 86 + 6 + 100);
    h = fldSetProp(h, kFpHelp, "help!", 6);
    h = fldSetProp(h, kFpDefault, "12", 3);
    h = fldSetProp(h, kFpEquation, "a+b", 4);
    // Each property costs 6 bytes on top of its data, NUL included: 6 + 6 = 12, 3 + 6 = 9 and 4 +
    // 6 = 10.
    EXPECT_EQ(fldCalcSizeOf(h), 86 + 6 + 100 + 12 + 9 + 10);
    // Null data removes the property. Mask, count, byte total and record size must all follow
    // together; 12 + 10 = 22 bytes of entries remain.
    h = fldSetProp(h, kFpDefault, nullptr, 0);
    const EntryFieldData* d = dataIn<EntryFieldData>(h);
    EXPECT_EQ(d->propMask, kFpHelp | kFpEquation);
    EXPECT_EQ(d->propCount, 2);
    EXPECT_EQ(d->propBytes, 12 + 10);
    EXPECT_EQ(fldCalcSizeOf(h), 86 + 6 + 100 + 22);
    char buf[16] = "junk";
    EXPECT_EQ(fldReadProp(h, kFpHelp, buf), 1);
    EXPECT_STREQ(buf, "help!");
    // A missing property also empties the buffer, so the "help!" left by the previous read cannot
    // pass for its value.
    EXPECT_EQ(fldReadProp(h, kFpDefault, buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(fldReadPropN(h, kFpHelp, buf, 3), 1);
    EXPECT_EQ(std::string(buf, 3), "hel");
    EXPECT_TRUE(fldHasEquation(h));
    GmHandle dup = fldGetPropDup(h, kFpEquation);
    ASSERT_NE(dup, nullptr);
    // The duplicate holds the data alone, "a+b" and its NUL, without the 6-byte entry head. The
    // caller frees it.
    EXPECT_EQ(gmSize(dup), 4u);
    gmFree(dup);
    unsigned char style[18] = {0, 4, 0, 0, 0x11, 0x22, 0x33, 0};
    h = fldSetRuleStyle(h, style);
    unsigned char back[18] = {};
    EXPECT_EQ(fldGetRuleStyle(h, back), 1);
    EXPECT_EQ(memcmp(style, back, 18), 0);
    gmFree(h);
}

TEST(EntryFields, LinkMapKeepsItsOwnLength)
{
    const PageRect rect = {0, 0, 1000, 400};
    GmHandle h = makeField(kObtEntry, 0x0001, 0, -240, rect);
    GmHandle block = gmReAlloc(nullptr, 12);
    {
        GmLock<unsigned char> p(block);
        // The leading int16 is the map's own length and counts itself: 2 + 8 = 10. The last two of
        // the block's 12 bytes lie outside the map, so the stored entry takes 10 + 6 = 16.
        const int16_t own = 10;
        memcpy(p.get(), &own, 2);
        memcpy(p.get() + 2, "linkmap!", 8);
    }
    h = fldSetLinkMap(h, block);
    GmHandle back = fldGetLinkMap(h);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(memcmp(gmLock(back), gmLock(block), 10), 0);
    gmUnlock(back);
    gmUnlock(block);
    gmFree(back);
    EXPECT_EQ(dataIn<EntryFieldData>(h)->propBytes, 16);
    {
        GmLock<unsigned char> p(block);
        const int16_t own = 400;   // longer than its bytes: not stored
        memcpy(p.get(), &own, 2);
    }
    // Removing the first map beforehand lets the checks below tell a refused store from a leftover
    // one. The block stays the caller's throughout and is freed here.
    h = fldSetLinkMap(h, nullptr);
    EXPECT_EQ(fldSetLinkMap(h, block), h);
    EXPECT_EQ(fldGetLinkMap(h), nullptr);
    EXPECT_EQ(dataIn<EntryFieldData>(h)->propBytes, 0);
    gmFree(block);
    gmFree(h);
}

TEST(EntryFields, SettersKeepTheRecordWhenMemoryRunsOut)
{
    const PageRect rect = {0, 0, 1000, 400};
    GmHandle h = makeField(kObtEntry, 0x0001, 0, -240, rect);
    h = fldSetProp(h, kFpHelp, "help", 5);
    const int32_t before = fldCalcSizeOf(h);
    // Counting starts once the field and its first property exist, so only what the failing setter
    // allocates can show up.
    LeakCheck leaks;
    gmFailAfter(1);
    GmHandle out = fldSetProp(h, kFpDefault, "a long default value", 21);
    gmFailAfter(0);
    EXPECT_EQ(out, h);
    EXPECT_EQ(fldCalcSizeOf(h), before);
    EXPECT_EQ(dataIn<EntryFieldData>(h)->propMask, kFpHelp);
    EXPECT_EQ(leaks.delta(), 0);
    gmFree(h);
}

TEST(EntryFields, ListSources)
{
    char text[] = "a.lst,sec";
    GmHandle file = nullptr, second = nullptr;
    // A relative name gets the base folder and a backslash in front. The text buffer is writable,
    // and the check further down requires it to come back as it was.
    ASSERT_TRUE(fldSplitSource("C:\\forms", text, &file, &second));
    EXPECT_STREQ(static_cast<const char*>(gmLock(file)), "C:\\forms\\a.lst");
    gmUnlock(file);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(static_cast<const char*>(gmLock(second)), "sec");
    gmUnlock(second);
    EXPECT_STREQ(text, "a.lst,sec");
    gmFree(file);
    gmFree(second);

    char lines[] = "D:\\x\\b.lst\nwhere a, b";
    // A path with its own drive is not joined to the base. The newline is the separator here, so
    // the comma stays inside the second part.
    ASSERT_TRUE(fldSplitSource("C:\\forms", lines, &file, &second));
    EXPECT_STREQ(static_cast<const char*>(gmLock(file)), "D:\\x\\b.lst");
    gmUnlock(file);
    EXPECT_STREQ(static_cast<const char*>(gmLock(second)), "where a, b");
    gmUnlock(second);
    gmFree(file);
    gmFree(second);

    char empty[] = "";
    EXPECT_FALSE(fldSplitSource("C:\\", empty, &file, &second));
    // Both variables still held handles freed above, so null proves that a refusal resets them.
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(second, nullptr);

    GmHandle joined = fldJoinSource("a.lst", "sec");
    EXPECT_STREQ(static_cast<const char*>(gmLock(joined)), "a.lst\nsec");
    gmUnlock(joined);
    gmFree(joined);
    joined = fldJoinSource("a.lst", "");
    EXPECT_STREQ(static_cast<const char*>(gmLock(joined)), "a.lst");
    gmUnlock(joined);
    gmFree(joined);
}

TEST(EntryFields, NullHandlesAnswerNothing)
{
    char buf[8] = "x";
    EXPECT_EQ(fldCalcSizeOf(nullptr), 0);
    EXPECT_EQ(fldGetPropDup(nullptr, kFpHelp), nullptr);
    EXPECT_EQ(fldReadProp(nullptr, kFpHelp, buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(fldSetProp(nullptr, kFpHelp, "a", 2), nullptr);
    EXPECT_EQ(fldLockDisplayText(nullptr), nullptr);
    EXPECT_FALSE(fldIsRuled(nullptr));
    EXPECT_FALSE(fldIsVertical(nullptr));
    EXPECT_FALSE(fldHasEquation(nullptr));
    EXPECT_EQ(fldCellWidth(nullptr), 0);
    EXPECT_EQ(fldGetLineCount(nullptr), 1);
    EXPECT_EQ(fldSetLineCount(nullptr, 3), 0);
    EXPECT_EQ(fldSetRect(nullptr, nullptr), nullptr);
    EXPECT_EQ(fldLayoutText(nullptr, nullptr), nullptr);
    fldDrawHandle(nullptr, nullptr);
}

TEST(EntryFields, VerticalNeedsAnInstalledAtFace)
{
    const PageRect rect = {0, 0, 1000, 400};
    GmHandle h = makeField(kObtEntry, 0x0001, 0, -240, rect);
    strcpy(dataIn<EntryFieldData>(h)->font.lfFaceName, "@Quillvane Test Face");
    // Stands in for the installed-font lookup, so the first half does not depend on the fonts of
    // the machine.
    fldSetVerticalFaceCheck([](const char* face) { return face[0] == '@'; });
    EXPECT_TRUE(fldSetVertical(h, true));
    EXPECT_TRUE(fldIsVertical(h));
    // Escapement counts tenths of a degree, so 2700 is 270 degrees.
    EXPECT_EQ(dataIn<EntryFieldData>(h)->font.lfEscapement, 2700);
    EXPECT_TRUE(fldSetVertical(h, false));
    EXPECT_EQ(dataIn<EntryFieldData>(h)->font.lfOrientation, 0);
    // Null brings the installed-font lookup back. The check is not tied to this field, so a
    // leftover lambda would steer later calls too.
    fldSetVerticalFaceCheck(nullptr);
    // The installed-font check: no such face here.
    fldSetVertical(h, true);
    EXPECT_FALSE(fldIsVertical(h));
    gmFree(h);
}

TEST(EntryFields, DrawsBackgroundRulesAndOutline)
{
    PageCanvas c(220, 140);
    ASSERT_TRUE(c.mapped());
    const PageRect rect = {0, 0, 2000, 1200};
    GmHandle h = makeField(kObtEntry, 0x0001, 0, -240, rect);
    setMultiline(h);
    dataIn<EntryFieldData>(h)->textFlags |= kFtfRuled;
    {
        GmLock<ObjRec> r(h);
        r->fillKind = kFillSolid;
        r->backColor = RGB(255, 255, 0);
        r->lineColor = RGB(0, 0, 255);
    }
    obDrawByTypeH(c.dc(), h);
    // Pixels compare as 0xRRGGBB, while a COLORREF keeps red in its low byte. Lacking a rule style
    // of its own, the field draws its rules in lineColor. They fall at 80 + 320 = 400, 720 and
    // 1040, which are pixels 40, 72 and 104; the next, 1360, is past the text bottom at 1120.
    EXPECT_EQ(c.at(100, 20), 0xFFFF00u);          // background
    EXPECT_EQ(c.at(0, 60), 0x0000FFu);            // outline
    for (int y : {40, 72, 104}) EXPECT_EQ(c.at(100, y), 0x0000FFu) << y;   // rules every 320 from 80
    EXPECT_EQ(c.at(100, 56), 0xFFFF00u);
    EXPECT_EQ(c.at(100, 115), 0xFFFF00u);         // none at or below the text bottom
    // A rule style of its own: dotted red.
    unsigned char style[18] = {};
    style[1] = 5;
    const int32_t red = RGB(255, 0, 0);
    memcpy(style + 4, &red, 4);
    h = fldSetRuleStyle(h, style);
    c.clear();
    obDrawByTypeH(c.dc(), h);
    int reds = 0;
    // The 180 sampled columns keep clear of the outline. A solid rule would turn them all red and
    // a missing one none, so a count well between shows a broken line.
    for (int x = 10; x < 190; ++x) reds += c.at(x, 40) == 0xFF0000u ? 1 : 0;
    EXPECT_GT(reds, 20);
    EXPECT_LT(reds, 180);
    gmFree(h);
}
