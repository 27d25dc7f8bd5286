// Soften Edges on the pixels: rings round a shrunk copy of the picture's
// rectangle or ellipse, or strips along chosen edges, each lightened toward
// white or darkened toward black by its own share, the outermost the most.
// The picture goes into a descriptor and back; pictures of fewer than 24
// bits a pixel are first widened to 24 so that any shade can be written.
#include "editing/edimgdlgs.h"
#include <commctrl.h>
#include <cstring>
#include <functional>
#include "foundation/dib.h"
#include "foundation/img.h"
#include "graphics/bmpobj.h"
#include "graphics/imglayer.h"

namespace {
// The descriptor's pixels, addressed top row first.
struct Pixels {
    unsigned char* bits = nullptr;
    int32_t w = 0, h = 0, stride = 0, bytes = 0;
    bool topDown = false;
    unsigned char* at(int32_t x, int32_t y) const
    {
        return bits + static_cast<size_t>(topDown ? y : h - 1 - y) * stride + static_cast<size_t>(x) * bytes;
    }
};

// A picture rectangle: left and top inside, right and bottom outside.
struct Box {
    int32_t l, t, r, b;
    bool empty() const { return r <= l || b <= t; }
    Box grown(int32_t by) const { return {l - by, t - by, r + by, b + by}; }
    bool has(int32_t x, int32_t y) const { return x >= l && x < r && y >= t && y < b; }
    // The ellipse inside the box, tested at the pixel's centre.
    bool ellipseHas(int32_t x, int32_t y) const
    {
        if (empty()) return false;
        const double rx = (r - l) / 2.0, ry = (b - t) / 2.0;
        const double dx = (x + 0.5 - (l + rx)) / rx, dy = (y + 0.5 - (t + ry)) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
};

// Replaces a DIB of fewer than 24 bits a pixel in the descriptor by a
// 24-bit one: GDI turns any bit count and palette into true-colour rows.
bool widenToTrueColour(ImgBitmapDesc* desc)
{
    if (desc->bitCount == 24 || desc->bitCount == 32) return true;
    const int32_t w = desc->width, h = desc->height;
    const int32_t image = dibImageSize(w, h, 24);
    if (w <= 0 || h <= 0 || image <= 0) return false;
    GmHandle out = gmReAlloc(nullptr, kDibHeaderSize + image);
    if (!out) return false;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = kDibHeaderSize;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    bi.bmiHeader.biSizeImage = static_cast<DWORD>(image);
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (section) {
        GmLock<unsigned char> src(desc->dib);
        ok = SetDIBits(screen, section, 0, static_cast<UINT>(h), dibBits(src.get()),
                       reinterpret_cast<const BITMAPINFO*>(src.get()), DIB_RGB_COLORS) == h;
        GdiFlush();
        if (ok) {
            GmLock<unsigned char> d(out);
            memcpy(d.get(), &bi.bmiHeader, kDibHeaderSize);
            memcpy(d.get() + kDibHeaderSize, bits, static_cast<size_t>(image));
        }
        DeleteObject(section);
    }
    ReleaseDC(nullptr, screen);
    if (!ok) {
        gmFree(out);
        return false;
    }
    imgDescFree(desc);
    if (!imgDescFromDib(desc, out)) {
        gmFree(out);
        return false;
    }
    return true;
}

// Changes every pixel for which inside answers true, within the bounds.
void shiftWhere(const Pixels& p, Box bounds, int32_t change, const std::function<bool(int32_t, int32_t)>& inside)
{
    const int32_t x0 = bounds.l < 0 ? 0 : bounds.l, x1 = bounds.r > p.w ? p.w : bounds.r;
    const int32_t y0 = bounds.t < 0 ? 0 : bounds.t, y1 = bounds.b > p.h ? p.h : bounds.b;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            if (!inside(x, y)) continue;
            unsigned char* px = p.at(x, y);
            for (int c = 0; c < 3; ++c) px[c] = imgShiftChannel(px[c], change);
        }
}

void progressRange(HWND bar, int32_t high)
{
    if (!bar) return;
    SendMessageA(bar, PBM_SETRANGE32, 0, high);
    SendMessageA(bar, PBM_SETPOS, 0, 0);
}

void progressPos(HWND bar, int32_t pos)
{
    if (bar) SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
}

// Runs the pixel work on the object's picture and puts the result back.
int withPixels(GmHandle obj, const std::function<void(const Pixels&)>& work)
{
    ImgBitmapDesc desc;
    if (!imgBmpToDesc(&desc, obj)) return 0;
    if (!widenToTrueColour(&desc)) {
        imgDescFree(&desc);
        return 0;
    }
    {
        GmLock<unsigned char> d(desc.dib);
        const BITMAPINFOHEADER* bh = reinterpret_cast<const BITMAPINFOHEADER*>(d.get());
        Pixels p;
        p.bits = dibBits(d.get());
        p.w = desc.width;
        p.h = desc.height;
        p.bytes = desc.bitCount / 8;
        p.stride = dibRowStride(p.w, desc.bitCount);
        p.topDown = bh->biHeight < 0;
        work(p);
    }
    int status = 0;
    return imgDescToBmp(obj, &desc, &status) ? 1 : 0;
}
}  // namespace

uint8_t imgShiftChannel(uint8_t v, int32_t change)
{
    if (change > 1000) change = 1000;
    if (change < -1000) change = -1000;
    // The brightness effect's step: change thousandths of the full range,
    // rounded half away from zero, so that 1000 always reaches white.
    const int32_t n = change * 255;
    const int32_t delta = n >= 0 ? (n + 500) / 1000 : -((-n + 500) / 1000);
    const int32_t out = v + delta;
    return static_cast<uint8_t>(out < 0 ? 0 : out > 255 ? 255 : out);
}

int imgSoftenEdges(GmHandle obj, int16_t shape, int16_t edges, int32_t size, int32_t steps, bool black,
                   HWND progress)
{
    if (size <= 0) return 1;
    if (shape == kImgSoftEach) return imgSoftenEdgesEach(obj, edges, size, steps, black, progress);
    if (shape != kImgSoftRect && shape != kImgSoftEllipse) return 0;
    const int32_t rings = steps > 0 ? steps : size;
    int32_t ringWidth = steps > 0 ? size / steps : 1;
    if (ringWidth < 1) ringWidth = 1;
    const int32_t first = (rings + 999) / rings;
    const bool ellipse = shape == kImgSoftEllipse;
    return withPixels(obj, [&](const Pixels& p) {
        progressRange(progress, rings - 1);
        Box inner = {size, size, p.w - size, p.h - size};
        for (int32_t ring = 0; ring < rings; ++ring) {
            progressPos(progress, ring);
            const Box outer = inner.grown(ringWidth);
            int32_t change = first * (ring + 1);
            if (change > 1000) change = 1000;
            if (black) change = -change;
            if (!inner.empty()) {
                const Box whole = {0, 0, p.w, p.h};
                if (!ellipse)
                    shiftWhere(p, outer, change, [&](int32_t x, int32_t y) { return !inner.has(x, y); });
                else if (ring == rings - 1)
                    // The last ring reaches into the corners.
                    shiftWhere(p, whole, change, [&](int32_t x, int32_t y) { return !inner.ellipseHas(x, y); });
                else
                    shiftWhere(p, outer, change,
                               [&](int32_t x, int32_t y) { return outer.ellipseHas(x, y) && !inner.ellipseHas(x, y); });
            }
            inner = outer;
        }
    });
}

int imgSoftenEdgesEach(GmHandle obj, int16_t edges, int32_t size, int32_t steps, bool black, HWND progress)
{
    if (size <= 0) return 1;
    const int32_t strip = steps > 0 && size / (steps + 1) > 1 ? size / (steps + 1) : 1;
    const int32_t count = (size + strip - 1) / strip;
    const int32_t first = (count + 999) / count;
    const int16_t order[4] = {kImgEdgeLeft, kImgEdgeRight, kImgEdgeTop, kImgEdgeBottom};
    return withPixels(obj, [&](const Pixels& p) {
        for (int16_t edge : order) {
            if (!(edges & edge)) continue;
            progressRange(progress, count - 1);
            for (int32_t k = 0; k < count; ++k) {
                progressPos(progress, k);
                // The strip from the band's inner line outward: its distances
                // from the edge, nearer first.
                const int32_t nearEdge = size - (k + 1) * strip < 0 ? 0 : size - (k + 1) * strip;
                const int32_t farEdge = size - k * strip;
                Box b = {0, 0, p.w, p.h};
                if (edge == kImgEdgeLeft) b.l = nearEdge, b.r = farEdge;
                if (edge == kImgEdgeRight) b.l = p.w - farEdge, b.r = p.w - nearEdge;
                if (edge == kImgEdgeTop) b.t = nearEdge, b.b = farEdge;
                if (edge == kImgEdgeBottom) b.t = p.h - farEdge, b.b = p.h - nearEdge;
                int32_t change = first * (k + 1);
                if (change > 1000) change = 1000;
                shiftWhere(p, b, black ? -change : change, [](int32_t, int32_t) { return true; });
            }
        }
    });
}
