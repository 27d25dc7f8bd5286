// Typing into the order form recalculates its total in the real runtime
// window: Total follows each new Qty and Price typed, the page's
// equations being recalculated after every number left.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
// The order page's rows (page units), top to bottom.
RECT recalcRow(int i) { return RECT{2160, 720 + i * 720, 7200, 720 + i * 720 + 480}; }
const RECT kRecalcQty = recalcRow(1), kRecalcPrice = recalcRow(2), kRecalcTotal = recalcRow(3);
}  // namespace

TEST(ZoltRecalc, TotalFollowsEveryQuantityAndPriceTyped)
{
    Install in("recalc");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    // The page opens with its first field, Customer, entered; Tab goes on
    // to Qty.
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "tab", "Qty")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "3 tab", "Price")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "2 . 5 tab", "Notes")) << messageLine(z) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kRecalcTotal, "7.50")) << z.openDialogs();
    // Back to Qty with Shift+Tab: a new quantity changes the total.
    ASSERT_TRUE(typeUntil(z, "shift+tab", "Price")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "shift+tab", "Qty")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "end back 4 tab", "Price")) << messageLine(z) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kRecalcQty, "4"));
    EXPECT_TRUE(comesToShow(z, l, kRecalcTotal, "10.00")) << z.openDialogs();
    // And again: the total follows the next quantity too.
    ASSERT_TRUE(typeUntil(z, "shift+tab", "Qty")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "end back 1 2 tab", "Price")) << messageLine(z) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kRecalcTotal, "30.00")) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kRecalcPrice, "2.50"));
    z.end();
}
