// A text object painted in a real window through the draw row, compared with
// the same painting on a memory DC, and the hyperlink under a point of it.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "richtext/txcode.h"
#include "richtext/txformat.h"
#include "richtext/txmeasure.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "tests/foundation/pixels.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

GmHandle g_shown;

LRESULT CALLBACK viewProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        dcPreparePage(dc);
        if (g_shown) obDraw(dc, g_shown);
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

class View {
public:
    View(int w, int h)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = viewProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "TxPaintView";
        RegisterClassA(&wc);
        wnd_ = CreateWindowExA(WS_EX_TOPMOST, "TxPaintView", "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                               wc.hInstance, nullptr);
        UpdateWindow(wnd_);
        pumpMessages();
    }
    ~View() { DestroyWindow(wnd_); }
    HWND get() const { return wnd_; }
private:
    HWND wnd_;
};

TxFormat format(uint16_t align)
{
    TxFormat f;
    LOGFONTA lf = plainState().font;
    txInitFormat(&f, &lf, 0, align, 2, 4, 1);
    return f;
}

std::string linkText()
{
    return Rt().t("go ").str(kTxLinkStart, "outer").t("aaaaaaaa ").str(kTxLinkStart, "inner").t("bbbbbbbb")
        .code(kTxLinkOff).code(kTxLinkOff).t(" end\rsecond line").s();
}

TEST(TxPaintWindow, WindowPaintsTheSamePixelsAsAMemoryDC)
{
    MsgRecorder rec;
    PageRect r = {300, 300, 5000, 2500};
    int32_t colours[3] = {0x000000, 0x800000, 0xE0FFFF};
    TxFormat f = format(0x1);
    g_shown = txCreateObj(&r, colours, &f, linkText().c_str());
    {
        View view(400, 200);
        InvalidateRect(view.get(), nullptr, TRUE);
        UpdateWindow(view.get());
        pumpMessages();
        DibCanvas shown(400, 200), memory(400, 200);
        grabWindow(view.get(), shown);
        dcPreparePage(memory.dc());
        obDraw(memory.dc(), g_shown);
        SetMapMode(memory.dc(), MM_TEXT);
        RECT ink;
        ASSERT_TRUE(memory.inkBox(&ink));
        EXPECT_TRUE(shown.samePixels(memory));
    }
    gmFree(g_shown);
    g_shown = nullptr;
}

TEST(TxPaintWindow, HyperlinkUnderAPoint)
{
    View view(400, 200);
    PageRect r = {300, 300, 6000, 2500};
    int32_t colours[3] = {0, 0, 0xFFFFFF};
    TxFormat f = format(0);
    GmHandle h = txCreateObj(&r, colours, &f, linkText().c_str());
    // Where the runs fall, measured on the window's own page DC.
    HDC dc = dcGetPage(view.get());
    TxFmtState st = plainState();
    HFONT font = txCreateStateFont(&st);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE go, outer, inner;
    GetTextExtentPoint32A(dc, "go ", 3, &go);
    GetTextExtentPoint32A(dc, "go aaaaaaaa ", 12, &outer);
    GetTextExtentPoint32A(dc, "go aaaaaaaa bbbbbbbb", 20, &inner);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(view.get(), dc);

    auto hit = [&](int32_t x, int32_t y) {
        GmHandle g = txHitLink(view.get(), h, PagePoint{x, y});
        std::string out = g ? std::string(static_cast<const char*>(GmLock<char>(g).get())) : "-";
        gmFree(g);
        return out;
    };
    int32_t y = 300 + tm.tmHeight / 2;
    EXPECT_EQ("-", hit(300 + go.cx / 2, y));
    EXPECT_EQ("outer", hit(300 + (go.cx + outer.cx) / 2, y));
    EXPECT_EQ("inner", hit(300 + (outer.cx + inner.cx) / 2, y));
    EXPECT_EQ("-", hit(300 + 100, 2400));          // below the last line
    EXPECT_EQ("-", hit(7000, y));                  // outside the object
    gmFree(h);
}

} // namespace
