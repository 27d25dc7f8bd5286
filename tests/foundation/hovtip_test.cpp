// The hover label on a real window and on the screen of the virtual display.
#include <gtest/gtest.h>
#include "foundation/hovtip.h"
#include "tests/foundation/pixels.h"

namespace {
const int kLeft = 1000, kTop = 760, kScreenTop = 520;

struct HoverWindow : testing::Test {
    HWND w = nullptr;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "hovtip_test";
        RegisterClassA(&wc);
        // Windows of tests running beside this one open near the top left and
        // the centre of the shared display: this corner stays clear of them.
        w = CreateWindowExA(WS_EX_TOPMOST, "hovtip_test", "", WS_POPUP, kLeft, kTop, 260, 200,
                            nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_TRUE(w);
    }
    // Each test that reads pixels shows the window at a place of its own, so
    // two such tests running at once never cover each other.
    void showAt(int top)
    {
        SetWindowPos(w, HWND_TOPMOST, kLeft, top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        UpdateWindow(w);
        pumpMessages();
    }
    void TearDown() override
    {
        hovTipHide(w);
        DestroyWindow(w);
        pumpMessages();
    }
};
}  // namespace

TEST_F(HoverWindow, ShownOnceAndPixelsComeBack)
{
    showAt(kTop);
    DibCanvas before(260, 200), during(260, 200), after(260, 200);
    grabWindow(w, before);
    EXPECT_EQ(hovTipHide(w), 0);   // none shown yet
    EXPECT_NE(hovTipShow(w, 20, 30, "Hover text", font, RGB(0, 0, 0), RGB(255, 255, 0)), 0);
    EXPECT_EQ(hovTipShow(w, 60, 90, "Another", font, RGB(0, 0, 0), RGB(255, 0, 0)), 0);
    grabWindow(w, during);
    EXPECT_FALSE(during.samePixels(before));
    EXPECT_EQ(colourAt(during, 20, 30), 0x000000u);       // the frame, default pen
    EXPECT_EQ(colourAt(during, 22, 32), RGB(255, 255, 0));
    EXPECT_EQ(colourAt(during, 62, 92), 0xFFFFFFu);       // the second label never came
    EXPECT_NE(hovTipHide(w), 0);
    grabWindow(w, after);
    EXPECT_TRUE(after.samePixels(before));
    EXPECT_EQ(hovTipHide(w), 0);
}

TEST_F(HoverWindow, LayoutKeepsTheLabelOnTheDevice)
{
    HDC dc = GetDC(w);
    int width = GetDeviceCaps(dc, HORZRES);
    TEXTMETRICA tm;
    SelectObject(dc, font);
    GetTextMetricsA(dc, &tm);
    int a = tm.tmAveCharWidth;
    RECT r;
    uint32_t origin = hovTipLayout(dc, -30, 10, "Left", font, &r);
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(static_cast<int16_t>(origin & 0xFFFF), 4 + a);
    EXPECT_EQ(static_cast<int16_t>(origin >> 16), 10 + a / 2);
    hovTipLayout(dc, width - 5, 10, "Right", font, &r);
    EXPECT_EQ(r.right, width - 4);
    hovTipLayout(dc, 100, 10, "Middle", font, &r);
    EXPECT_EQ(r.left, 100);
    SIZE ext;
    GetTextExtentPoint32A(dc, "Middle", 6, &ext);
    EXPECT_EQ(r.right, 100 + ext.cx + 2 * a);
    EXPECT_EQ(r.bottom, 10 + ext.cy + a);
    ReleaseDC(w, dc);
}

TEST_F(HoverWindow, OnTheScreenToo)
{
    // The label goes over the test's own window on the screen.
    showAt(kScreenTop);
    DibCanvas before(200, 100), after(200, 100);
    grabWindow(nullptr, before, kLeft, kScreenTop);
    ASSERT_NE(hovTipShowBlack(nullptr, kLeft + 10, kScreenTop + 10, "Screen label", font,
                              RGB(255, 255, 225)), 0);
    DibCanvas during(200, 100);
    grabWindow(nullptr, during, kLeft, kScreenTop);
    EXPECT_EQ(colourAt(during, 12, 12), RGB(255, 255, 225));
    EXPECT_NE(hovTipHide(nullptr), 0);
    grabWindow(nullptr, after, kLeft, kScreenTop);
    EXPECT_TRUE(after.samePixels(before));
}

TEST(OffScreen, CaptureRecordsTheSizeAndRestoresPixels)
{
    DibCanvas canvas(40, 40);
    paintCanvas(canvas, RGB(1, 2, 3));
    RECT r = {5, 6, 25, 16};
    HBITMAP b = offCaptureRect(canvas.dc(), &r);
    ASSERT_TRUE(b);
    SIZE s;
    ASSERT_TRUE(GetBitmapDimensionEx(b, &s));
    EXPECT_EQ(s.cx, 20);
    EXPECT_EQ(s.cy, 10);
    DeleteObject(b);
    RECT empty = {5, 5, 5, 9};
    EXPECT_EQ(offCaptureRect(canvas.dc(), &empty), nullptr);
    EXPECT_FALSE(offRestore(nullptr, 0, 0, nullptr));
}
