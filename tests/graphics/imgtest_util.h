// Picture fixtures made in the tests themselves: a small DIB of known
// colours and its files in every format, written by this program's own
// codecs, by the system's encoders through WIC (GIF, PNG) or by hand (ICO).
#pragma once
#include <windows.h>
#include <wincodec.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/dib.h"
#include "graphics/imglayer.h"
#include "graphics/imgwic.h"
#include "tests/support/damage.h"

// Colours of the fixture, 0x00RRGGBB, by row from the top: 6 x 4 pixels.
inline uint32_t fixtureColour(int x, int y)
{
    // kCols colours the first four pixels of the top row. Below it kRows shifts by one each row:
    // pixel (2, 1) takes entry (2 + 1) % 4 = 3, 0x00FFFF. Columns 4 and 5 have one colour each, so
    // the picture has ten colours in all, and swapped rows, columns or channels show up.
    static const uint32_t kCols[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    static const uint32_t kRows[4] = {0x000000, 0xFFFFFF, 0x808080, 0x00FFFF};
    return x < 4 ? (y == 0 ? kCols[x] : kRows[(x + y) % 4]) : (x == 4 ? 0xFF00FF : 0x102030);
}
const int kFixW = 6, kFixH = 4;

// A 24-bit bottom-up DIB of w x h pixels, pixel (x, y) from colour(x, y).
template <class F>
inline GmHandle makeDib24(int w, int h, F colour)
{
    GmHandle dib = imgNewDib24(w, h);
    GmLock<unsigned char> p(dib);
    // A 24-bit DIB made here has no colour table, so the pixels follow the header directly.
    unsigned char* bits = p.get() + kDibHeaderSize;
    // Rows are padded to a multiple of 4 bytes: 6 pixels take 18 bytes and the stride is 20.
    int stride = dibRowStride(w, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour(x, y);
            // The top row is stored last. With 4 rows of 20 bytes, pixel (2, 0) lies at 3 * 20 + 3
            // * 2 = 66.
            unsigned char* px = bits + (h - 1 - y) * stride + 3 * x;
            // The bytes of a pixel go blue, green, red.
            px[0] = static_cast<unsigned char>(c);
            px[1] = static_cast<unsigned char>(c >> 8);
            px[2] = static_cast<unsigned char>(c >> 16);
        }
    return dib;
}
inline GmHandle fixtureDib() { return makeDib24(kFixW, kFixH, fixtureColour); }

// The pixel (x, y) of a DIB counted from the top, 0x00RRGGBB.
inline uint32_t dibPixel(GmHandle dib, int x, int y)
{
    GmLock<unsigned char> p(dib);
    const BITMAPINFOHEADER* bh = reinterpret_cast<const BITMAPINFOHEADER*>(p.get());
    int h = bh->biHeight < 0 ? -bh->biHeight : bh->biHeight;
    const unsigned char* bits = dibBits(p.get());
    // A negative height marks a top-down DIB, whose rows are already in the order of y.
    int row = bh->biHeight < 0 ? y : h - 1 - y;
    if (bh->biBitCount == 24) {
        const unsigned char* px = bits + row * dibRowStride(bh->biWidth, 24) + 3 * x;
        return (px[2] << 16) | (px[1] << 8) | px[0];
    }
    if (bh->biBitCount == 8) {
        // The colour table starts right after the header, whose length the header itself gives.
        const RGBQUAD* t = reinterpret_cast<const RGBQUAD*>(p.get() + bh->biSize);
        const RGBQUAD q = t[bits[row * dibRowStride(bh->biWidth, 8) + x]];
        return (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    }
    // Other depths are not read. The top byte is not zero, so this answer can't equal a 0x00RRGGBB
    // colour.
    return 0xDEADBEEF;
}

inline Bytes blockBytes(GmHandle h)
{
    GmLock<unsigned char> p(h);
    return Bytes(p.get(), p.get() + gmSize(h));
}

inline Bytes encodeAs(int16_t format, int32_t factor = 255)
{
    GmHandle dib = fixtureDib();
    ImgBitmapDesc d;
    // On success the DIB belongs to the descriptor: imgDescFree releases it, and a gmFree here as
    // well would free it twice.
    EXPECT_EQ(imgDibToDesc(&d, dib), kImgOk);
    GmHandle out = nullptr;
    EXPECT_EQ(imgEncode(&d, format, factor, &out), kImgOk);
    imgDescFree(&d);
    // A failed expectation does not leave the function, so a null block is turned into empty
    // bytes.
    Bytes b = out ? blockBytes(out) : Bytes();
    gmFree(out);
    return b;
}

// PNG and GIF through the system's encoders (GIF as 8-bit with a palette of
// the fixture's colours).
inline Bytes wicEncode(const GUID& container, bool indexed)
{
    IWICImagingFactory* f = imgWicFactory();
    Bytes result;
    // Without a WIC factory the result is empty, which the caller has to check for.
    if (!f) return result;
    IStream* st = nullptr;
    // TRUE ties the memory to the stream, so the bytes must be copied out before the stream's last
    // release.
    CreateStreamOnHGlobal(nullptr, TRUE, &st);
    IWICBitmapEncoder* en = nullptr;
    f->CreateEncoder(container, nullptr, &en);
    en->Initialize(st, WICBitmapEncoderNoCache);
    IWICBitmapFrameEncode* fr = nullptr;
    IPropertyBag2* bag = nullptr;
    en->CreateNewFrame(&fr, &bag);
    // WIC wants the frame initialized before its size, format and palette are set, and all of
    // these before the pixels.
    fr->Initialize(bag);
    fr->SetSize(kFixW, kFixH);
    std::vector<WICColor> pal;
    std::vector<unsigned char> px;
    WICPixelFormatGUID pf = indexed ? GUID_WICPixelFormat8bppIndexed : GUID_WICPixelFormat24bppBGR;
    fr->SetPixelFormat(&pf);
    // These rows are not padded and run from the top: 6 bytes indexed, 18 in 24-bit.
    UINT stride = indexed ? kFixW : kFixW * 3;
    for (int y = 0; y < kFixH; ++y)
        for (int x = 0; x < kFixW; ++x) {
            uint32_t c = fixtureColour(x, y);
            if (indexed) {
                // Looks the colour up in the palette and adds it when new, so the index is its
                // place of first use. Ten colours fit easily in a byte.
                size_t i = 0;
                while (i < pal.size() && pal[i] != (0xFF000000u | c)) ++i;
                if (i == pal.size()) pal.push_back(0xFF000000u | c);
                px.push_back(static_cast<unsigned char>(i));
            } else {
                px.push_back(static_cast<unsigned char>(c));
                px.push_back(static_cast<unsigned char>(c >> 8));
                px.push_back(static_cast<unsigned char>(c >> 16));
            }
        }
    if (indexed) {
        IWICPalette* p = nullptr;
        f->CreatePalette(&p);
        p->InitializeCustom(pal.data(), static_cast<UINT>(pal.size()));
        fr->SetPalette(p);
        p->Release();
    }
    fr->WritePixels(kFixH, stride, static_cast<UINT>(px.size()), px.data());
    // The frame is committed before the encoder; the stream holds a finished file only after both.
    fr->Commit();
    en->Commit();
    STATSTG ss = {};
    // The length comes from the stream, because the global block behind it can be larger than what
    // was written.
    st->Stat(&ss, STATFLAG_NONAME);
    HGLOBAL g = nullptr;
    GetHGlobalFromStream(st, &g);
    unsigned char* b = static_cast<unsigned char*>(GlobalLock(g));
    result.assign(b, b + ss.cbSize.QuadPart);
    GlobalUnlock(g);
    if (bag) bag->Release();
    fr->Release();
    en->Release();
    st->Release();
    return result;
}

// An icon of one 32-bit image of the fixture (alpha 255).
inline Bytes icoBytes()
{
    const int w = kFixW, h = kFixH;
    // The mask has one bit per pixel in rows padded to 32 bits: (6 + 31) / 32 = 1 word, 4 bytes.
    int maskStride = ((w + 31) / 32) * 4;
    // 40 of header, 6 * 4 * 4 = 96 of colour and 4 * 4 = 16 of mask make 152 bytes.
    uint32_t imageBytes = 40 + w * h * 4 + maskStride * h;
    // Everything not set below stays zero, including the mask, whose zero bits mask out no pixel.
    Bytes b(6 + 16 + imageBytes, 0);
    b[2] = 1;
    b[4] = 1;
    b[6] = w;
    b[7] = h;
    b[10] = 1;
    b[12] = 32;
    put32(b, 14, static_cast<int32_t>(imageBytes));
    // The image starts after the 6-byte file header and the 16-byte directory entry.
    put32(b, 18, 22);
    put32(b, 22, 40);
    put32(b, 26, w);
    // An icon's header counts the colour rows and the mask rows together, so 4 rows are given as
    // 8.
    put32(b, 30, 2 * h);
    put16(b, 34, 1);
    put16(b, 36, 32);
    // The colours start at 22 + 40 = 62, bottom row first and without padding: pixel (0, 0) goes
    // to 62 + 18 * 4 = 134.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            put32(b, 62 + ((h - 1 - y) * w + x) * 4, static_cast<int32_t>(0xFF000000u | fixtureColour(x, y)));
    return b;
}

// The path ends in a backslash, so callers append a bare file name. When the folder already exists
// CreateDirectoryA fails, and that result is ignored.
inline std::string tempDir()
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string d = std::string(dir) + "qzimg_test\\";
    CreateDirectoryA(d.c_str(), nullptr);
    return d;
}
