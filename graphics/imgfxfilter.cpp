// Image effects that read a pixel's neighbourhood: the spatial filters of
// the filter-code table, sharpen, mosaic and oil paint. Pixels beyond the
// picture's border are read as the nearest border pixel.
#include "graphics/imgfx.h"
#include <cstring>

namespace {
struct Kernel {
    int8_t k[9];      // rows top first
    int16_t divisor;
    int16_t bias;
};

// The filters of codes 2..100: code c uses row (c - 2) / 9 at strength
// ((c - 2) % 9 + 1) / 9 of the way from the picture to the filtered one,
// so 10, 19, ... 100 are each filter at full strength. Kept in step with
// the table in docs/DEVELOPING.md.
const Kernel kFilters[] = {
    {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0},          //  2..10  blur (average)
    {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16, 0},         // 11..19  soft blur (gaussian)
    {{0, 0, 0, 1, 1, 1, 0, 0, 0}, 3, 0},          // 20..28  horizontal motion blur
    {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 1, 0},      // 29..37  sharpen
    {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1, 0},  // 38..46  sharpen more
    {{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1, 0},  // 47..55  edges (all directions)
    {{-1, -2, -1, 0, 0, 0, 1, 2, 1}, 1, 0},       // 56..64  horizontal edges
    {{-1, 0, 1, -2, 0, 2, -1, 0, 1}, 1, 0},       // 65..73  vertical edges
    {{-1, -1, 0, -1, 0, 1, 0, 1, 1}, 1, 128},     // 74..82  emboss
    {{2, 0, 0, 0, -1, 0, 0, 0, -1}, 1, 128},      // 83..91  relief
    {{0, -1, 0, -1, 4, -1, 0, -1, 0}, 1, 128},    // 92..100 high pass (detail on gray)
};
const int kFilterCount = sizeof kFilters / sizeof kFilters[0];
static_assert(sizeof kFilters / sizeof kFilters[0] * 9 + 1 == 100, "codes 2..100 fill the table");

inline int32_t clampIndex(int32_t v, int32_t n) { return v < 0 ? 0 : v >= n ? n - 1 : v; }

// out = the kernel applied to src (same size), channel by channel.
void convolve(const uint32_t* src, uint32_t* out, int32_t w, int32_t h, const Kernel& kn)
{
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t r = 0, g = 0, b = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    uint32_t c = src[static_cast<size_t>(clampIndex(y + j - 1, h)) * w + clampIndex(x + i - 1, w)];
                    int32_t k = kn.k[j * 3 + i];
                    r += k * fxR(c);
                    g += k * fxG(c);
                    b += k * fxB(c);
                }
            out[static_cast<size_t>(y) * w + x] = fxRgb(fxDivRound(r, kn.divisor) + kn.bias,
                                                       fxDivRound(g, kn.divisor) + kn.bias,
                                                       fxDivRound(b, kn.divisor) + kn.bias);
        }
}

// Moves each pixel from a toward b by num / den (num may be negative or
// above den: then away from b or past it), clamped.
uint32_t blend(uint32_t a, uint32_t b, int32_t num, int32_t den)
{
    return fxRgb(fxR(a) + fxDivRound(static_cast<int64_t>(fxR(b) - fxR(a)) * num, den),
                 fxG(a) + fxDivRound(static_cast<int64_t>(fxG(b) - fxG(a)) * num, den),
                 fxB(a) + fxDivRound(static_cast<int64_t>(fxB(b) - fxB(a)) * num, den));
}

// The kernel's result in a scratch picture, then every pixel moved toward
// (or away from) it by num / den.
bool filterBlend(FxPic* pic, const Kernel& kn, int32_t num, int32_t den)
{
    FxPic scratch;
    if (!fxPicNew(&scratch, pic->width, pic->height, 0)) return false;
    {
        GmLock<uint32_t> p(pic->block), s(scratch.block);
        convolve(p.get(), s.get(), pic->width, pic->height, kn);
        int32_t n = pic->width * pic->height;
        for (int32_t i = 0; i < n; ++i) p.get()[i] = blend(p.get()[i], s.get()[i], num, den);
    }
    fxPicFree(&scratch);
    return true;
}

// Oil paint's histogram of one window: luminance in 32 bins, with the
// colour sums of each bin.
struct OilBins {
    int32_t count[32];
    int32_t r[32], g[32], b[32];
    void add(uint32_t c, int32_t sign)
    {
        int bin = fxLuma(c) >> 3;
        count[bin] += sign;
        r[bin] += sign * fxR(c);
        g[bin] += sign * fxG(c);
        b[bin] += sign * fxB(c);
    }
    uint32_t colour() const
    {
        int best = 0;
        for (int i = 1; i < 32; ++i)
            if (count[i] > count[best]) best = i;
        int32_t n = count[best] > 0 ? count[best] : 1;
        return fxRgb(fxDivRound(r[best], n), fxDivRound(g[best], n), fxDivRound(b[best], n));
    }
};
}  // namespace

bool fxFilter(FxPic* pic, int32_t code)
{
    if (code < 2 || code > 100) return false;
    int32_t row = (code - 2) / 9;
    if (row >= kFilterCount) return false;
    return filterBlend(pic, kFilters[row], (code - 2) % 9 + 1, 9);
}

bool fxSharpen(FxPic* pic, int32_t level)
{
    static const Kernel kSoft = {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16, 0};
    // Negative levels move toward the soft blur (all the way at -1000);
    // positive ones away from it, twice the difference at 1000.
    if (level < 0) return filterBlend(pic, kSoft, -level, 1000);
    return filterBlend(pic, kSoft, -level, 500);
}

bool fxMosaic(FxPic* pic, int32_t tile)
{
    if (tile < 1) return false;
    GmLock<uint32_t> p(pic->block);
    if (!p) return false;
    int32_t w = pic->width, h = pic->height;
    for (int32_t ty = 0; ty < h; ty += tile)
        for (int32_t tx = 0; tx < w; tx += tile) {
            int32_t x1 = tx + tile < w ? tx + tile : w, y1 = ty + tile < h ? ty + tile : h;
            int64_t r = 0, g = 0, b = 0, n = 0;
            for (int32_t y = ty; y < y1; ++y)
                for (int32_t x = tx; x < x1; ++x) {
                    uint32_t c = p.get()[static_cast<size_t>(y) * w + x];
                    r += fxR(c);
                    g += fxG(c);
                    b += fxB(c);
                    ++n;
                }
            uint32_t avg = fxRgb(fxDivRound(r, n), fxDivRound(g, n), fxDivRound(b, n));
            for (int32_t y = ty; y < y1; ++y)
                for (int32_t x = tx; x < x1; ++x) p.get()[static_cast<size_t>(y) * w + x] = avg;
        }
    return true;
}

bool fxOilPaint(FxPic* pic, int32_t size)
{
    if (size < 1) return false;
    int32_t w = pic->width, h = pic->height;
    FxPic out;
    if (!fxPicNew(&out, w, h, 0)) return false;
    {
        GmLock<uint32_t> p(pic->block), o(out.block);
        const int32_t before = size / 2;
        // The window of pixel x spans columns lo(x)..hi(x); it slides along
        // each row, one column in and one out.
        auto lo = [&](int32_t x) { return x - before < 0 ? 0 : x - before; };
        auto hi = [&](int32_t x) { return x - before + size - 1 >= w ? w - 1 : x - before + size - 1; };
        for (int32_t y = 0; y < h; ++y) {
            int32_t y0 = y - before < 0 ? 0 : y - before;
            int32_t y1 = y - before + size - 1 >= h ? h - 1 : y - before + size - 1;
            OilBins bins;
            memset(&bins, 0, sizeof bins);
            auto column = [&](int32_t x, int32_t sign) {
                for (int32_t yy = y0; yy <= y1; ++yy) bins.add(p.get()[static_cast<size_t>(yy) * w + x], sign);
            };
            for (int32_t x = lo(0); x <= hi(0); ++x) column(x, 1);
            for (int32_t x = 0; x < w; ++x) {
                if (x > 0) {
                    for (int32_t c = lo(x - 1); c < lo(x); ++c) column(c, -1);
                    for (int32_t c = hi(x - 1) + 1; c <= hi(x); ++c) column(c, 1);
                }
                o.get()[static_cast<size_t>(y) * w + x] = bins.colour();
            }
        }
    }
    fxPicSwap(pic, &out);
    fxPicFree(&out);
    return true;
}
