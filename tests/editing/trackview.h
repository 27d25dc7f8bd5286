// A real page view for the drag-loop tests: a document window of an MDI
// host showing a new form at 100 %, scrolled to the page's corner, with a
// procedure that paints the page white with a grid of black lines an inch
// apart (painted from page units, so what a scroll moves matches what a
// whole repaint draws) and scrolls. Its client pixels are read back from
// the window itself.
#pragma once
#include "tests/workspace/wstest_util.h"
#include <cstdint>
#include <vector>
#include "foundation/map.h"
#include "model/pgdraw.h"
#include "tests/programs/userinput.h"
#include "workspace/rulpair.h"
#include "workspace/wsscroll.h"
#include "workspace/wszoom.h"

inline void paintTrackPage(HWND view)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(view, &ps);
    wsSelectMapping(view);
    dcPreparePage(dc);
    if (GmHandle page = wsGetCurPage(view)) {
        PageRect r;
        pgGetPageRect(page, &r);
        RECT fill = {r.left, r.top, r.right, r.bottom};
        FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
        for (int32_t x = r.left + 1440; x < r.right; x += 1440) {
            MoveToEx(dc, x, r.top, nullptr);
            LineTo(dc, x, r.bottom);
        }
        for (int32_t y = r.top + 1440; y < r.bottom; y += 1440) {
            MoveToEx(dc, r.left, y, nullptr);
            LineTo(dc, r.right, y);
        }
        SelectObject(dc, old);
    }
    EndPaint(view, &ps);
}

inline LRESULT CALLBACK trackViewProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: wsOnCreate(view); return 0;
    case WM_DESTROY: wsOnDestroy(view); return 0;
    default: break;
    }
    if (!wsGetState(view)) return DefWindowProcA(view, msg, wp, lp);
    switch (msg) {
    case WM_ERASEBKGND: wsEraseBkgnd(view, reinterpret_cast<HDC>(wp)); return 1;
    case WM_PAINT: paintTrackPage(view); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: wsOnScroll(view, msg, LOWORD(wp), lp); return 0;
    default: return DefWindowProcA(view, msg, wp, lp);
    }
}

struct TrackView : MdiHostTest {
    int first = kDocFirstNone;
    HWND doc = nullptr, view = nullptr;

    void SetUp() override
    {
        MdiHostTest::SetUp();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        // The real pointer stays clear of the host, so that no move of its
        // own reaches the view.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        doc = docOpen(frame, "vxqz_ws", "", nullptr, 0, &first, false, 0);
        ASSERT_NE(doc, nullptr);
        view = docGetView(doc);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(GetWindowLongPtrA(view, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(trackViewProc));
        wsSetZoomPercent(view, 100);
        wsSetUnit(view, kUnitInches);
        wsSetSnapGrid(view, false, 16);
        wsScrollToOriginRepaint(view, 0, 0);
        settle();
    }
    void TearDown() override
    {
        drainPosted(view);
        MdiHostTest::TearDown();
    }

    // Paints what is owed and forgets input that nobody posted (the pointer
    // the scrolls put back).
    void settle()
    {
        UpdateWindow(view);
        pump();
    }

    progtest::PageMapping mapping()
    {
        progtest::PageMapping m;
        if (MappingState* s = wsLockView(view)) {
            m.scrollX = s->scrollOrgX;
            m.scrollY = s->scrollOrgY;
            m.inchX = s->viewportExtX;
            m.inchY = s->viewportExtY;
        }
        wsUnlockView(view);
        return m;
    }
    POINT client(int32_t x, int32_t y) { return mapping().client(x, y); }

    int32_t scrollY()
    {
        int32_t x = 0, y = 0;
        wsGetThumbs(view, &x, &y);
        return y;
    }

    // The view's client pixels as the window holds them.
    std::vector<uint32_t> pixels()
    {
        RECT r;
        GetClientRect(view, &r);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = r.right;
        bi.bmiHeader.biHeight = -r.bottom;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        std::vector<uint32_t> out;
        void* bits = nullptr;
        HDC src = GetDC(view);
        HDC mem = CreateCompatibleDC(src);
        HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bmp && bits) {
            HGDIOBJ old = SelectObject(mem, bmp);
            BitBlt(mem, 0, 0, r.right, r.bottom, src, 0, 0, SRCCOPY);
            GdiFlush();
            const uint32_t* p = static_cast<const uint32_t*>(bits);
            out.assign(p, p + static_cast<size_t>(r.right) * r.bottom);
            for (uint32_t& v : out) v &= 0xFFFFFF;
            SelectObject(mem, old);
        }
        if (bmp) DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(view, src);
        return out;
    }

    // The posted mouse messages still queued for the view, taken off the
    // queue. Moves without a button held are the real pointer's (a window
    // shown or scrolled under it), which nobody posted: they are left out.
    std::vector<Posted> queuedMouse()
    {
        std::vector<Posted> out;
        for (const Posted& p : drainPosted(view)) {
            if (p.msg < WM_MOUSEFIRST || p.msg > WM_MBUTTONDBLCLK) continue;
            if (p.msg == WM_MOUSEMOVE && !(p.wp & (MK_LBUTTON | MK_RBUTTON))) continue;
            out.push_back(p);
        }
        return out;
    }
};
