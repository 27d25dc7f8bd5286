// The fonts the programs need are there: a palette's caption button shows
// its cross (not the letter the button font's glyph stands on when the font
// is missing), and the Traditional Chinese menu bar draws its glyphs, not
// empty boxes.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/progrun.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/progshot.h"
#include "tests/programs/progwindows.h"

using namespace progtest;

namespace {

bool fontsDark(uint32_t v)
{
    const int r = v >> 16 & 0xFF, g = v >> 8 & 0xFF, b = v & 0xFF;
    return r * 30 + g * 59 + b * 11 < 9600;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;   // inclusive; empty when right < left
};

Box inkBox(const Shot& s, int x0, int y0, int x1, int y1)
{
    Box b;
    b.left = x1;
    b.top = y1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (fontsDark(s.at(x, y))) {
                if (x < b.left) b.left = x;
                if (x > b.right) b.right = x;
                if (y < b.top) b.top = y;
                if (y > b.bottom) b.bottom = y;
            }
    return b;
}

// The dark pixels of a text as the menu font draws it, cropped to their box.
struct FontsInk {
    int w = 0, h = 0;
    std::vector<bool> dots;
    bool operator==(const FontsInk& o) const { return w == o.w && h == o.h && dots == o.dots; }
};

FontsInk fontsInkOf(const Shot& s, const Box& b)
{
    FontsInk ink;
    if (b.right < b.left) return ink;
    ink.w = b.right - b.left + 1;
    ink.h = b.bottom - b.top + 1;
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x) ink.dots.push_back(fontsDark(s.at(x, y)));
    return ink;
}

FontsInk menuTextInk(const wchar_t* text)
{
    NONCLIENTMETRICSW m = {};
    m.cbSize = sizeof m;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    HFONT font = CreateFontIndirectW(&m.lfMenuFont);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 120, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBmp = SelectObject(dc, bmp), oldFont = SelectObject(dc, font);
    RECT all = {0, 0, 120, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 4, 4, text, static_cast<int>(wcslen(text)));
    Shot s = shotOf(dc, 0, 0, 120, 40);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
    DeleteObject(font);
    return fontsInkOf(s, inkBox(s, 0, 0, s.w, s.h));
}

// Where the ink lies in the shot, its dark and light pixels alike.
bool findInk(const Shot& s, const FontsInk& ink)
{
    if (ink.w == 0) return false;
    for (int y = 0; y + ink.h <= s.h; ++y)
        for (int x = 0; x + ink.w <= s.w; ++x) {
            bool same = true;
            for (int j = 0; j < ink.h && same; ++j)
                for (int i = 0; i < ink.w && same; ++i) same = fontsDark(s.at(x + i, y + j)) == ink.dots[j * ink.w + i];
            if (same) return true;
        }
    return false;
}
}  // namespace

TEST(ProgramFonts, PaletteCaptionButtonShowsItsCross)
{
    // Where the palette is (and whether it is shown) is kept for the next start.
    KeptValue place("txtool_Win");
    Program p(kDesign);
    ASSERT_TRUE(p.start());
    if (!findTop(p.pid(), "qz_btnlist", "Text Tool", true)) p.post(749);
    HWND palette = waitTop(p.pid(), "qz_btnlist", "Text Tool");
    ASSERT_NE(palette, nullptr);
    // The close button is the square at the right end of the caption.
    bool cross = false;
    Box b;
    int ink = 0, mirrored = 0;
    for (int attempt = 0; attempt < 5 && !cross; ++attempt) {
        SetWindowPos(palette, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RedrawWindow(palette, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        Sleep(200);
        RECT w;
        GetWindowRect(palette, &w);
        POINT origin = {0, 0};
        ClientToScreen(palette, &origin);
        const int caption = origin.y - w.top;
        ASSERT_GT(caption, 8);
        RECT square = {w.right - caption, w.top, w.right, origin.y};
        Shot s = grabRect(square);
        // Inside the button's own edges.
        b = inkBox(s, 4, 4, s.w - 4, s.h - 4);
        ink = mirrored = 0;
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = b.left; x <= b.right; ++x) {
                if (!fontsDark(s.at(x, y))) continue;
                ++ink;
                mirrored += fontsDark(s.at(b.left + b.right - x, y));
            }
        // A cross: ink in all four corners of its box, the same mirrored
        // left to right (a letter "r" is neither).
        const bool corners = fontsDark(s.at(b.left, b.top)) && fontsDark(s.at(b.right, b.top)) &&
                             fontsDark(s.at(b.left, b.bottom)) && fontsDark(s.at(b.right, b.bottom));
        cross = b.right - b.left >= 4 && ink >= 8 && corners && mirrored * 10 >= ink * 9;
    }
    EXPECT_TRUE(cross) << "ink " << ink << ", mirrored " << mirrored << ", box " << b.left << "," << b.top << "-"
                       << b.right << "," << b.bottom;
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramFonts, ChineseMenuBarDrawsItsGlyphs)
{
    // The menu font draws the first menu's name in Chinese glyphs, which are
    // not the empty boxes of characters no font has.
    const FontsInk file = menuTextInk(L"\u6a94\u6848");   // the File menu
    const FontsInk boxes = menuTextInk(L"\ue000\ue000");
    ASSERT_GT(file.w, 0);
    EXPECT_FALSE(file == boxes);
    int ink = 0;
    for (bool d : file.dots) ink += d;
    EXPECT_GE(ink, 40);

    KeptValue language("MenuLanguage"), languageId("MenuLanguage_id");
    Program p(kDesign);
    ASSERT_TRUE(p.start());
    p.post(1920);
    ASSERT_TRUE(poll([&] { return setting("MenuLanguage_id") == "2"; }));
    // The menu bar: the strip of the menu's height right above the client.
    bool drawn = false;
    for (int attempt = 0; attempt < 5 && !drawn; ++attempt) {
        SetWindowPos(p.frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        RedrawWindow(p.frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        Sleep(300);
        RECT w;
        GetWindowRect(p.frame, &w);
        POINT origin = {0, 0};
        ClientToScreen(p.frame, &origin);
        RECT bar = {w.left, origin.y - GetSystemMetrics(SM_CYMENU), w.left + 200, origin.y};
        drawn = findInk(grabRect(bar), file);
    }
    EXPECT_TRUE(drawn);
    p.post(1922);
    EXPECT_TRUE(poll([&] { return setting("MenuLanguage_id") == "1"; }));
    EXPECT_EQ(p.close(), 0u);
}
