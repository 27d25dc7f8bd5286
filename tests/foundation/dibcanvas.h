// A 32-bpp top-down DIB section selected into a memory context, for tests
// that check drawn pixels.
#pragma once
#include <windows.h>
#include <cstdint>

class DibCanvas {
public:
    DibCanvas(int width, int height) : width_(width), height_(height)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        old_ = SelectObject(dc_, bmp_);
        clear();
    }
    ~DibCanvas()
    {
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return dc_; }
    bool ok() const { return dc_ && bits_; }
    // Paints every pixel white.
    void clear()
    {
        GdiFlush();
        for (int i = 0; i < width_ * height_; ++i) bits_[i] = 0xFFFFFF;
    }
    // 0x00RRGGBB as the DIB stores it.
    uint32_t at(int x, int y) const
    {
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFF;
    }
    bool set(int x, int y) const { return at(x, y) != 0xFFFFFF; }
    // How many pixels of row y from x0 to x1 (both included) are colour.
    int countInRow(int y, int x0, int x1, uint32_t colour) const
    {
        int n = 0;
        for (int x = x0; x <= x1; ++x) n += at(x, y) == colour;
        return n;
    }
    // How many pixels of column x from y0 to y1 (both included) are colour.
    int countInColumn(int x, int y0, int y1, uint32_t colour) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y) n += at(x, y) == colour;
        return n;
    }
    int countSet() const
    {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) n += set(x, y) ? 1 : 0;
        return n;
    }
    // The bounding box of every non-white pixel; false when there is none.
    bool inkBox(RECT* out) const
    {
        bool any = false;
        RECT r = {width_, height_, -1, -1};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (set(x, y)) {
                    any = true;
                    if (x < r.left) r.left = x;
                    if (y < r.top) r.top = y;
                    if (x > r.right) r.right = x;
                    if (y > r.bottom) r.bottom = y;
                }
        *out = r;
        return any;
    }
    bool samePixels(const DibCanvas& other) const
    {
        GdiFlush();
        for (int i = 0; i < width_ * height_; ++i)
            if ((bits_[i] & 0xFFFFFF) != (other.bits_[i] & 0xFFFFFF)) return false;
        return true;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bmp_;
    HGDIOBJ old_;
    uint32_t* bits_ = nullptr;
};
