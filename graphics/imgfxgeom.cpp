// Image effects that move pixels: flip, reverse and rotation.
#include "graphics/imgfx.h"
#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;
const uint32_t kWhite = 0xFFFFFFu;

// A quarter turn (1 clockwise, 2 half, 3 counter-clockwise): every source
// pixel lands on exactly one pixel of the result.
bool quarterTurn(FxPic* pic, int quarters)
{
    int32_t w = pic->width, h = pic->height;
    FxPic out;
    if (!fxPicNew(&out, quarters == 2 ? w : h, quarters == 2 ? h : w, kWhite)) return false;
    {
        GmLock<uint32_t> s(pic->block), d(out.block);
        int32_t ow = out.width;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                int32_t nx, ny;
                if (quarters == 1) { nx = h - 1 - y; ny = x; }
                else if (quarters == 2) { nx = w - 1 - x; ny = h - 1 - y; }
                else { nx = y; ny = w - 1 - x; }
                d.get()[static_cast<size_t>(ny) * ow + nx] = s.get()[static_cast<size_t>(y) * w + x];
            }
    }
    fxPicSwap(pic, &out);
    fxPicFree(&out);
    return true;
}

// Any other angle: the canvas is the turned picture's bounding box; each
// result pixel takes the source pixel under its centre turned back, white
// where that falls outside the picture.
bool freeTurn(FxPic* pic, int32_t tenths)
{
    double a = tenths / 10.0 * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    int32_t w = pic->width, h = pic->height;
    double bw = w * std::fabs(c) + h * std::fabs(s), bh = w * std::fabs(s) + h * std::fabs(c);
    if (bw > 65535.0 || bh > 65535.0) return false;
    int32_t nw = static_cast<int32_t>(std::lround(bw)), nh = static_cast<int32_t>(std::lround(bh));
    if (nw < 1) nw = 1;
    if (nh < 1) nh = 1;
    FxPic out;
    if (!fxPicNew(&out, nw, nh, kWhite)) return false;
    {
        GmLock<uint32_t> src(pic->block), dst(out.block);
        for (int32_t y = 0; y < nh; ++y)
            for (int32_t x = 0; x < nw; ++x) {
                double dx = x + 0.5 - nw / 2.0, dy = y + 0.5 - nh / 2.0;
                // Clockwise on the screen (y down) turned back.
                double sx = dx * c + dy * s + w / 2.0, sy = -dx * s + dy * c + h / 2.0;
                int32_t ix = static_cast<int32_t>(std::floor(sx)), iy = static_cast<int32_t>(std::floor(sy));
                if (ix >= 0 && ix < w && iy >= 0 && iy < h)
                    dst.get()[static_cast<size_t>(y) * nw + x] = src.get()[static_cast<size_t>(iy) * w + ix];
            }
    }
    fxPicSwap(pic, &out);
    fxPicFree(&out);
    return true;
}
}  // namespace

bool fxFlip(FxPic* pic)
{
    GmLock<uint32_t> p(pic->block);
    if (!p) return false;
    int32_t w = pic->width;
    for (int32_t y = 0; y < pic->height / 2; ++y) {
        uint32_t* a = p.get() + static_cast<size_t>(y) * w;
        uint32_t* b = p.get() + static_cast<size_t>(pic->height - 1 - y) * w;
        for (int32_t x = 0; x < w; ++x) {
            uint32_t t = a[x];
            a[x] = b[x];
            b[x] = t;
        }
    }
    return true;
}

bool fxReverse(FxPic* pic)
{
    GmLock<uint32_t> p(pic->block);
    if (!p) return false;
    int32_t w = pic->width;
    for (int32_t y = 0; y < pic->height; ++y) {
        uint32_t* row = p.get() + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w / 2; ++x) {
            uint32_t t = row[x];
            row[x] = row[w - 1 - x];
            row[w - 1 - x] = t;
        }
    }
    return true;
}

bool fxRotate(FxPic* pic, int32_t tenths)
{
    int32_t n = tenths % 3600;
    if (n < 0) n += 3600;
    if (n == 0) return false;
    if (n % 900 == 0) return quarterTurn(pic, n / 900);
    return freeTurn(pic, n);
}
