// Module state the font files share: the enumeration window and extent,
// the size-dialog printer flag and the last measured character width.
#pragma once
#include <windows.h>
#include <cstdint>

struct FontState {
    HWND enumWindow = nullptr;
    int32_t enumExtX = 1440;
    int32_t enumExtY = 1440;
    int16_t sizeDlgPrinter = 1;
    int32_t measuredAvgWidth = 0;
};
FontState& fntState();

// A context to enumerate on: the printer's information context when asked
// for and there is one, else the window's context. The guard restores the
// context's mapping and releases what it took.
class FontEnumDC {
public:
    FontEnumDC(HWND window, bool printer, bool prepare);
    ~FontEnumDC();
    FontEnumDC(const FontEnumDC&) = delete;
    FontEnumDC& operator=(const FontEnumDC&) = delete;
    HDC get() const { return dc_; }
    bool onPrinter() const { return printer_; }
private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    bool printer_ = false;
    int saved_ = 0;
};
