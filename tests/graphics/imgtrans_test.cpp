// The wipe transition on memory DCs: strips that cover the width once, the
// bitmap painted whole, the parameters passed unchanged, a failure that
// paints nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <vector>
#include "graphics/imgtrans.h"
#include "tests/support/dib32.h"

namespace {
// Checks the wipe's strip arithmetic by itself, then paints 64 x 48 bitmaps into larger memory DCs
// and counts the coloured pixels. HookGuard installs recordTrans as the transition hook for the
// length of a test, and each paint adds one TransCall to the list behind calls(). That list
// outlives a test, so the guard empties it first.
struct TransCall {
    int32_t params[10];
    int strips;
};
std::vector<TransCall>& calls()
{
    static std::vector<TransCall> v;
    return v;
}
void recordTrans(const int32_t params[10], int strips)
{
    TransCall c;
    // The size is taken from the member, since the array parameter is only a pointer.
    memcpy(c.params, params, sizeof c.params);
    c.strips = strips;
    calls().push_back(c);
}

struct HookGuard {
    ImgTransHook old;
    HookGuard() : old(imgSetTransHook(recordTrans)) { calls().clear(); }
    ~HookGuard() { imgSetTransHook(old); }
};

TEST(ImgTrans, WipeStripsCoverTheWidthOnce)
{
    // The edges follow w * (i + 1) / n cut to a whole number: 5 pixels in 8 strips give 5 / 8 = 0,
    // then 10 / 8 = 1. The last strip ends on the width, as 801 does, and a count of 0 gives 0.
    const struct {
        int w, i, n, want;
    } cases[] = {{800, 0, 8, 100}, {800, 7, 8, 800}, {801, 6, 8, 700}, {801, 7, 8, 801}, {5, 0, 8, 0},
                 {5, 1, 8, 1},     {0, 3, 8, 0},     {100, 0, 1, 100}, {100, 0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.want, imgWipeStripRight(c.w, c.i, c.n)) << c.w << " " << c.i;
}

TEST(ImgTrans, PaintsTheBitmapWholeAndPassesTheParameters)
{
    HookGuard guard;
    Dib32 src(64, 48, 0xFF0000);
    SelectObject(src.dc, src.old);   // the bitmap free for the transition's own DC
    Dib32 dst(80, 60, 0x000000);
    // Exactly 64 x 48, the size of the bitmap. Right and bottom are exclusive, so the last painted
    // pixel is (71, 53).
    const RECT r = {8, 6, 72, 54};
    const int32_t params[10] = {3, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(imgPaintTransition(dst.dc, src.bmp, &r, params));
    EXPECT_EQ(64 * 48, dst.count(0xFF0000));
    EXPECT_EQ(0x000000u, dst.at(7, 6));
    EXPECT_EQ(0xFF0000u, dst.at(8, 6));
    EXPECT_EQ(0xFF0000u, dst.at(71, 53));
    ASSERT_EQ(1u, calls().size());
    EXPECT_EQ(8, calls()[0].strips);
    EXPECT_EQ(0, memcmp(params, calls()[0].params, sizeof params));
    SelectObject(src.dc, src.bmp);

    // Code 0 paints at once; no bitmap paints nothing and fails.
    const int32_t none[10] = {0};
    Dib32 plain(80, 60, 0x000000);
    Dib32 src2(64, 48, 0x00FF00);
    SelectObject(src2.dc, src2.old);
    EXPECT_TRUE(imgPaintTransition(plain.dc, src2.bmp, &r, none));
    EXPECT_EQ(64 * 48, plain.count(0x00FF00));
    SelectObject(src2.dc, src2.bmp);
    Dib32 empty(80, 60, 0x000000);
    EXPECT_FALSE(imgPaintTransition(empty.dc, nullptr, &r, params));
    EXPECT_EQ(80 * 60, empty.count(0x000000));
    // The failed paint reaches the hook as well, with 0 strips.
    ASSERT_EQ(3u, calls().size());
    EXPECT_EQ(1, calls()[1].strips);
    EXPECT_EQ(0, calls()[2].strips);
}

}  // namespace
