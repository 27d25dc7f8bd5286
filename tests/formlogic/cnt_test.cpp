// Counters and entry references: frames only, rescale keeps the corner,
// the ">> name" label and its repaint area.
#include <gtest/gtest.h>
#include <windows.h>
#include "formlogic/cntobj.h"
#include "foundation/app.h"
#include "model/obdisp.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "tests/formlogic/fldmake.h"
#include "tests/formlogic/fldpix.h"

// Draws counter and entry reference records on a small canvas and reads pixels back, then resizes
// them and asks for their label and repaint area. Ten page units make one pixel, so a rectangle
// from 100 to 1100 covers pixels 10 to 110. Each test makes its own records and frees them. The
// runtime switch is shared by the whole program, so the test that sets it also puts it back.
TEST(CountersAndReferences, DrawTheirFrameOnly)
{
    PageCanvas c(160, 80);
    ASSERT_TRUE(c.mapped());
    const PageRect rect = {100, 100, 1100, 500};
    GmHandle cnt = makeCounter(0x0001, 0, rect);
    {
        GmLock<ObjRec> r(cnt);
        r->fillKind = kFillSolid;
        r->backColor = RGB(0, 255, 0);
        r->lineColor = RGB(255, 0, 0);
    }
    obDrawByTypeH(c.dc(), cnt);
    // Pixel 60 is well inside and shows the fill, while pixel 10 is the left edge at 100 and shows
    // the line colour.
    EXPECT_EQ(c.at(60, 30), 0x00FF00u);
    EXPECT_EQ(c.at(10, 30), 0xFF0000u);
    GmHandle ref = makeEntryRef(0x0009, 200 | (5 << 16), "PRICE", rect);
    c.clear();
    obDrawByTypeH(c.dc(), ref);
    // Five parts of the 1000 wide frame are 200 each, so the first divider is at 100 + 200 = 300,
    // pixel 30. Pixel 40 is halfway to the next.
    EXPECT_TRUE(c.set(30, 30));   // a cell divider
    EXPECT_FALSE(c.set(40, 30));
    EXPECT_EQ(cntGetFrame(cnt), 1);
    EXPECT_EQ(erfGetFrame(ref), 9);
    EXPECT_EQ(erfGetAlign(ref), 4);
    gmFree(cnt);
    gmFree(ref);
}

TEST(CountersAndReferences, ResizingKeepsTheCorner)
{
    // Scaling the corner with the rectangle would turn 50 into 150 and 40 into 90, so an unchanged
    // value cannot come about by chance.
    const PageRect rect = {0, 0, 1000, 400}, big = {0, 0, 3000, 900};
    GmHandle cnt = makeCounter(0x0003, (40u << 16) | 50u, rect);
    GmHandle ref = makeEntryRef(0x0003, (40u << 16) | 50u, "PRICE", rect);
    EXPECT_TRUE(obScaleOther(cnt, &big));
    EXPECT_TRUE(obScaleOther(ref, &big));
    EXPECT_EQ(dataIn<CounterData>(cnt)->corner, (40u << 16) | 50u);
    EXPECT_EQ(dataIn<EntryRefData>(ref)->corner, (40u << 16) | 50u);
    PageRect r;
    obGetRect(cnt, &r);
    EXPECT_EQ(r.right, 3000);
    obGetRect(ref, &r);
    EXPECT_EQ(r.bottom, 900);
    unsigned char buf[104];
    EXPECT_TRUE(cntCopyData(cnt, buf));
    EXPECT_EQ(memcmp(buf, dataIn<CounterData>(cnt), 104), 0);
    EXPECT_FALSE(cntCopyData(nullptr, buf));
    gmFree(cnt);
    gmFree(ref);
}

TEST(CountersAndReferences, LabelTextAndRepaintArea)
{
    const PageRect rect = {1000, 1000, 2000, 1400};
    GmHandle ref = makeEntryRef(0x0001, 0, "PRICE", rect);
    // Filled beforehand, so that an empty result must have been written.
    char out[256] = "junk";
    erfLabelText(dataIn<EntryRefData>(ref), out);
    EXPECT_STREQ(out, ">> PRICE");
    GmHandle none = makeEntryRef(0x0001, 0, "", rect);
    erfLabelText(dataIn<EntryRefData>(none), out);
    EXPECT_STREQ(out, "");
    erfLabelText(nullptr, out);
    EXPECT_STREQ(out, "");
    PageCanvas c(10, 10);
    PageRect withName, without, plain;
    obGetDrawRect(c.dc(), ref, &withName);
    obGetDrawRect(c.dc(), none, &without);
    // The runtime adds no labels: the plain repaint area.
    appSetRuntime(1);
    obGetDrawRect(c.dc(), none, &plain);
    appSetRuntime(0);
    EXPECT_EQ(without.left, plain.left);
    EXPECT_EQ(without.right, plain.right);
    EXPECT_EQ(without.top, plain.top);
    EXPECT_EQ(without.bottom, plain.bottom);
    // The name may only widen the area. Equality is allowed because a short label can fit inside
    // the frame.
    EXPECT_GE(withName.right - withName.left, without.right - without.left);
    gmFree(ref);
    gmFree(none);
}
