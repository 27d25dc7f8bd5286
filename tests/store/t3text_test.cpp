// Bounds and text of 3-D text objects.
#include <gtest/gtest.h>
#include <cstring>
#include "store/t3text.h"
#include "foundation/txt.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "tests/support/msgrecorder.h"

namespace {
LOGFONTA arialFont(int32_t height)
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    strcpy(lf.lfFaceName, "Arial");
    return lf;
}

// Builds a text object whose shadow is offset by dx, dy. The default height of 240 must match the
// font that FromTheObjectsText measures on its own, or the sizes expected there no longer hold.
// The caller frees the handle with obFreeTree.
GmHandle make(const char* text, int16_t dx, int16_t dy, int32_t height = 240)
{
    const LOGFONTA lf = arialFont(height);
    const Tx3dColors colours = {0, 0xFF, 0xFFFFFF};
    const ShadowSpec shadow = {dx, dy, 0x808080};
    return tx3dCreate(text, 1, &colours, &shadow, &lf);
}

// Writes the centre straight into the record; the lock ends on return, before the bounds are asked
// for.
void centre(GmHandle h, int32_t x, int32_t y)
{
    GmLock<ObjRec> r(h);
    r->cx = x;
    r->cy = y;
}
}  // namespace

// Width grows by twice the margin plus the size of dx, whatever its sign; height grows by twice
// the margin plus dy with its sign. The result is then centred on the given point. Second row: 100
// + 60 + 20 = 180 gives 410 to 590, and 50 + 60 - 20 = 90 gives 455 to 545.
TEST(Tx3dBounds, GrowRuleTable)
{
    struct Row {
        int32_t dx, dy, margin;
        PageRect want;
    } rows[] = {
        {0, 0, 30, {420, 445, 580, 555}},
        {-20, -20, 30, {410, 455, 590, 545}},
        {20, 40, 30, {410, 425, 590, 575}},
        {0, -40, 0, {450, 495, 550, 505}},
        {-60, 0, 10, {410, 465, 590, 535}},
    };
    for (const Row& c : rows) {
        PageRect rc = {0, 0, 100, 50};
        t3GrowExtent(&rc, c.dx, c.dy, c.margin, PagePoint{500, 500});
        EXPECT_EQ(rc.left, c.want.left) << c.dx << "," << c.dy;
        EXPECT_EQ(rc.top, c.want.top) << c.dx << "," << c.dy;
        EXPECT_EQ(rc.right, c.want.right) << c.dx << "," << c.dy;
        EXPECT_EQ(rc.bottom, c.want.bottom) << c.dx << "," << c.dy;
    }
}

// A 240-unit font: the margin is 30, so offsets 0, 0 give the text's
// extent grown by 30 on every side; -20, -20 widen it by 20 and take 20
// off its height (the top edge moves down).
TEST(Tx3dBounds, FromTheObjectsText)
{
    LeakCheck leaks;
    const LOGFONTA lf = arialFont(240);
    PageRect ext;
    // Expected sizes are counted from this measured extent, so they hold whatever metrics the
    // system's font has.
    txtMeasureFont("Quill", 5, &lf, &ext);
    ASSERT_GT(ext.right - ext.left, 100);
    struct Row {
        int16_t dx, dy;
        int32_t growW, growH;
    } rows[] = {{0, 0, 60, 60}, {-20, -20, 80, 40}, {16, 24, 76, 84}};
    for (const Row& c : rows) {
        GmHandle h = make("Quill", c.dx, c.dy);
        ASSERT_NE(h, nullptr);
        centre(h, 3000, 2000);
        PageRect rc = {};
        ASSERT_EQ(t3TextBounds(h, &rc), 1);
        EXPECT_EQ(rc.right - rc.left, ext.right - ext.left + c.growW) << c.dx;
        EXPECT_EQ(rc.bottom - rc.top, ext.bottom - ext.top + c.growH) << c.dx;
        // An odd width or height cannot be split evenly about a whole-number centre, hence the
        // tolerance of one unit.
        EXPECT_NEAR((rc.left + rc.right) / 2.0, 3000.0, 1.0);
        EXPECT_NEAR((rc.top + rc.bottom) / 2.0, 2000.0, 1.0);
        {
            GmLock<ObjRec> r(h);
            int32_t held = 0;
            EXPECT_EQ(t3Margin(tx3dDataOf(r.get(), &held)), 30);
        }
        obFreeTree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(Tx3dBounds, EmptyTextRemovesKeyOne)
{
    LeakCheck leaks;
    GmHandle h = make("text", 0, 0);
    int32_t count = 0, size = 0;
    {
        GmLock<ObjRec> r(h);
        int32_t held = 0;
        const Tx3dData* d = tx3dDataOf(r.get(), &held);
        EXPECT_STREQ(t3GetText(d, held), "text");
        count = d->count;
        size = d->size;
        // 126 fixed bytes, an 8-byte entry head, then "text" with its NUL: 139.
        EXPECT_EQ(size, 126 + 8 + 5);
    }
    ASSERT_EQ(t3SetText(h, ""), h);
    {
        GmLock<ObjRec> r(h);
        int32_t held = 0;
        const Tx3dData* d = tx3dDataOf(r.get(), &held);
        EXPECT_EQ(t3GetText(d, held), nullptr);
        EXPECT_EQ(d->count, count - 1);
        EXPECT_EQ(d->mask & 1u, 0u);
        EXPECT_EQ(d->size, 126);
        EXPECT_EQ(r->length, 86 + 126);
    }
    // With no text the call returns 0 and must leave the caller's rectangle alone, so it starts
    // with recognisable values.
    PageRect rc = {1, 2, 3, 4};
    EXPECT_EQ(t3TextBounds(h, &rc), 0);
    EXPECT_EQ(rc.left, 1);
    EXPECT_EQ(rc.bottom, 4);
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(Tx3dBounds, CopyReplaceRoundTrip)
{
    LeakCheck leaks;
    GmHandle h = make("abc", 4, 4, 80);
    GmHandle copy = t3CopyData(h);
    ASSERT_NE(copy, nullptr);
    {
        GmLock<int32_t> p(copy);
        // The block starts with its own size: 126 + 8 + 4 for "abc" and its NUL, 138 in all.
        EXPECT_EQ(p.get()[0], 126 + 8 + 4);
    }
    ASSERT_EQ(t3SetKey(copy, 1, "wxyz", 5), copy);
    {
        GmLock<Tx3dData> d(copy);
        d->faceColor = 0x00AA00;
        d->edgeColor = 0x0000BB;
    }
    ASSERT_EQ(t3ReplaceData(h, copy), h);
    // The copy still belongs to the caller after the replacement, so it is freed here.
    gmFree(copy);
    {
        GmLock<ObjRec> r(h);
        int32_t held = 0;
        const Tx3dData* d = tx3dDataOf(r.get(), &held);
        EXPECT_STREQ(t3GetText(d, held), "wxyz");
        EXPECT_EQ(r->length, 86 + 126 + 8 + 5);
        // Replacing the data also carries its face and edge colours into the record's fill and
        // line colours.
        EXPECT_EQ(r->fillColor, 0x00AA00);
        EXPECT_EQ(r->lineColor, 0x0000BB);
    }
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}
