/*
 * Checks how an object's rectangle is stored and rebuilt. It is kept as centre and size, so
 * reading it back puts the corners in order and may shift an odd size by one unit.
 */
#include <gtest/gtest.h>
#include "model/objgeom.h"
#include "tests/model/objtest_util.h"

TEST(ObjRect, StoredAsCentreAndSizeAndReadBack)
{
    struct Row { PageRect in; int32_t cx, cy, w, h; PageRect out; };
    // In the first row the corners are swapped: 4 to 10 gives centre 7 and width 6. In the second,
    // -5 / 2 is cut to -2, so the left edge comes back as -2 - 2 = -4.
    const Row rows[] = {
        {{10, 10, 4, 2}, 7, 6, 6, 8, {4, 2, 10, 10}},
        {{-5, 0, 0, 5}, -2, 2, 5, 5, {-4, 0, 1, 5}},      // odd size at negative coordinates
        {{0, 0, 5, 3}, 2, 1, 5, 3, {0, 0, 5, 3}},
        {{100, 200, 100, 200}, 100, 200, 0, 0, {100, 200, 100, 200}},
    };
    for (const Row& row : rows) {
        GmHandle h = newObj(kObtRectangle);
        obSetRect(h, &row.in);
        PagePoint c = {};
        obGetCenter(h, &c);
        EXPECT_EQ(c.x, row.cx);
        EXPECT_EQ(c.y, row.cy);
        EXPECT_EQ(obGetWidth(h), row.w);
        EXPECT_EQ(obGetHeight(h), row.h);
        PageRect out;
        obGetRect(h, &out);
        EXPECT_EQ(out.left, row.out.left);
        EXPECT_EQ(out.top, row.out.top);
        EXPECT_EQ(out.right, row.out.right);
        EXPECT_EQ(out.bottom, row.out.bottom);
        gmFree(h);
    }
}

TEST(ObjRect, LocalRectangleGivesTheOddUnitToTheRight)
{
    ObjRec r = {};
    r.width = 5;
    r.height = 7;
    // The local rectangle lies around zero, so this centre must have no effect.
    r.cx = 1000;
    PageRect local;
    obGetLocalRect(&r, &local);
    EXPECT_EQ(local.left, -2);
    EXPECT_EQ(local.right, 3);
    EXPECT_EQ(local.top, -3);
    EXPECT_EQ(local.bottom, 4);
}

TEST(ObjRect, NoneHandle)
{
    // Without an object the centre is left as it was, but the rectangle is cleared.
    PagePoint c = {5, 5};
    obGetCenter(nullptr, &c);
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(obGetWidth(nullptr), 0);
    EXPECT_EQ(obGetHeight(nullptr), 0);
    PageRect r = {1, 1, 1, 1};
    obGetRect(nullptr, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 0);
    obSetRect(nullptr, &r);
}
