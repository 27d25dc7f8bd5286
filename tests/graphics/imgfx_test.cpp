// Picture effects of bitmap objects: every code's pixels on small pictures
// of known colours, the cases that change nothing, refusals and memory
// failures (the object then as it was, nothing leaked).
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "graphics/bmpmake.h"
#include "graphics/bmpobj.h"
#include "graphics/imgeffect.h"
#include "model/obdata.h"
#include "model/obdisp.h"
#include "tests/graphics/grtest_util.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
using Pixels = std::vector<std::vector<uint32_t>>;   // rows top first, 0x00RRGGBB

// The width comes from the first row alone and the lookup indexes px[y][x] directly, so px needs
// at least one row and rows of equal length.
GmHandle dibOf(const Pixels& px)
{
    int h = static_cast<int>(px.size()), w = static_cast<int>(px[0].size());
    return makeDib24(w, h, [&](int x, int y) { return px[y][x]; });
}

// A bitmap object of the pixels, 15 page units to a pixel, at (1500, 1500).
GmHandle picture(const Pixels& px)
{
    GmHandle d = dibOf(px);
    GmHandle h = bmpNewFromDibH(d, PagePoint{1500, 1500}, 1);
    // The DIB goes here because the caller receives only the object and has just that one handle
    // to free.
    gmFree(d);
    int h2 = static_cast<int>(px.size()), w = static_cast<int>(px[0].size());
    PageRect rc = {1500, 1500, 1500 + 15 * w, 1500 + 15 * h2};
    // The frame is set by hand so that tests can count on it: three by two pixels fill 45 x 30
    // page units, which the rotation and mirror tests compare.
    obSetRect(h, &rc);
    return h;
}

GmHandle uniform(int w, int h, uint32_t colour) { return picture(Pixels(h, std::vector<uint32_t>(w, colour))); }

// Reads through a DIB copy and frees it again, so looking at an object leaves no memory behind.
// Without a DIB the result is empty, which fails a comparison with expected pixels instead of
// stopping the run.
Pixels pixelsOf(GmHandle obj)
{
    GmHandle dib = bmpGetDibCopy(obj);
    Pixels out;
    if (!dib) return out;
    int32_t w = 0, h = 0;
    bmpGetSrcSize(obj, &w, &h);
    for (int y = 0; y < h; ++y) {
        out.emplace_back();
        for (int x = 0; x < w; ++x) out.back().push_back(dibPixel(dib, x, y));
    }
    gmFree(dib);
    return out;
}

// Takes the record up to its own length field, headers included, so that "nothing changed" covers
// the bookkeeping as well as the pixels. Two locks are held on one handle: p for the bytes, r for
// the length.
std::vector<unsigned char> fxRecordBytes(GmHandle h)
{
    GmLock<unsigned char> p(h);
    GmLock<ObjRec> r(h);
    return std::vector<unsigned char>(p.get(), p.get() + r->length);
}

// Applies the effect, expecting the handle back and the changed flag.
Pixels apply(GmHandle h, int16_t code, int16_t a, int16_t b = 0, int16_t wantChanged = 1)
{
    // Starts at -1, a value no test expects, so a flag the effect forgot to write fails whether 0
    // or 1 is wanted.
    int16_t changed = -1;
    // Tests go on using h after the call and free it themselves, so the effect has to hand back
    // that same handle even when the picture changes size.
    EXPECT_EQ(imgApplyEffect(h, code, a, b, &changed), h);
    EXPECT_EQ(changed, wantChanged) << "code " << code << " a " << a << " b " << b;
    return pixelsOf(h);
}

// One pixel through one effect.
uint32_t onePixel(uint32_t colour, int16_t code, int16_t a, int16_t b = 0)
{
    GmHandle h = uniform(1, 1, colour);
    Pixels p = apply(h, code, a, b);
    obFreeTree(h);
    // The marker has bits above the low 24, so it can't equal an expected 0x00RRGGBB colour and a
    // picture without pixels shows up as a mismatch.
    return p.empty() ? 0xDEADBEEF : p[0][0];
}

// The channels come back signed so that tests can subtract them and take the distance either way.
int32_t chR(uint32_t c) { return static_cast<int32_t>((c >> 16) & 0xFF); }
int32_t chG(uint32_t c) { return static_cast<int32_t>((c >> 8) & 0xFF); }
int32_t chB(uint32_t c) { return static_cast<int32_t>(c & 0xFF); }

// Six different grays, numbered 1 to 6 in reading order, so after a turn or flip a pixel's value
// tells where it came from.
const Pixels kThreeByTwo = {{0x010101, 0x020202, 0x030303}, {0x040404, 0x050505, 0x060606}};
}  // namespace

TEST(ImgFx, LevelsAreTenTimesThePercentLimitedInThirtyTwoBits)
{
    // 4000 and 6554 catch a product kept in 16 bits. 4000 x 10 = 40000 would wrap to -25536 and
    // end at -1000, while 6554 x 10 = 65540 would wrap to 4; both must end at 1000.
    const struct { int32_t percent, level; } kCases[] = {
        {0, 0},        {1, 10},       {-1, -10},       {15, 150},     {100, 1000},
        {150, 1000},   {-150, -1000}, {4000, 1000},   {-4000, -1000}, {6554, 1000},
        {32767, 1000}, {-32768, -1000},
    };
    for (const auto& c : kCases) EXPECT_EQ(imgEffectLevel(c.percent), c.level) << c.percent;
}

// Saturation rows follow from the gray value of the colour. For 0xC04040 that is 102; at +50 the
// distances grow by half, so 192 becomes 102 + 135 = 237 (0xED) and 64 becomes 102 - 57 = 45
// (0x2D). At -100 only the gray is left: red gives 77 (0x4D).
TEST(ImgFx, ColourLevelsAreIdentityAtZeroMonotoneAndClamped)
{
    // Brightness adds level x 255 / 1000, rounded: level 100 gives 25.5, so 26, and level 200
    // gives 51. Results are held to 0..255, so 0x10 - 26 ends at 0 while 0x30 - 26 gives 0x16.
    const struct { int16_t code, a, b; uint32_t in, out; } kCases[] = {
        {1, 150, 0, 0x102030, 0xFFFFFF},   // level 1000
        {1, -150, 0, 0x102030, 0x000000},  // level -1000
        {1, 10, 0, 0x102030, 0x2A3A4A},    // +26
        {1, 20, 0, 0x102030, 0x435363},    // +51
        {1, -10, 0, 0x102030, 0x000616},
        {1, 10, 0, 0xF0F0F0, 0xFFFFFF},
        {3, 50, 0, 0x40A080, 0x00C080},    // level 500: twice the distance from 128
        {3, -50, 0, 0x40A080, 0x609080},   // half the distance
        {3, 100, 0, 0x7F8180, 0x00FF80},
        {3, -100, 0, 0x00FF10, 0x808080},
        {4, 120, 0, 0xFF0000, 0x00FF00},
        {4, -120, 0, 0xFF0000, 0x0000FF},
        {4, 90, 0, 0x808080, 0x808080},    // grays have no hue
        {5, -100, 0, 0xFF0000, 0x4D4D4D},
        {5, -50, 0, 0xFF0000, 0xA62626},
        {5, 50, 0, 0xC04040, 0xED2D2D},
        {17, 10, 0, 0x102030, 0x2A3A4A},
        {17, 0, 50, 0x40A080, 0x00C080},
        {17, 10, 50, 0x102030, 0x000014},  // 42, 58, 74 pushed away from 128
        {18, 120, 0, 0xFF0000, 0x00FF00},
        {18, 0, -100, 0xFF0000, 0x4D4D4D},
        {18, 120, -100, 0xFF0000, 0x969696},
    };
    // The rows of codes 17 and 18 with both parameters set also fix the order of their two steps.
    // Contrast before brightness would turn 0x102030 into 0x1A1A1A, not 0x000014. Removing the
    // saturation of red before turning its hue would leave 0x4D4D4D, not the 0x969696 of green.
    for (const auto& c : kCases)
        EXPECT_EQ(onePixel(c.in, c.code, c.a, c.b), c.out) << "code " << c.code << " a " << c.a << " b " << c.b;
}

TEST(ImgFx, ParametersAskingForNothingChangeNothing)
{
    LeakCheck leaks;
    // Three kinds of request are mixed here: codes without an effect, amounts of zero or whole
    // turns (3600 and -7200 tenths of a degree), and parameters outside an effect's range.
    // Solarize with 0 is absent on purpose, since it does change pixels.
    const struct { int16_t code, a, b; } kCases[] = {
        {9, 1, 0},   {9, 65, 0},  {9, 0, 0},    {19, -1, 0}, {19, 101, 0}, {20, 0, 0},  {20, 101, 0},
        {20, 50, 4}, {8, 5, 5},   {22, 5, 0},   {100, 1, 0}, {-1, 5, 0},   {0, 5, 0},   {1, 0, 0},
        {2, 0, 0},   {3, 0, 0},   {4, 0, 0},    {5, 0, 0},   {17, 0, 0},   {18, 0, 0},  {16, 0, 0},
        {16, 3600, 0}, {16, -7200, 0}, {11, 0, 0}, {11, 1, 0}, {11, -3, 0}, {21, 0, 0}, {21, 1, 0},
        {21, 65, 0}, {10, 0, 0},  {10, 1, 0},   {10, 101, 0}, {10, -5, 0},
    };
    for (const auto& c : kCases) {
        GmHandle h = picture(kThreeByTwo);
        std::vector<unsigned char> before = fxRecordBytes(h);
        int16_t changed = -1;
        EXPECT_EQ(imgApplyEffect(h, c.code, c.a, c.b, &changed), h);
        EXPECT_EQ(changed, 0) << "code " << c.code << " a " << c.a;
        // The flag alone isn't enough: the record must match byte for byte, so a rewrite that
        // reports 0 fails too.
        EXPECT_EQ(fxRecordBytes(h), before) << "code " << c.code << " a " << c.a;
        obFreeTree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

// The threshold is the percentage of 255, and only channels strictly above it are inverted. At 50
// the value 128 stays while 129 becomes 255 - 129 = 126 (0x7E).
TEST(ImgFx, SolarizeFiftyPercentInvertsChannelsAboveOneHundredTwentyEight)
{
    EXPECT_EQ(onePixel(0x7F8081, 19, 50), 0x7F807E);
    EXPECT_EQ(onePixel(0x00FF80, 19, 0), 0x00007F);   // every channel above 0
    // At 100 the threshold is 255 and no channel lies above it. The pixels stay as they were, yet
    // the helper still expects the changed flag to be 1.
    EXPECT_EQ(onePixel(0xFFFEFD, 19, 100), 0xFFFEFD);
    // 99 percent of 255 is 252, so 255, 254 and 253 all lie above it and become 0, 1 and 2.
    EXPECT_EQ(onePixel(0xFFFEFD, 19, 99), 0x000102);  // threshold 252
}

TEST(ImgFx, GrayGivesEqualChannelsAndInvertTwiceGivesTheSameBits)
{
    GmHandle h = picture({{0xFF0000, 0x00FF00, 0x0000FF}, {0x123456, 0xFFFFFF, 0x000000}});
    Pixels g = apply(h, 12, 0);
    for (const auto& row : g)
        for (uint32_t c : row) EXPECT_TRUE(chR(c) == chG(c) && chG(c) == chB(c)) << std::hex << c;
    // The weights are 30, 59 and 11 percent with 50 added for rounding. Pure red gives (255 x 30 +
    // 50) / 100 = 77, green 150 and blue 28. They add up to 100, so white stays white.
    EXPECT_EQ(g[0][0], 0x4D4D4Du);
    EXPECT_EQ(g[0][1], 0x969696u);
    EXPECT_EQ(g[0][2], 0x1C1C1Cu);
    EXPECT_EQ(g[1][0], 0x2E2E2Eu);   // (18 x 30 + 52 x 59 + 86 x 11 + 50) / 100 = 46
    obFreeTree(h);

    h = picture({{0x102030, 0xFFFFFF}, {0x000000, 0x7F8081}});
    std::vector<unsigned char> before = fxRecordBytes(h);
    Pixels once = apply(h, 15, 0);
    EXPECT_EQ(once[0][0], 0xEFDFCFu);
    EXPECT_EQ(once[1][1], 0x807F7Eu);
    apply(h, 15, 0);
    // The whole record is compared, so headers and any row padding have to come back as well as
    // the colours.
    EXPECT_EQ(fxRecordBytes(h), before);
    obFreeTree(h);
}

TEST(ImgFx, HalfToneLeavesOnlyBlackAndWhite)
{
    for (int16_t code : {13, 14}) {
        GmHandle h = picture(Pixels(8, {0x808080, 0x808080, 0x404040, 0xC0C0C0, 0xFF0000, 0x00FF00, 0x101010, 0xF0F0F0}));
        Pixels p = apply(h, code, 0);
        int white = 0, black = 0;
        for (const auto& row : p)
            for (uint32_t c : row) {
                EXPECT_TRUE(c == 0 || c == 0xFFFFFF) << std::hex << c;
                (c ? white : black)++;
            }
        // More than 8 of the 64 pixels must have each colour. One column holds 8, so a result that
        // goes wholly black or white, or keeps just one column of the other colour, fails.
        EXPECT_GT(white, 8) << code;
        EXPECT_GT(black, 8) << code;
        obFreeTree(h);
    }
    // Mid gray by the 4 x 4 matrix: 8 of 16 white, in its pattern.
    GmHandle h = uniform(4, 4, 0x808080);
    Pixels p = apply(h, 13, 0);
    const Pixels kWant = {{0xFFFFFF, 0, 0xFFFFFF, 0}, {0, 0xFFFFFF, 0, 0xFFFFFF},
                          {0xFFFFFF, 0, 0xFFFFFF, 0}, {0, 0xFFFFFF, 0, 0xFFFFFF}};
    EXPECT_EQ(p, kWant);
    obFreeTree(h);
    // Error diffusion of a mid gray row: white and black by turns.
    h = uniform(6, 1, 0x808080);
    p = apply(h, 14, 0);
    // The first pixel turns white, which is brighter than 128, and the difference carried along
    // the row darkens the next one to black. With a single row, only the share passed sideways can
    // act.
    EXPECT_EQ(p, (Pixels{{0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0}}));
    obFreeTree(h);
}

TEST(ImgFx, QuarterTurnsMovePixelsExactlyAndSwapTheSides)
{
    // Angles are in tenths of a degree and positive ones turn clockwise: at 900 the top row 1, 2,
    // 3 becomes the right column, read downwards. -2700 and 4500 must land on the same result as
    // 900.
    const struct { int16_t tenths; Pixels want; } kCases[] = {
        {900, {{0x040404, 0x010101}, {0x050505, 0x020202}, {0x060606, 0x030303}}},
        {-2700, {{0x040404, 0x010101}, {0x050505, 0x020202}, {0x060606, 0x030303}}},
        {2700, {{0x030303, 0x060606}, {0x020202, 0x050505}, {0x010101, 0x040404}}},
        {-900, {{0x030303, 0x060606}, {0x020202, 0x050505}, {0x010101, 0x040404}}},
        {1800, {{0x060606, 0x050505, 0x040404}, {0x030303, 0x020202, 0x010101}}},
        {4500, {{0x040404, 0x010101}, {0x050505, 0x020202}, {0x060606, 0x030303}}},
    };
    for (const auto& c : kCases) {
        GmHandle h = picture(kThreeByTwo);   // 45 x 30 page units
        PageRect before = {};
        obGetRect(h, &before);
        EXPECT_EQ(apply(h, 16, c.tenths), c.want) << c.tenths;
        PageRect after = {};
        obGetRect(h, &after);
        int32_t w = after.right - after.left, hh = after.bottom - after.top;
        // Half turns keep the sides, odd quarter turns swap them. The remainder works for negative
        // angles too: -2700 % 1800 is -900, which is not 0.
        bool quarter = c.tenths % 1800 != 0;
        EXPECT_EQ(w, quarter ? 30 : 45) << c.tenths;
        EXPECT_EQ(hh, quarter ? 45 : 30) << c.tenths;
        // Comparing left + right doubles the centre and avoids fractions. From 1500..1545 the sum
        // is 3045, but a frame 30 wide has an even sum, 3044 or 3046 at best, so a difference of 1
        // has to be allowed.
        EXPECT_LE(std::abs((after.left + after.right) - (before.left + before.right)), 1) << "centre kept";
        obFreeTree(h);
    }
}

TEST(ImgFx, FreeRotationGrowsTheCanvasWithWhiteCorners)
{
    GmHandle h = uniform(10, 10, 0x000000);
    Pixels p = apply(h, 16, 450);
    // The sides are 10 x (cos 45 + sin 45) = 14.14, rounded to 14. The sizes are asserted because
    // the lines below index fixed rows and columns.
    ASSERT_EQ(p.size(), 14u);
    ASSERT_EQ(p[0].size(), 14u);
    EXPECT_EQ(p[0][0], 0xFFFFFFu);
    EXPECT_EQ(p[0][13], 0xFFFFFFu);
    EXPECT_EQ(p[13][0], 0xFFFFFFu);
    EXPECT_EQ(p[13][13], 0xFFFFFFu);
    EXPECT_EQ(p[7][7], 0x000000u);
    // Measured from the centre (7, 7), the middle of this pixel lies 0.5 across and 6.5 up. The
    // sum of 7.0 is just under the half diagonal of 7.07, so it is still inside the turned square.
    EXPECT_EQ(p[0][7], 0x000000u);   // the turned square's top corner
    obFreeTree(h);
    // Clockwise: at 80 degrees a red top edge has come round to the right.
    h = picture(Pixels{{0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000},
                       {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF},
                       {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF},
                       {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}});
    p = apply(h, 16, 800);
    ASSERT_EQ(p.size(), 5u);   // 4 x (cos 80 + sin 80) = 4.63
    // Two pixels right of the centre corresponds to 2 x sin 80 = 1.97 above it before the turn,
    // which is within the top row (1 to 2 above). A turn the other way would put blue here.
    EXPECT_EQ(p[2][p[2].size() - 1], 0xFF0000u);
    EXPECT_EQ(p[2][0], 0x0000FFu);
    obFreeTree(h);
}

TEST(ImgFx, FlipAndReverse)
{
    GmHandle h = picture(kThreeByTwo);
    EXPECT_EQ(apply(h, 6, 0), (Pixels{{0x040404, 0x050505, 0x060606}, {0x010101, 0x020202, 0x030303}}));
    // Works on the picture already flipped by the call before, so the expected pixels are those of
    // both mirrors together, a half turn of the original.
    EXPECT_EQ(apply(h, 7, 0), (Pixels{{0x060606, 0x050505, 0x040404}, {0x030303, 0x020202, 0x010101}}));
    obFreeTree(h);
}

TEST(ImgFx, PosterizeMosaicAndOilPaint)
{
    EXPECT_EQ(onePixel(0x407FC0, 9, 2), 0x0000FFu);
    // Four levels lie at 0, 85, 170 and 255. 64 and 127 both fall in quarter 1 and become 85
    // (0x55); 192 falls in quarter 3 and becomes 255.
    EXPECT_EQ(onePixel(0x407FC0, 9, 4), 0x5555FFu);   // quarters 1, 1, 3 of 255
    // With 64 levels, 64 falls in step 16, and 16 x 255 / 63 = 64.8 rounds to 65 (0x41). Even the
    // finest setting therefore shifts colours slightly.
    EXPECT_EQ(onePixel(0x407FC0, 9, 64), 0x417DC2u);

    GmHandle h = picture({{0x000000, 0x0A0A0A, 0x646464}, {0x141414, 0x1E1E1E, 0xC8C8C8}});
    // The left block averages 0, 10, 20 and 30 to 15. The block at the right edge is only one
    // pixel wide and averages just the two it has: (100 + 200) / 2 = 150.
    EXPECT_EQ(apply(h, 11, 2), (Pixels{{0x0F0F0F, 0x0F0F0F, 0x969696}, {0x0F0F0F, 0x0F0F0F, 0x969696}}));
    obFreeTree(h);

    // A lone pixel is outvoted by its neighbourhood.
    Pixels spot(5, std::vector<uint32_t>(5, 0x404040));
    spot[2][2] = 0xFFFFFF;
    h = picture(spot);
    EXPECT_EQ(apply(h, 21, 3), Pixels(5, std::vector<uint32_t>(5, 0x404040)));
    obFreeTree(h);
}

TEST(ImgFx, SharpenAndTheFilterTable)
{
    Pixels spot(3, std::vector<uint32_t>(3, 0x404040));
    spot[1][1] = 0xC0C0C0;
    // The centre is 192 among neighbours of 64. The soft blur gives it a quarter of the weight, 48
    // + 48 = 96, and sharpening adds a share of 192 - 96, in full at 50. For code 10 the plain
    // average is (192 + 8 x 64) / 9 = 78 (0x4E), and a ninth of the way there is 179 (0xB3).
    const struct { int16_t code, a; uint32_t centre; } kCases[] = {
        {2, 50, 0xFFFFFF},    // 192 + (192 - 96)
        {2, 10, 0xD3D3D3},    // 192 + 96 / 5 = 211
        {2, -100, 0x606060},  // the soft blur itself
        {2, -50, 0x909090},
        {10, 10, 0x4E4E4E},   // the average of the nine at full strength
        {10, 2, 0xB3B3B3},    // one ninth of the way
        {10, 29, 0xC7C7C7},   // sharpen (704, held at 255) one ninth of the way: 192 + 7
        {10, 46, 0xFFFFFF},
        {10, 55, 0xFFFFFF},   // edges: 8 x 192 - 8 x 64
        {10, 82, 0x808080},   // emboss of a symmetric spot: the bias
    };
    for (const auto& c : kCases) {
        GmHandle h = picture(spot);
        Pixels p = apply(h, c.code, c.a);
        EXPECT_EQ(p[1][1], c.centre) << "code " << c.code << " a " << c.a;
        obFreeTree(h);
    }
    GmHandle h = picture(spot);
    Pixels p = apply(h, 2, 50);
    // The blur of this neighbour takes in some of the bright centre and so exceeds 64. Sharpening
    // adds pixel minus blur, which is negative here.
    EXPECT_LT(chR(p[0][1]), 0x40) << "neighbours move away from the bright centre";
    obFreeTree(h);
}

TEST(ImgFx, NoiseRepeatsForASeedAndKeepsToItsChannel)
{
    imgFxSetNoiseSeed(1234);
    GmHandle a = uniform(8, 8, 0x808080);
    Pixels pa = apply(a, 20, 10);
    // The first run has used up part of the sequence, so the seed is set again before the second;
    // only then must the two pictures agree.
    imgFxSetNoiseSeed(1234);
    GmHandle b = uniform(8, 8, 0x808080);
    EXPECT_EQ(apply(b, 20, 10), pa);
    int moved = 0;
    for (const auto& row : pa)
        for (uint32_t c : row) {
            EXPECT_TRUE(chR(c) == chG(c) && chG(c) == chB(c)) << "all colours move together";
            // 10 percent of 255 is 25.5, rounded up to 26 as the furthest a channel may move.
            EXPECT_LE(std::abs(chR(c) - 0x80), 26);
            moved += chR(c) != 0x80;
        }
    EXPECT_GT(moved, 32);
    obFreeTree(a);
    obFreeTree(b);
    // The second parameter picks the channel: 1 red, 2 green, 3 blue, with 0 moving all three
    // together. No seed is set, since the checks don't name exact values.
    for (int16_t channel = 1; channel <= 3; ++channel) {
        GmHandle h = uniform(8, 8, 0x808080);
        Pixels p = apply(h, 20, 100, channel);
        bool any = false;
        for (const auto& row : p)
            for (uint32_t c : row) {
                int32_t ch[3] = {chR(c), chG(c), chB(c)};
                for (int i = 0; i < 3; ++i)
                    if (i != channel - 1) EXPECT_EQ(ch[i], 0x80);
                any = any || ch[channel - 1] != 0x80;
            }
        EXPECT_TRUE(any) << channel;
        obFreeTree(h);
    }
}

TEST(ImgFx, OnlyBitmapsInTheirDibFormAreChanged)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    GmHandle rect = boxObj(kObtRectangle, 1000, 1000, 300, 200);
    std::vector<unsigned char> before = fxRecordBytes(rect);
    int16_t changed = -1;
    EXPECT_EQ(imgApplyEffect(rect, 12, 0, 0, &changed), rect);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(fxRecordBytes(rect), before);
    obFreeTree(rect);
    EXPECT_EQ(imgApplyEffect(nullptr, 12, 0, 0, &changed), nullptr);
    EXPECT_EQ(changed, 0);
    // A device-dependent picture (storage mode 0) cannot be converted, and
    // says nothing.
    GmHandle h = picture(kThreeByTwo);
    {
        // The inner braces end the lock before the effect is applied. Only the mode word changes;
        // the DIB bytes behind it stay in place.
        GmLock<ObjRec> r(h);
        obDataSetI16(r.get(), 0, kBmpModeBitmap);
    }
    before = fxRecordBytes(h);
    // 900 is a real quarter turn for code 16, so an unchanged picture there comes from the storage
    // mode and not from an empty request.
    for (int16_t code : {6, 7, 12, 13, 15, 16}) {
        EXPECT_EQ(imgApplyEffect(h, code, 900, 0, &changed), h);
        EXPECT_EQ(changed, 0);
    }
    EXPECT_EQ(fxRecordBytes(h), before);
    obFreeTree(h);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ImgFx, APictureTheDescriptorRefusesIsReported)
{
    // 32-bit pixels marked as masked: a bitmap object may hold them, the
    // descriptor takes plain pixels only.
    const int w = 2, h = 2;
    // 40 bytes of header and 2 x 2 x 4 = 16 of pixels make 56. The plain 24-bit picture needs as
    // much, because its rows of 6 bytes are padded to 8.
    std::vector<unsigned char> dib(40 + w * h * 4, 0);
    BITMAPINFOHEADER bh = {};
    bh.biSize = 40;
    bh.biWidth = w;
    bh.biHeight = h;
    bh.biPlanes = 1;
    bh.biBitCount = 32;
    bh.biCompression = BI_BITFIELDS;
    bh.biSizeImage = w * h * 4;
    memcpy(dib.data(), &bh, 40);
    // Made from plain pixels of the same size, then given the masks.
    GmHandle plain = makeDib24(w, h, [](int, int) { return 0x336699u; });
    GmHandle obj = bmpNewFromDibH(plain, PagePoint{0, 0}, 1);
    gmFree(plain);
    ASSERT_NE(obj, nullptr);
    int32_t hdr = obGetHdrLen(obj);
    // The record is its header, 16 bytes of BmpData and then the DIB. Its length field must be
    // rewritten with it, because fxRecordBytes reads as far as that field says.
    int32_t size = hdr + 16 + static_cast<int32_t>(dib.size());
    ASSERT_NE(gmReAlloc(obj, size), nullptr);
    {
        GmLock<unsigned char> p(obj);
        reinterpret_cast<ObjRec*>(p.get())->length = size;
        BmpData d = {kBmpModeDib, 40, w * h * 4, 0, 0, 0};
        memcpy(p.get() + hdr, &d, sizeof d);
        memcpy(p.get() + hdr + 16, dib.data(), dib.size());
    }
    int32_t pw = 0, ph = 0;
    // The size must still be readable, which shows that the object itself is accepted and the
    // refusal comes later, when the effect converts it.
    ASSERT_TRUE(bmpGetSrcSize(obj, &pw, &ph));
    MsgRecorder boxes;
    LeakCheck leaks;
    std::vector<unsigned char> before = fxRecordBytes(obj);
    int16_t changed = -1;
    EXPECT_EQ(imgApplyEffect(obj, 15, 0, 0, &changed), obj);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(fxRecordBytes(obj), before);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Failed to convert the bitmap");
    // Checked before the object is freed: it was made before the count began, so freeing it first
    // would upset the balance.
    EXPECT_EQ(leaks.delta(), 0);
    obFreeTree(obj);
}

TEST(ImgFx, EveryEffectSurvivesEveryAllocationFailing)
{
    const struct { int16_t code, a, b; } kCases[] = {
        {1, 20, 0},  {2, 30, 0}, {3, 20, 0},  {4, 40, 0},  {5, 30, 0},  {6, 0, 0},   {7, 0, 0},
        {9, 4, 0},   {10, 30, 0}, {11, 2, 0}, {12, 0, 0},  {13, 0, 0},  {14, 0, 0},  {15, 0, 0},
        {16, 900, 0}, {16, 300, 0}, {17, 10, 10}, {18, 30, 30}, {19, 50, 0}, {20, 50, 0}, {21, 3, 0},
    };
    MsgRecorder boxes;
    for (const auto& c : kCases) {
        bool done = false;
        // Each round fails a later allocation, until the effect meets no failure and reports a
        // change. The limit of 40 turns an effect that never succeeds into a failed test instead
        // of an endless loop.
        for (int n = 1; n < 40 && !done; ++n) {
            GmHandle h = picture(kThreeByTwo);
            std::vector<unsigned char> before = fxRecordBytes(h);
            LeakCheck leaks;
            int16_t changed = -1;
            gmFailAfter(n);
            GmHandle out = imgApplyEffect(h, c.code, c.a, c.b, &changed);
            // Failure is armed for the effect call alone. Left on, it could hit the checks below
            // or the next picture.
            gmFailAfter(0);
            EXPECT_EQ(out, h) << "code " << c.code << " failing allocation " << n;
            if (changed == 0) EXPECT_EQ(fxRecordBytes(h), before) << "code " << c.code << " failing " << n;
            else done = true;
            EXPECT_EQ(leaks.delta(), 0) << "code " << c.code << " failing allocation " << n;
            obFreeTree(h);
        }
        EXPECT_TRUE(done) << "code " << c.code << " never got through";
    }
}

TEST(ImgFx, AOnePixelPictureGoesThroughEveryCode)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    const int16_t kParams[] = {-32768, -1000, -100, -1, 0, 1, 2, 50, 64, 100, 900, 2700, 32767};
    // The range runs past both ends of the codes tested above, and the parameters include both
    // 16-bit limits. That makes 27 x 13 = 351 fresh pictures, so no case builds on another's
    // result.
    for (int16_t code = -2; code <= 24; ++code)
        for (int16_t a : kParams) {
            GmHandle h = uniform(1, 1, 0x336699);
            int16_t changed = -1;
            EXPECT_EQ(imgApplyEffect(h, code, a, 1, &changed), h);
            int32_t w = 0, hh = 0;
            EXPECT_TRUE(bmpGetSrcSize(h, &w, &hh));
            EXPECT_GE(w, 1);
            EXPECT_GE(hh, 1);
            // A turned pixel needs at most cos 45 + sin 45 = 1.41 pixels a side, so 2 is enough
            // for any angle.
            EXPECT_LE(w, 2);
            EXPECT_LE(hh, 2);
            obFreeTree(h);
        }
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ImgFx, ObjectMirrorsTurnTheBitmapsPixels)
{
    GmHandle h = picture(kThreeByTwo);
    PageRect before = {};
    obGetRect(h, &before);
    obFlipHByType(h, before.left + (before.right - before.left) / 2);
    EXPECT_EQ(pixelsOf(h), (Pixels{{0x030303, 0x020202, 0x010101}, {0x060606, 0x050505, 0x040404}}));
    obFlipVByType(h, before.top + (before.bottom - before.top) / 2);
    EXPECT_EQ(pixelsOf(h), (Pixels{{0x060606, 0x050505, 0x040404}, {0x030303, 0x020202, 0x010101}}));
    PageRect after = {};
    obGetRect(h, &after);
    // Only the size is compared. The axis is a whole number, 1522 for 1500..1545, while the true
    // centre is 1522.5, so the mirrored frame may lie one unit off.
    EXPECT_EQ(after.right - after.left, 45);
    EXPECT_EQ(after.bottom - after.top, 30);
    obFreeTree(h);
}
