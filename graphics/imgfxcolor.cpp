// Image effects that change each pixel by its own colour: brightness,
// contrast, hue, saturation, gray, invert, solarize, posterize, half tone
// and noise.
#include "graphics/imgfx.h"
#include <windows.h>
#include <cmath>

namespace {
// Zero means not yet seeded. The state carries on from one fxNoise call to the next, so repeating
// a result needs fxNoiseSeed before each run.
uint32_t g_noiseState = 0;

// Runs f on every pixel of the picture.
template <class F>
bool eachPixel(FxPic* pic, F f)
{
    GmLock<uint32_t> p(pic->block);
    if (!p) return false;
    int32_t n = pic->width * pic->height;
    for (int32_t i = 0; i < n; ++i) p.get()[i] = f(p.get()[i]);
    return true;
}

// The same change on each of the three channels.
template <class F>
bool eachChannel(FxPic* pic, F f)
{
    // fxRgb clamps to 0..255, so f may return values outside the byte range.
    return eachPixel(pic, [&](uint32_t c) { return fxRgb(f(fxR(c)), f(fxG(c)), f(fxB(c))); });
}

uint32_t nextRandom()
{
    // The low bit is forced on because xorshift maps zero to zero and would never leave it.
    if (g_noiseState == 0) g_noiseState = GetTickCount() | 1u;
    // xorshift32: a short, repeatable sequence for a given seed.
    uint32_t x = g_noiseState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    g_noiseState = x;
    return x;
}

// Hue turned in the HSV model; grays have no hue and stay.
uint32_t turnHue(uint32_t c, int32_t degrees)
{
    double r = fxR(c) / 255.0, g = fxG(c) / 255.0, b = fxB(c) / 255.0;
    double mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    double mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    double d = mx - mn;
    // Leaving here also keeps the divisions by d and mx below away from zero.
    if (d <= 0) return c;
    double h;
    // fmod keeps the sign, so a red with more blue than green gives a negative hue, brought into
    // range after the turn. Pure red turned by 120 gets h = 120, cc = 1, x = 0 and lands in case 2
    // as pure green.
    if (mx == r) h = 60.0 * std::fmod((g - b) / d, 6.0);
    else if (mx == g) h = 60.0 * ((b - r) / d + 2.0);
    else h = 60.0 * ((r - g) / d + 4.0);
    h = std::fmod(h + degrees, 360.0);
    if (h < 0) h += 360.0;
    double s = d / mx, v = mx;
    double cc = v * s, x = cc * (1.0 - std::fabs(std::fmod(h / 60.0, 2.0) - 1.0)), m = v - cc;
    double rr = 0, gg = 0, bb = 0;
    // The % 6 catches a tiny negative hue that rounds to exactly 360 when 360 is added.
    switch (static_cast<int>(h / 60.0) % 6) {
    case 0: rr = cc; gg = x; break;
    case 1: rr = x; gg = cc; break;
    case 2: gg = cc; bb = x; break;
    case 3: gg = x; bb = cc; break;
    case 4: rr = x; bb = cc; break;
    default: rr = cc; bb = x; break;
    }
    return fxRgb(static_cast<int32_t>(std::lround((rr + m) * 255.0)),
                 static_cast<int32_t>(std::lround((gg + m) * 255.0)),
                 static_cast<int32_t>(std::lround((bb + m) * 255.0)));
}

// The 4 x 4 ordered-dither matrix: a pixel is white when its luminance
// reaches 16 x entry + 8.
const uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Floyd-Steinberg diffusion: each pixel becomes black or white and its luminance error passes to
// the right neighbour and the row below.
bool errorDiffusion(FxPic* pic)
{
    int32_t w = pic->width;
    // Two rows of carried error, each with a spare cell at both ends.
    GmHandle carry = gmReAlloc(nullptr, (w + 2) * 2 * 4);
    if (!carry) return false;
    {
        GmLock<int32_t> e(carry);
        GmLock<uint32_t> p(pic->block);
        // The offset of one makes indexes -1 and w valid, so the edge pixels need no special case.
        int32_t* cur = e.get() + 1;
        int32_t* next = e.get() + (w + 2) + 1;
        for (int32_t y = 0; y < pic->height; ++y) {
            uint32_t* row = p.get() + static_cast<size_t>(y) * w;
            for (int32_t x = 0; x < w; ++x) {
                // Carried errors are in sixteenths, as the weights 7, 3, 5 and 1 add up to 16.
                // Luminance 100 turns black with error 100; the right neighbour receives 700,
                // which adds 44 to its luminance.
                int32_t want = fxLuma(row[x]) + fxDivRound(cur[x], 16);
                int32_t got = want >= 128 ? 255 : 0;
                int32_t err = want - got;
                row[x] = got ? 0xFFFFFFu : 0u;
                cur[x + 1] += err * 7;
                next[x - 1] += err * 3;
                next[x] += err * 5;
                next[x + 1] += err;
            }
            int32_t* t = cur;
            cur = next;
            next = t;
            // The row just used becomes the next one and must start empty, spare cells included.
            for (int32_t x = -1; x <= w; ++x) next[x] = 0;
        }
    }
    gmFree(carry);
    return true;
}
}  // namespace

bool fxBrightness(FxPic* pic, int32_t level)
{
    // Level 500 adds 128 (127.5 rounded away from zero); -1000 adds -255, which blackens
    // everything.
    int32_t delta = fxDivRound(static_cast<int64_t>(level) * 255, 1000);
    return eachChannel(pic, [&](int32_t v) { return v + delta; });
}

bool fxContrast(FxPic* pic, int32_t level)
{
    return eachChannel(pic, [&](int32_t v) -> int32_t {
        int32_t off = v - 128;
        // Split off because the divisor 1000 - level would reach zero. At level 500 the distance
        // from 128 doubles, so 150 becomes 172; at -500 it halves, giving 139.
        if (level >= 1000) return off < 0 ? 0 : off > 0 ? 255 : 128;
        if (level >= 0) return 128 + fxDivRound(static_cast<int64_t>(off) * 1000, 1000 - level);
        return 128 + fxDivRound(static_cast<int64_t>(off) * (1000 + level), 1000);
    });
}

bool fxHue(FxPic* pic, int32_t degrees)
{
    return eachPixel(pic, [&](uint32_t c) { return turnHue(c, degrees); });
}

bool fxSaturation(FxPic* pic, int32_t level)
{
    // The factor, in thousandths, scales each channel's distance from the luminance: 0 leaves
    // gray, 2000 doubles the colour.
    int32_t keep = 1000 + level;
    return eachPixel(pic, [&](uint32_t c) {
        int32_t l = fxLuma(c);
        return fxRgb(l + fxDivRound(static_cast<int64_t>(fxR(c) - l) * keep, 1000),
                     l + fxDivRound(static_cast<int64_t>(fxG(c) - l) * keep, 1000),
                     l + fxDivRound(static_cast<int64_t>(fxB(c) - l) * keep, 1000));
    });
}

bool fxGray(FxPic* pic)
{
    return eachPixel(pic, [](uint32_t c) {
        int32_t l = fxLuma(c);
        return fxRgb(l, l, l);
    });
}

bool fxInvert(FxPic* pic)
{
    // The mask keeps the unused top byte zero.
    return eachPixel(pic, [](uint32_t c) { return (~c) & 0xFFFFFFu; });
}

bool fxSolarize(FxPic* pic, int32_t threshold)
{
    return eachChannel(pic, [&](int32_t v) { return v > threshold ? 255 - v : v; });
}

bool fxPosterize(FxPic* pic, int32_t levels)
{
    if (levels < 2) return false;
    // The channel falls into a band 0..levels - 1, which is then stretched over 0..255. With 4
    // levels, 100 is in band 1 and becomes 85.
    return eachChannel(pic, [&](int32_t v) { return fxDivRound(static_cast<int64_t>(v * levels / 256) * 255, levels - 1); });
}

bool fxHalftone(FxPic* pic, int mode)
{
    if (mode == 1) return errorDiffusion(pic);
    GmLock<uint32_t> p(pic->block);
    if (!p) return false;
    for (int32_t y = 0; y < pic->height; ++y)
        for (int32_t x = 0; x < pic->width; ++x) {
            uint32_t& c = p.get()[static_cast<size_t>(y) * pic->width + x];
            // Thresholds run from 8 to 248, so pure black and pure white survive. At luminance
            // 128, entries 0..7 pass and half of each 4 x 4 cell is white.
            c = fxLuma(c) >= kBayer[y & 3][x & 3] * 16 + 8 ? 0xFFFFFFu : 0u;
        }
    return true;
}

void fxNoiseSeed(uint32_t seed) { g_noiseState = seed ? seed : 1u; }

bool fxNoise(FxPic* pic, int32_t amount, int channel)
{
    if (channel < 0 || channel > 3) return false;
    int32_t range = fxDivRound(static_cast<int64_t>(amount) * 255, 1000);
    // Amount 100 gives range 26 and span 53, hence offsets -26..26.
    uint32_t span = static_cast<uint32_t>(2 * range + 1);
    return eachPixel(pic, [&](uint32_t c) {
        // One draw per pixel, whatever the channel; with channel 0 the same offset shifts all
        // three.
        int32_t d = static_cast<int32_t>(nextRandom() % span) - range;
        int32_t r = fxR(c), g = fxG(c), b = fxB(c);
        if (channel == 0 || channel == 1) r += d;
        if (channel == 0 || channel == 2) g += d;
        if (channel == 0 || channel == 3) b += d;
        return fxRgb(r, g, b);
    });
}
