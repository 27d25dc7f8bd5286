// Helpers of the runtime page-window tests: the classes, a frame with an
// MDI client, page windows, the sample form and 32-bpp captures.
#pragma once
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include "model/envsetup.h"
#include "fillin/fisstate.h"
#include "runtime/rws.h"
#include "workspace/wscmdres.h"
#include "workspace/wszoom.h"
#include "foundation/wnd.h"

inline void ensureRtClasses()
{
    static bool done = false;
    if (done) return;
    ensureClasses();
    wsRegisterClass(GetModuleHandleA(nullptr), "vxkz_ws", rwsWndProc);
    done = true;
}

inline std::string rtSamplePath()
{
    std::string path = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/sample.qz";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// A hidden runtime page window over the form (owned by the window).
inline HWND newRtView(HWND parent, GmHandle form, DWORD visible = 0)
{
    ensureRtClasses();
    RECT r = {0, 0, 400, 300};
    HWND view = wsCreateWindow(parent, "vxkz_ws", &r, WS_CHILD | visible);
    if (view && form) wsAttachForm(view, form, 0);
    return view;
}

// A 32-bpp top-down DIB section; pixels read as 0xRRGGBB.
struct RtDib {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int w, h;
    RtDib(int width, int height, uint32_t fill = 0x123456) : w(width), h(height)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        old = SelectObject(dc, bmp);
        for (int i = 0; i < w * h; ++i) bits[i] = fill;
    }
    ~RtDib()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    RtDib(const RtDib&) = delete;
    RtDib& operator=(const RtDib&) = delete;
    uint32_t at(int x, int y) const
    {
        GdiFlush();
        return bits[y * w + x] & 0xFFFFFF;
    }
    int count(uint32_t rgb) const
    {
        GdiFlush();
        int n = 0;
        for (int i = 0; i < w * h; ++i)
            if ((bits[i] & 0xFFFFFF) == rgb) ++n;
        return n;
    }
};

// What the page window shows: its background erase, then its paint.
inline void captureView(HWND view, RtDib& d)
{
    wsEraseBkgnd(view, d.dc);
    rwsPaintOn(view, d.dc, nullptr);
}
