// Check boxes, radio buttons and group boxes: mark and label geometry,
// natural size, command pairs, state drawing, marks and group-box frames.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "formlogic/cmdpair.h"
#include "formlogic/ctlobj.h"
#include "model/obdisp.h"
#include "model/objgeom.h"
#include "tests/formlogic/fldmake.h"
#include "tests/formlogic/fldpix.h"
#include "tests/support/msgrecorder.h"

namespace {
PageRect rectOf(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    return r;
}

// Ink (not white, not the background) inside a pixel rectangle.
int inkIn(const PageCanvas& c, int l, int t, int r, int b, uint32_t except = 0xFFFFFF)
{
    // With the default, only white is left out. A caller passes the frame or fill colour to count
    // the label alone. The right and bottom limits are not part of the area.
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) n += (c.at(x, y) != 0xFFFFFF && c.at(x, y) != except) ? 1 : 0;
    return n;
}
}  // namespace

TEST(Controls, MarkAndLabelRectangles)
{
    const PageRect rect = {0, 0, 2000, 600};
    GmHandle flat = makeControl(kObtCheckbox, 0, -400, "Yes", rect);
    GmHandle solid = makeControl(kObtCheckbox, kCtl3D, -400, "Yes", rect);
    GmHandle left = makeControl(kObtCheckbox, kCtl3D | kCtlLeftText, -400, "Yes", rect);
    PageRect m;
    ctlGetMarkRect(flat, &m);
    // The flat mark is seven eighths of the font height: 400 gives 350. Centred in the 600 high
    // control, its top is (600 - 350) / 2 = 125.
    EXPECT_EQ(m.right - m.left, 350);
    EXPECT_EQ(m.left, 10);
    EXPECT_EQ(m.top, 125);
    ctlGetMarkRect(solid, &m);
    // The 3-D mark is half the font height, 200, and centring it puts its top at (600 - 200) / 2 =
    // 200.
    EXPECT_EQ(m.right - m.left, 200);
    EXPECT_EQ(m.bottom - m.top, 200);
    EXPECT_EQ(m.top, 200);
    ctlGetMarkRect(left, &m);
    // With the label on the left the mark moves to the other side and ends 20 before the right
    // edge at 2000.
    EXPECT_EQ(m.right, 1980);
    EXPECT_EQ(m.left, 1780);
    PageRect l;
    ctlGetLabelRect(solid, &l);
    EXPECT_EQ(l.left, 400);           // max(400, 110 + 200)
    // The label is as high as the font and centred: (600 - 400) / 2 = 100 to 500.
    EXPECT_EQ(l.top, 100);
    EXPECT_EQ(l.bottom, 500);
    ctlGetLabelRect(flat, &l);
    EXPECT_EQ(l.left, 400 + 210);     // b + (a + b) / 2
    ctlGetLabelRect(left, &l);
    EXPECT_EQ(l.right, 1600);
    EXPECT_EQ(l.left, 0);
    // Six fifths of the font height, whatever its sign: 400 gives 480 and 240 gives 288.
    EXPECT_EQ(ctlMarkSize(-400), 480);
    EXPECT_EQ(ctlMarkSize(-240), 288);
    gmFree(flat);
    gmFree(solid);
    gmFree(left);
}

TEST(Controls, NaturalRectangle)
{
    // Only 20 by 20, smaller than any natural size used below, so the size must come from the font
    // and label. The top left corner stays in place.
    const PageRect rect = {100, 100, 120, 120};
    GmHandle bare = makeControl(kObtRadioButton, kCtl3D, -400, nullptr, rect);
    ctlSetNaturalRect(bare);
    PageRect r = rectOf(bare);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right - r.left, 480);
    EXPECT_EQ(r.bottom - r.top, 480);
    GmHandle labelled = makeControl(kObtCheckbox, kCtl3D, -400, "Label text", rect);
    ctlSetRectMin(labelled, &rect);
    r = rectOf(labelled);
    // Read from the record because the measured width depends on the fonts of the machine. The
    // checks below are therefore relations and not fixed numbers.
    const int32_t w = dataIn<CtlFieldData>(labelled)->labelWidth;
    EXPECT_GT(w, 400);
    const int32_t b = r.bottom - r.top;
    EXPECT_GE(b, 480);
    // The label, a square for the mark as wide as the control is high, and half of that as
    // spacing. At a height of 480 this is the label width and 720.
    EXPECT_EQ(r.right - r.left, w + b + b / 2);
    // A larger rectangle is kept.
    const PageRect big = {0, 0, 9000, 1000};
    ctlSetRectMin(labelled, &big);
    EXPECT_EQ(rectOf(labelled).right, 9000);
    gmFree(bare);
    gmFree(labelled);
}

TEST(Controls, CommandPairs)
{
    GmHandle pair = cmdPairMake(nullptr, "", "uncheck B");
    ASSERT_NE(pair, nullptr);
    {
        GmLock<unsigned char> p(pair);
        int32_t total;
        int16_t magic, a, b;
        // The block starts with its total length, then the magic number at 4 and the two text
        // lengths at 6 and 8. The texts follow from 18 without a NUL, so the total here is 18 + 0
        // + 9 = 27.
        memcpy(&total, p.get(), 4);
        memcpy(&magic, p.get() + 4, 2);
        memcpy(&a, p.get() + 6, 2);
        memcpy(&b, p.get() + 8, 2);
        EXPECT_EQ(total, 27);
        EXPECT_EQ(magic, 207);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 9);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.get()) + 18, 9), "uncheck B");
    }
    // An empty text reads back as null and not as an empty block.
    EXPECT_EQ(cmdPairChecked(pair), nullptr);
    GmHandle u = cmdPairUnchecked(pair);
    // The text comes back in a block of its own, ended with a NUL, which the caller frees.
    EXPECT_STREQ(static_cast<const char*>(gmLock(u)), "uncheck B");
    gmUnlock(u);
    gmFree(u);
    // The given pair is replaced and the returned handle must be used from now on.
    pair = cmdPairMake(pair, "check A", "uncheck B");
    GmHandle c = cmdPairChecked(pair);
    EXPECT_STREQ(static_cast<const char*>(gmLock(c)), "check A");
    gmUnlock(c);
    gmFree(c);

    const PageRect rect = {0, 0, 2000, 600};
    GmHandle box = makeControl(kObtCheckbox, kCtl3D, -240, "Yes", rect);
    box = ctlSetCommands(box, pair);
    const CtlFieldData* d = dataIn<CtlFieldData>(box);
    EXPECT_EQ(d->propMask, kCtlCommandsTag);
    // The pair is 18 + 7 + 9 = 34 bytes, and six more go before it in the property data.
    EXPECT_EQ(d->propBytes, 34 + 6);
    EXPECT_EQ(ctlCalcSizeOf(box), 166 + 3 + 4 + 40);
    GmHandle back = ctlGetCommands(box);
    ASSERT_NE(back, nullptr);
    EXPECT_GE(gmSize(back), 34u);
    EXPECT_EQ(*static_cast<const int32_t*>(gmLock(back)), 34);
    gmUnlock(back);
    gmFree(back);
    box = ctlSetCommands(box, nullptr);
    // Removing the commands clears the tag as well as the bytes, so the size returns to what it
    // was before they were set.
    EXPECT_EQ(dataIn<CtlFieldData>(box)->propMask, 0u);
    EXPECT_EQ(ctlCalcSizeOf(box), 166 + 3 + 4);
    // Two empty texts leave nothing to hold, so the result is null. The test does not use pair
    // again after this call.
    EXPECT_EQ(cmdPairMake(pair, "", ""), nullptr);
    gmFree(box);
}

TEST(Controls, CheckStylesAndStates)
{
    PageCanvas c(60, 60);
    ASSERT_TRUE(c.mapped());
    const PageRect rect = {0, 0, 500, 500};
    for (int16_t flags : {int16_t(0), int16_t(kCtl3D)}) {
        for (int16_t style : {int16_t(0), int16_t(1), int16_t(2), int16_t(3)}) {
            GmHandle h = makeControl(kObtCheckbox, flags | kCtlChecked, -600, nullptr, rect);
            // Written straight into the record, so each of the four styles is drawn both flat and
            // in 3-D.
            dataIn<CtlFieldData>(h)->checkStyle = style;
            {
                GmLock<ObjRec> r(h);
                // The mark is drawn in the fill colour and the box is filled with the back colour.
                // Pure blue therefore counts the mark alone.
                r->fillColor = RGB(0, 0, 255);
                r->backColor = RGB(255, 255, 255);
            }
            c.clear();
            obDrawByTypeH(c.dc(), h);
            PageRect m;
            ctlGetMarkRect(h, &m);
            // The mark in the foreground colour lands inside the box for every style.
            auto blue = [&]() {
                int n = 0;
                // The area is taken in by three pixels at the left and top and by two at the right
                // and bottom, to keep the outline of the box out of the count.
                for (int y = m.top / 10 + 3; y < m.bottom / 10 - 2; ++y)
                    for (int x = m.left / 10 + 3; x < m.right / 10 - 2; ++x) n += c.at(x, y) == 0x0000FFu ? 1 : 0;
                return n;
            };
            const int mark = blue();
            EXPECT_GT(mark, 3) << flags << " " << style;
            // Drawing the state false redraws the box without its mark.
            ckbDrawState(c.dc(), h, nullptr, false);
            EXPECT_EQ(blue(), 0) << flags << " " << style;
            // The state is only an argument of the drawing: showing the box unchecked must not
            // change the record.
            EXPECT_TRUE(ctlIsChecked(h));
            // An unchecked box drawn true gets only the mark.
            ctlSetChecked(h, false);
            ckbDrawState(c.dc(), h, nullptr, true);
            // The canvas still shows the empty box from the call before, so adding the mark must
            // give exactly the count of the first full drawing.
            EXPECT_EQ(blue(), mark) << flags << " " << style;
            gmFree(h);
        }
    }
}

TEST(Controls, CrossAndCircleLandWhereExpected)
{
    PageCanvas c(80, 80);
    ASSERT_TRUE(c.mapped());
    const PageRect rect = {0, 0, 600, 600};
    GmHandle h = makeControl(kObtCheckbox, kCtlChecked, -600, nullptr, rect);
    {
        GmLock<ObjRec> r(h);
        r->fillColor = RGB(255, 0, 0);
    }
    obDrawByTypeH(c.dc(), h);
    PageRect m;
    ctlGetMarkRect(h, &m);   // flat: 525 wide from 10
    // Page units to whole pixels: the left edge at 10 is pixel 1 and the right edge at 535 is
    // pixel 53.
    const int l = m.left / 10, t = m.top / 10, r = m.right / 10, b = m.bottom / 10;
    // Flat cross: the diagonals of the box.
    EXPECT_EQ(c.at((l + r) / 2, (t + b) / 2), 0xFF0000u);
    // Ten pixels in and ten down from a top corner lies on a diagonal, as the mark is square.
    EXPECT_EQ(c.at(l + 10, t + 10), 0xFF0000u);
    EXPECT_EQ(c.at(r - 10, t + 10), 0xFF0000u);
    // Straight above the centre is the open space between the arms, so a filled box would fail
    // here.
    EXPECT_EQ(c.at((l + r) / 2, t + 8), 0xFFFFFFu);
    gmFree(h);
}

TEST(Controls, RadioDots)
{
    PageCanvas c(80, 80);
    ASSERT_TRUE(c.mapped());
    const PageRect rect = {0, 0, 600, 600};
    for (int16_t flags : {int16_t(0), int16_t(kCtl3D)}) {
        GmHandle h = makeControl(kObtRadioButton, flags | kCtlChecked, -600, nullptr, rect);
        {
            GmLock<ObjRec> r(h);
            r->fillColor = RGB(0, 128, 0);
            r->backColor = RGB(255, 255, 255);
        }
        c.clear();
        obDrawByTypeH(c.dc(), h);
        PageRect m;
        ctlGetMarkRect(h, &m);
        // Dividing the sum by 20 halves it and turns page units into pixels in one step.
        const int cx = (m.left + m.right) / 20, cy = (m.top + m.bottom) / 20;
        EXPECT_EQ(c.at(cx, cy), 0x008000u) << flags;
        EXPECT_EQ(c.at(cx + 1, cy + 1), 0x008000u) << flags;
        radDrawState(c.dc(), h, nullptr, false);
        // Only the colour of the dot is ruled out, since the pixel may show whatever the empty
        // button has there.
        EXPECT_NE(c.at(cx, cy), 0x008000u) << flags;
        gmFree(h);
    }
    // The dot alone: inset 40 (3-D) or a fifth, moved one pixel right and down.
    c.clear();
    const PageRect box = {100, 100, 500, 500};
    radDrawDot(c.dc(), &box, RGB(0, 0, 0), false);
    // A fifth of the 400 wide box is 80, so the dot starts at 180, pixel 18, and one pixel further
    // after the move. That leaves 18 clear and 20 set.
    EXPECT_TRUE(c.set(30, 30));
    EXPECT_FALSE(c.set(18, 30));
    EXPECT_TRUE(c.set(20, 30));
    c.clear();
    radDrawDot(c.dc(), &box, RGB(0, 0, 0), true);
    // In 3-D the inset of 40 gives 140, pixel 14, and 15 after the move: 16 is set and 13 is
    // clear.
    EXPECT_TRUE(c.set(16, 30));
    EXPECT_FALSE(c.set(13, 30));
    // A box without width must draw nothing at all, not even a single pixel.
    const PageRect none = {100, 100, 100, 500};
    c.clear();
    radDrawDot(c.dc(), &none, RGB(0, 0, 0), true);
    EXPECT_EQ(c.countSet(), 0);
}

TEST(Controls, GroupBoxFrameStopsAtTheLabelGap)
{
    PageCanvas c(220, 120);
    ASSERT_TRUE(c.mapped());
    const PageRect rect = {100, 100, 2100, 1100};
    GmHandle h = makeControl(kObtGroupBox, 0, -250, "Group", rect);
    // Set by hand, so that the gap does not depend on the measured text. It runs from 300 to 1000,
    // pixels 30 to 100.
    dataIn<CtlFieldData>(h)->labelWidth = 600;
    {
        GmLock<ObjRec> r(h);
        r->lineColor = RGB(0, 0, 255);
        r->fillColor = RGB(0, 0, 0);
    }
    obDrawByTypeH(c.dc(), h);
    // Frame top at 100 + 100; gap from 100 + 250 - 50 to 100 + 250 + 50 + 600.
    const int top = 20;
    EXPECT_EQ(c.at(15, top), 0x0000FFu);
    EXPECT_EQ(c.at(150, top), 0x0000FFu);
    // Pixel 60 is inside the gap, while 15 and 150 above lie on the two pieces of the top line.
    EXPECT_NE(c.at(60, top), 0x0000FFu);
    EXPECT_EQ(c.at(10, 60), 0x0000FFu);
    EXPECT_EQ(c.at(210, 60), 0x0000FFu);
    EXPECT_EQ(c.at(100, 110), 0x0000FFu);
    // The area lies within the gap, and the frame colour is left out, so what is counted is the
    // text.
    EXPECT_GT(inkIn(c, 36, 10, 96, 36, 0x0000FF), 5);   // the label
    // A label wider than the box: the top line stops at the gap.
    dataIn<CtlFieldData>(h)->labelWidth = 3000;
    c.clear();
    obDrawByTypeH(c.dc(), h);
    EXPECT_EQ(c.at(15, top), 0x0000FFu);
    EXPECT_NE(c.at(150, top), 0x0000FFu);
    EXPECT_EQ(c.at(210, 60), 0x0000FFu);
    // Without a border: label and background still.
    dataIn<CtlFieldData>(h)->labelWidth = 600;
    // Replaces all the flags, not just the border bit.
    dataIn<CtlFieldData>(h)->flags = kCtlNoBorder;
    {
        GmLock<ObjRec> r(h);
        r->fillKind = kFillSolid;
        r->backColor = RGB(255, 255, 0);
    }
    c.clear();
    obDrawByTypeH(c.dc(), h);
    EXPECT_EQ(c.at(15, top + 1), 0xFFFF00u);
    // This pixel was frame colour before. Without a border the fill reaches the edge.
    EXPECT_EQ(c.at(10, 60), 0xFFFF00u);
    EXPECT_EQ(c.at(100, 60), 0xFFFF00u);
    EXPECT_FALSE(c.at(10, 9) == 0xFFFF00u);   // above the lowered top
    EXPECT_GT(inkIn(c, 36, 10, 96, 36, 0xFFFF00), 5);
    gmFree(h);
}

TEST(Controls, NullHandlesAnswerNothing)
{
    EXPECT_EQ(ctlCalcSizeOf(nullptr), 0);
    EXPECT_FALSE(ctlIsChecked(nullptr));
    EXPECT_FALSE(ctlHasLabel(nullptr));
    EXPECT_EQ(ctlGetLabelDup(nullptr), nullptr);
    EXPECT_EQ(ctlGetCommands(nullptr), nullptr);
    EXPECT_EQ(ctlSetProp(nullptr, 512, "x", 2), nullptr);
    // The calls from here to ckbDrawHandle have no result to check. They pass by returning.
    ctlSetChecked(nullptr, true);
    ctlSetRectMin(nullptr, nullptr);
    ckbDrawState(nullptr, nullptr, nullptr, true);
    radDrawState(nullptr, nullptr, nullptr, true);
    ckbDrawHandle(nullptr, nullptr);
    EXPECT_EQ(cmdPairChecked(nullptr), nullptr);
}

TEST(Controls, SettersKeepTheRecordWhenMemoryRunsOut)
{
    const PageRect rect = {0, 0, 2000, 600};
    GmHandle box = makeControl(kObtCheckbox, kCtl3D, -240, "Yes", rect);
    GmHandle pair = cmdPairMake(nullptr, "check A", "uncheck B");
    const int32_t before = ctlCalcSizeOf(box);
    // Taken after box and pair exist, so the difference counts only what the failing call leaves
    // behind.
    LeakCheck leaks;
    gmFailAfter(1);
    GmHandle out = ctlSetCommands(box, pair);
    gmFailAfter(0);
    // The same handle comes back even on failure, so callers can always assign the result. Whether
    // the commands were stored shows only in the record.
    EXPECT_EQ(out, box);
    EXPECT_EQ(ctlCalcSizeOf(box), before);
    EXPECT_EQ(dataIn<CtlFieldData>(box)->propMask, 0u);
    EXPECT_EQ(leaks.delta(), 0);
    gmFailAfter(1);
    GmHandle same = cmdPairMake(pair, "a much longer checked command text", "b");
    gmFailAfter(0);
    // The longer text needs more room than the pair has. When that fails the old pair is returned
    // whole, with its first text still readable.
    EXPECT_EQ(same, pair);
    GmHandle c = cmdPairChecked(pair);
    EXPECT_STREQ(static_cast<const char*>(gmLock(c)), "check A");
    gmUnlock(c);
    gmFree(c);
    gmFree(pair);
    gmFree(box);
}
