// The full-size picture viewer as a real window: its client size, place and
// scroll bars for a small and a very wide picture, scrolling to the last
// column, and what closes it.
#include <gtest/gtest.h>
#include <string>
#include "foundation/wnd.h"
#include "graphics/imglayer.h"
#include "graphics/imgviewer.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {

// Opens the picture viewer as a real window on bitmaps written to the temporary folder, and
// compares its client area, scroll range and screen pixels with the picture. writePicture marks
// the last column green, so screenPixel can tell which part is in view. The fixture registers the
// window class before a test opens anything, and open pumps the waiting messages so that painting
// is done before pixels are read. Input is sent straight to the window, and pump then handles
// whatever that posted.
void pump()
{
    MSG m;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        Sleep(10);
    }
}

// Pixel (x, y): the last column green, else a grey of the column.
uint32_t stripes(int x, int y, int w)
{
    (void)y;
    // Even columns are light and odd ones dark, so a picture shifted by a single column is
    // noticed.
    return x == w - 1 ? 0x00FF00 : (x % 2 ? 0x404040 : 0xC0C0C0);
}

std::string writePicture(const char* name, int w, int h)
{
    const std::string path = tempDir() + name;
    // makeDib24 passes only x and y, so the lambda carries the width needed to find the last
    // column.
    GmHandle dib = makeDib24(w, h, [w](int x, int y) { return stripes(x, y, w); });
    ImgBitmapDesc d;
    EXPECT_EQ(kImgOk, imgDibToDesc(&d, dib));
    EXPECT_EQ(kImgOk, imgSaveFile(path.c_str(), &d, kImgFmtBmp, 0));
    imgDescFree(&d);
    return path;
}

uint32_t screenPixel(HWND w, int x, int y)
{
    HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    // A COLORREF keeps red in its low byte; the channels are put back in the 0x00RRGGBB order of
    // the fixtures.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

struct Viewer : testing::Test {
    MsgRecorder rec;
    HWND w = nullptr;
    void SetUp() override { ivwRegisterClass(GetModuleHandleA(nullptr)); }
    void TearDown() override
    {
        // Some tests have closed the window already, and w stays null when opening failed.
        if (IsWindow(w)) DestroyWindow(w);
        pump();
    }
    HWND open(const std::string& path)
    {
        GmHandle name = gmFromStr(path.c_str());
        HWND v = ivwOpen(nullptr, name);
        // An opened viewer takes over the name handle; when none opens, the handle is still the
        // caller's to free.
        if (!v) gmFree(name);
        pump();
        return v;
    }
};

TEST_F(Viewer, SmallPictureOpensAtItsSizeCentredWithoutBars)
{
    const std::string path = writePicture("ivw300.bmp", 300, 200);
    w = open(path);
    ASSERT_NE(nullptr, w);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(300, client.right);
    EXPECT_EQ(200, client.bottom);
    const LONG style = GetWindowLongA(w, GWL_STYLE);
    EXPECT_EQ(0, style & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    char title[MAX_PATH];
    GetWindowTextA(w, title, sizeof title);
    EXPECT_EQ(path, title);
    char cls[32];
    GetClassNameA(w, cls, sizeof cls);
    EXPECT_STREQ("qzimgfctrl", cls);
    RECT work, win;
    wndGetWorkArea(&work);
    GetWindowRect(w, &win);
    // Left plus right is twice the centre. A difference of 1 is half a pixel, which odd sizes
    // can't avoid.
    EXPECT_LE(abs((win.left + win.right) - (work.left + work.right)), 1);
    EXPECT_LE(abs((win.top + win.bottom) - (work.top + work.bottom)), 1);
    EXPECT_EQ(0xC0C0C0u, screenPixel(w, 0, 0));
    EXPECT_EQ(0x404040u, screenPixel(w, 1, 100));
    // Column 299 is the last one and green, so the picture is shown unscaled up to its corner.
    EXPECT_EQ(0x00FF00u, screenPixel(w, 299, 199));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(Viewer, WidePictureScrollsToItsLastColumn)
{
    RECT work;
    wndGetWorkArea(&work);
    // Wider than the work area of whatever screen runs the test, so a horizontal bar is needed.
    const int width = work.right - work.left + 150;
    const std::string path = writePicture("ivwwide.bmp", width, 100);
    w = open(path);
    ASSERT_NE(nullptr, w);
    const LONG style = GetWindowLongA(w, GWL_STYLE);
    EXPECT_TRUE(style & WS_HSCROLL);
    EXPECT_FALSE(style & WS_VSCROLL);
    RECT client;
    GetClientRect(w, &client);
    // The bar must not take its height from the picture: all 100 rows stay visible.
    EXPECT_EQ(100, client.bottom);
    EXPECT_LT(client.right, width);
    int lo = -1, hi = -1;
    GetScrollRange(w, SB_HORZ, &lo, &hi);
    EXPECT_EQ(0, lo);
    // The range ends at the number of hidden columns, so the furthest position puts the last
    // column at the right edge.
    EXPECT_EQ(width - client.right, hi);
    SendMessageA(w, WM_HSCROLL, SB_BOTTOM, 0);
    UpdateWindow(w);
    pump();
    EXPECT_EQ(hi, GetScrollPos(w, SB_HORZ));
    // Client column client.right - 1 shows picture column hi + client.right - 1, which is width -
    // 1, the green one.
    EXPECT_EQ(0x00FF00u, screenPixel(w, client.right - 1, 50));
    SendMessageA(w, WM_HSCROLL, SB_TOP, 0);
    UpdateWindow(w);
    EXPECT_EQ(0, GetScrollPos(w, SB_HORZ));
    EXPECT_EQ(0xC0C0C0u, screenPixel(w, 0, 50));
}

TEST_F(Viewer, ClickKeepsItDoubleClickAndEscCloseIt)
{
    const std::string path = writePicture("ivwclose.bmp", 40, 30);
    w = open(path);
    ASSERT_NE(nullptr, w);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    pump();
    EXPECT_TRUE(IsWindow(w));
    SendMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    pump();
    EXPECT_FALSE(IsWindow(w));
    // Space closes the viewer as Escape does. Both act when the key is released: after WM_KEYDOWN
    // alone the window must still be there.
    for (WPARAM key : {static_cast<WPARAM>(VK_ESCAPE), static_cast<WPARAM>(VK_SPACE)}) {
        w = open(path);
        ASSERT_NE(nullptr, w);
        SendMessageA(w, WM_KEYDOWN, key, 0);
        pump();
        EXPECT_TRUE(IsWindow(w));
        SendMessageA(w, WM_KEYUP, key, 0);
        pump();
        EXPECT_FALSE(IsWindow(w)) << key;
    }
}

TEST_F(Viewer, MissingOrUnreadableFileOpensNothing)
{
    EXPECT_EQ(nullptr, open(tempDir() + "ivw-none.bmp"));
    // A missing file is passed over in silence, unlike the unreadable one below, which brings up
    // one message.
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(nullptr, ivwOpen(nullptr, nullptr));
    const std::string junk = tempDir() + "ivwjunk.bmp";
    HANDLE h = CreateFileA(junk.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(h, "not a picture at all", 20, &n, nullptr);
    // The file was opened without sharing, so the viewer could not read it before this handle is
    // closed.
    CloseHandle(h);
    EXPECT_EQ(nullptr, open(junk));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ(0u, rec.last().text.find("Image File Error")) << rec.last().text;
    DeleteFileA(junk.c_str());
}

TEST_F(Viewer, DeletedFileLeavesTheBackground)
{
    const std::string path = writePicture("ivwgone.bmp", 60, 40);
    w = open(path);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(0xC0C0C0u, screenPixel(w, 0, 0));
    // The viewer doesn't keep the file open, so it can be deleted under it. The forced repaint
    // then finds no picture and shows the button face colour, with no message.
    DeleteFileA(path.c_str());
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(static_cast<uint32_t>((GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face)),
              screenPixel(w, 0, 0));
    EXPECT_EQ(0u, rec.count());
}

}  // namespace
