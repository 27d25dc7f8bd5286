// The order form's page as a user sees it in the runtime: where its boxes
// lie on the screen (found from the red input frames), what the message
// line names, whether a box shows a text (its ink against the test's own
// drawing of that text at the page's scale), and keys typed until the
// message line names a field.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

namespace zoltpage {

using zoltuser::Zolt;

const uint32_t kRed = 0xFF0000;

// What the runtime's message line shows in its text part (control 199),
// asked of the window itself.
inline std::string messageLine(const Zolt& z)
{
    HWND line = FindWindowExA(z.frame, nullptr, "kz_kzmsg", nullptr);
    return progtest::controlText(line ? GetDlgItem(line, 199) : nullptr);
}

// Rests the mouse on the message line: over the page, a moving mouse shows
// what lies under it in the message line instead.
inline void mouseAside(const Zolt& z)
{
    RECT r;
    if (GetWindowRect(FindWindowExA(z.frame, nullptr, "kz_kzmsg", nullptr), &r))
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Types the keys once (the frame brought forward, retried until it is) and
// waits for the message line to name the field.
inline bool typeUntil(const Zolt& z, const std::string& keys, const std::string& shown)
{
    bool typed = false;
    return progtest::poll([&] {
        if (!typed) typed = progtest::typeKeys(z.frame, keys);
        return typed && messageLine(z) == shown;
    });
}

// The order page's layout found from its red: the leftmost red is the left
// edge of Customer's mark square (page x 1980), the rightmost the frames'
// right edge (page x 7200), the topmost the mark's and frame's top (page y
// 720).
struct Layout {
    int left = 0, right = 0, top = 0;
    double scale = 0;   // pixels per page unit
    int reds = 0;       // red pixels on the screen
    bool found = false;
    int x(int page) const { return left + static_cast<int>((page - 1980) * scale + 0.5); }
    int y(int page) const { return top + static_cast<int>((page - 720) * scale + 0.5); }
    POINT at(int px, int py) const { return POINT{x(px), y(py)}; }
};

inline Layout layoutOf(const std::vector<uint32_t>& px, int w, int h)
{
    Layout l;
    l.left = w;
    l.top = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[y * w + x] == kRed) {
                l.left = std::min(l.left, x);
                l.right = std::max(l.right, x);
                l.top = std::min(l.top, y);
                l.found = true;
                ++l.reds;
            }
    if (l.found && l.right > l.left) l.scale = double(l.right - l.left) / (7200 - 1980);
    return l;
}

// The layout of the order page as the page window shows it now.
inline Layout layoutNow(const Zolt& z)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    return layoutOf(px, w, h);
}

// The layout once the page is painted whole: two looks a moment apart agree
// (a look while the page paints finds only some of its frames). False when
// the page never settles.
inline bool steadyLayout(const Zolt& z, Layout* out)
{
    Layout before;
    return progtest::poll([&] {
        Sleep(200);
        const Layout now = layoutNow(z);
        const bool steady = now.found && now.scale > 0.02 && now.left == before.left && now.top == before.top &&
                            now.right == before.right;
        before = now;
        *out = now;
        return steady;
    });
}

inline bool dark(uint32_t c) { return ((c >> 16) & 0xFF) < 96 && ((c >> 8) & 0xFF) < 96 && (c & 0xFF) < 96; }

// Dark (text) pixels inside the page rectangle, a few pixels in from its
// edges so that the field's own frame and the red input frame stay out.
inline int darkInside(const std::vector<uint32_t>& px, int w, int h, const Layout& l, int left, int top, int right,
                      int bottom)
{
    int n = 0;
    for (int y = l.y(top) + 6; y < l.y(bottom) - 6 && y < h; ++y)
        for (int x = l.x(left) + 6; x < l.x(right) - 6 && x < w; ++x) n += dark(px[y * w + x]);
    return n;
}

// Ink: the dark pixels of a picture cut to the rectangle they cover, row by
// row ('#' dark, '.' light).
struct Ink {
    int w = 0, h = 0;
    std::string rows;
};

inline Ink inkOf(const std::vector<uint32_t>& px, int stride, int x0, int y0, int x1, int y1)
{
    int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (dark(px[y * stride + x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Ink ink;
    if (right < left) return ink;
    ink.w = right - left + 1;
    ink.h = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) ink.rows += dark(px[y * stride + x]) ? '#' : '.';
    return ink;
}

// The text drawn as a page draws it: black 12-point Arial (240 page units
// high) on white, through a mapping of 1440 page units to `inch` pixels;
// as ink.
inline Ink drawnInk(const std::string& text, int inch)
{
    const int em = MulDiv(240, inch, 1440) + 1;
    const int w = em * static_cast<int>(text.size() + 2), h = em * 3;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    Ink ink;
    if (bmp && bits) {
        HGDIOBJ oldBmp = SelectObject(mem, bmp);
        RECT all = {0, 0, w, h};
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetMapMode(mem, MM_ANISOTROPIC);
        SetWindowExtEx(mem, 1440, 1440, nullptr);
        SetViewportExtEx(mem, inch, inch, nullptr);
        LOGFONTA lf = {};
        lf.lfHeight = -240;
        lf.lfWeight = FW_NORMAL;
        lstrcpyA(lf.lfFaceName, "Arial");
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ oldFont = SelectObject(mem, font);
        SetBkMode(mem, TRANSPARENT);
        SetTextColor(mem, RGB(0, 0, 0));
        TextOutA(mem, 240, 240, text.c_str(), static_cast<int>(text.size()));
        GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        std::vector<uint32_t> px(p, p + static_cast<size_t>(w) * h);
        for (uint32_t& v : px) v &= 0xFFFFFF;
        ink = inkOf(px, w, 0, 0, w, h);
        SelectObject(mem, oldFont);
        DeleteObject(font);
        SelectObject(mem, oldBmp);
    }
    if (bmp) DeleteObject(bmp);
    DeleteDC(mem);
    return ink;
}

// The ink as rows of text, for a failure's message.
inline std::string inkText(const Ink& ink)
{
    std::string out = std::to_string(ink.w) + "x" + std::to_string(ink.h) + "\n";
    for (int y = 0; y < ink.h; ++y) out += ink.rows.substr(static_cast<size_t>(y) * ink.w, ink.w) + "\n";
    return out;
}

// Whether the two inks are one picture: the same size, and at most one
// pixel in fifty different (the same glyphs placed a pixel apart at a
// fraction of the page's scale).
inline bool sameInk(const Ink& a, const Ink& b)
{
    if (a.w != b.w || a.h != b.h || a.rows.empty()) return false;
    size_t differ = 0;
    for (size_t i = 0; i < a.rows.size(); ++i) differ += a.rows[i] != b.rows[i];
    return differ * 50 <= a.rows.size();
}

// The pixels inside a box's frames: from the box's page rectangle, rows and
// columns at its edges that are mostly dark (the field's frame lines) are
// taken off until none is left. Another page of the form may lie a few
// pixels aside of the first page's layout (its own size centres it apart):
// the frame is looked for that far around the rectangle.
const int kFrameSlack = 12;
inline RECT insideFrames(const std::vector<uint32_t>& px, int w, int h, const Layout& l, const RECT& box)
{
    const int m = kFrameSlack;
    RECT r = {std::max(0, l.x(box.left) - m), std::max(0, l.y(box.top) - m), std::min(w, l.x(box.right) + m + 1),
              std::min(h, l.y(box.bottom) + m + 1)};
    auto darkRow = [&](int y) {
        int n = 0;
        for (int x = r.left; x < r.right; ++x) n += dark(px[y * w + x]);
        return n * 2 > r.right - r.left;
    };
    auto darkColumn = [&](int x) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) n += dark(px[y * w + x]);
        return n * 2 > r.bottom - r.top;
    };
    // Outside the frame first: the page around it is light.
    while (r.top < r.bottom && !darkRow(r.top)) ++r.top;
    while (r.bottom > r.top && !darkRow(r.bottom - 1)) --r.bottom;
    while (r.left < r.right && !darkColumn(r.left)) ++r.left;
    while (r.right > r.left && !darkColumn(r.right - 1)) --r.right;
    // Then the frame's lines.
    while (r.top < r.bottom && darkRow(r.top)) ++r.top;
    while (r.bottom > r.top && darkRow(r.bottom - 1)) --r.bottom;
    while (r.left < r.right && darkColumn(r.left)) ++r.left;
    while (r.right > r.left && darkColumn(r.right - 1)) --r.right;
    return r;
}

// Whether the box (page rectangle) shows the text in the page's 12-point
// Arial: its ink, inside its frames, against the text drawn here through
// the page's mapping. The layout's scale comes from the red frames' width,
// a pixel or two off the view's own pixels an inch: the whole numbers
// around it are tried. *why, when given, gets the shown and drawn inks of
// a mismatch.
inline bool boxShows(const std::vector<uint32_t>& px, int w, int h, const Layout& l, const RECT& box,
                     const std::string& text, std::string* why = nullptr)
{
    const RECT in = insideFrames(px, w, h, l, box);
    if (in.right <= in.left || in.bottom <= in.top) {
        if (why) *why = "no frame found around the box";
        return false;
    }
    const Ink shown = inkOf(px, w, in.left, in.top, in.right, in.bottom);
    const int inch = static_cast<int>(l.scale * 1440 + 0.5);
    for (int d : {0, 1, -1, 2, -2})
        if (sameInk(shown, drawnInk(text, inch + d))) return true;
    if (why) *why = "shown " + inkText(shown) + "drawn at " + std::to_string(inch) + " an inch " + inkText(drawnInk(text, inch));
    return false;
}

// Whether the box comes to show the text on the page window; a failure
// says what the box showed.
inline testing::AssertionResult comesToShow(const Zolt& z, const Layout& l, const RECT& box, const std::string& text)
{
    std::string why;
    const bool shows = progtest::poll([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = z.grab(&w, &h);
        return boxShows(px, w, h, l, box, text, &why);
    });
    if (shows) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << text << "\" not shown: " << why << "scale " << l.scale;
}

}  // namespace zoltpage
