// A 32-bpp DIB section to paint on and count pixels of, and a page view of
// the sample form at 25 % in single-page style, for the paint and zoom tests.
#pragma once
#include "tests/designer/dview_util.h"
#include "model/envsetup.h"
#include "foundation/map.h"
#include "workspace/wszoom.h"
#include "tests/support/msgrecorder.h"

struct Dib32 {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int w, h;
    Dib32(int width, int height, uint32_t fill = 0x123456) : w(width), h(height)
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
    ~Dib32()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    Dib32(const Dib32&) = delete;
    Dib32& operator=(const Dib32&) = delete;
    uint32_t at(int x, int y) const
    {
        GdiFlush();
        return bits[y * w + x] & 0xFFFFFF;
    }
    // Pixels of the colour (0xRRGGBB) within [x0, x1) x [y0, y1).
    int countIn(uint32_t rgb, int x0, int y0, int x1, int y1) const
    {
        GdiFlush();
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((bits[y * w + x] & 0xFFFFFF) == rgb) ++n;
        return n;
    }
    int count(uint32_t rgb) const { return countIn(rgb, 0, 0, w, h); }
};

struct SampleView : DocFrame {
    HWND doc = nullptr, view = nullptr;
    void SetUp() override
    {
        DocFrame::SetUp();
        MsgRecorder rec;
        loadDefaultSetup("dview_paintprobe.set");
        doc = docOpenPath(frame, samplePath().c_str());
        ASSERT_NE(doc, nullptr) << samplePath();
        view = docGetView(doc);
        ASSERT_NE(view, nullptr);
        envSetHiliteHidden(0);
        envSetFieldHilite(0);
        SendMessageA(view, WM_COMMAND, 440, 0);
        SendMessageA(view, WM_COMMAND, 188, 0);
        pump();
    }
    RECT client() const
    {
        RECT r;
        GetClientRect(view, &r);
        return r;
    }
    void capture(Dib32& d)
    {
        wsEraseBkgnd(view, d.dc);
        wsPaintOn(view, d.dc, nullptr);
    }
    // A page point in the view's device pixels.
    POINT dev(int32_t x, int32_t y)
    {
        dcPushMapping();
        wsSelectMapping(view);
        POINT p = {dcPageToDevX(x), dcPageToDevY(y)};
        dcPopMapping();
        return p;
    }
    PagePoint page(POINT d)
    {
        dcPushMapping();
        wsSelectMapping(view);
        PagePoint p;
        dcDevToPagePt(MAKELPARAM(d.x, d.y), &p);
        dcPopMapping();
        return p;
    }
};
