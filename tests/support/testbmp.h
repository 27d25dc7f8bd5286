// Picture files for tests: a path in the temp folder, and a picture of one
// colour written there as a 24-bit BMP file.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <string>
#include "foundation/bmp.h"
#include "foundation/gm.h"

inline std::string tempPath(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// A w x h picture of the colour (0x00RRGGBB) as tempPath(name); its path.
inline std::string writeTestBmp(const char* name, int w, int h, uint32_t rgb)
{
    int32_t row = ((w * 24 + 31) / 32) * 4;
    GmHandle dib = gmReAlloc(nullptr, 40 + row * h);
    {
        GmLock<unsigned char> p(dib);
        BITMAPINFOHEADER bi = {};
        bi.biSize = 40;
        bi.biWidth = w;
        bi.biHeight = h;
        bi.biPlanes = 1;
        bi.biBitCount = 24;
        bi.biSizeImage = row * h;
        memcpy(p.get(), &bi, 40);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* px = p.get() + 40 + y * row + 3 * x;
                px[0] = rgb & 0xFF;
                px[1] = (rgb >> 8) & 0xFF;
                px[2] = (rgb >> 16) & 0xFF;
            }
    }
    std::string path = tempPath(name);
    EXPECT_EQ(1, bmpWriteFile(path.c_str(), dib));
    gmFree(dib);
    return path;
}
