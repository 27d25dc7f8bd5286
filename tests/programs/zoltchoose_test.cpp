// The order form's choices as a user makes them with the real mouse: Sea
// clears Air in the group Ship (the title gains its " *" mark), Gift
// toggles, and choosing Red from Colour's list (its button drawn at the
// field's right edge) turns to the Summary page, page 2 in the title.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
const int kChooseLeft = 2160, kChooseRight = 7200;
// The marks: a square of the font's height at each control's left.
const RECT kAirMark = {kChooseLeft + 360, 6960, kChooseLeft + 720, 7320};
const RECT kSeaMark = {kChooseLeft + 360, 7560, kChooseLeft + 720, 7920};
const RECT kGiftMark = {kChooseLeft + 2880, 7560, kChooseLeft + 3240, 7920};
const RECT kColour = {kChooseLeft + 2400, 10080, kChooseRight, 10560};
const RECT kItems = {kChooseLeft, 5040, kChooseLeft + 4320, 6000};

void chooseRealClick(const Zolt& z, POINT at)
{
    ClientToScreen(z.view, &at);
    SetCursorPos(at.x, at.y);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

POINT centre(const Layout& l, const RECT& r) { return l.at((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// Dark pixels within the page rectangle as the window shows it now.
int darkNow(const Zolt& z, const Layout& l, const RECT& r)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    int n = 0;
    for (int y = l.y(r.top); y <= l.y(r.bottom) && y < h; ++y)
        for (int x = l.x(r.left); x <= l.x(r.right) && x < w; ++x)
            if (y >= 0 && x >= 0 && dark(px[y * w + x])) ++n;
    return n;
}

int redNow(const Zolt& z, const Layout& l, const RECT& r)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    int n = 0;
    for (int y = l.y(r.top) - 4; y <= l.y(r.bottom) + 4 && y < h; ++y)
        for (int x = l.x(r.left) - 4; x <= l.x(r.right) + 4 && x < w; ++x)
            if (y >= 0 && x >= 0 && px[y * w + x] == kRed) ++n;
    return n;
}

// The page the document's title names ("... - Page n of m ..."), 0 when
// none.
int titlePage(const Zolt& z)
{
    const std::string t = windowTextOf(z.doc);
    const size_t at = t.find(" - Page ");
    return at == std::string::npos ? 0 : atoi(t.c_str() + at + 8);
}

bool titleMarked(const Zolt& z)
{
    const std::string t = windowTextOf(z.doc);
    return t.size() >= 2 && t.compare(t.size() - 2, 2, " *") == 0;
}

// Pixels of the colour (0x00RRGGBB) within the page rectangle.
int colourNow(const Zolt& z, const Layout& l, const RECT& r, uint32_t colour)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    int n = 0;
    for (int y = l.y(r.top); y <= l.y(r.bottom) && y < h; ++y)
        for (int x = l.x(r.left); x <= l.x(r.right) && x < w; ++x)
            if (y >= 0 && x >= 0 && px[y * w + x] == colour) ++n;
    return n;
}

// The count once two looks a moment apart agree (the caret blinks elsewhere).
int steady(const std::function<int()>& look)
{
    int before = -1, now = -2;
    progtest::poll([&] {
        Sleep(150);
        now = look();
        const bool same = now == before;
        before = now;
        return same;
    });
    return now;
}
}  // namespace

TEST(ZoltChoose, SeaClearsAirGiftTogglesAndRedTurnsThePage)
{
    Install in("choose");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    auto air = [&] { return darkNow(z, l, kAirMark); };
    auto sea = [&] { return darkNow(z, l, kSeaMark); };
    auto gift = [&] { return darkNow(z, l, kGiftMark); };
    const int airOff = steady(air), seaOff = steady(sea), giftOff = steady(gift);
    EXPECT_EQ(1, titlePage(z)) << windowTextOf(z.doc);
    EXPECT_FALSE(titleMarked(z)) << windowTextOf(z.doc);
    // Colour's list button: the button face over the field's right 16 pixels.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const uint32_t faceRgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    const RECT button = {kColour.right - 200, kColour.top + 60, kColour.right - 60, kColour.bottom - 60};
    const RECT text = {kColour.left + 120, kColour.top + 60, kColour.left + 600, kColour.bottom - 60};
    EXPECT_GT(steady([&] { return colourNow(z, l, button, faceRgb); }), 20) << std::hex << faceRgb;
    EXPECT_EQ(0, colourNow(z, l, text, faceRgb));

    // Air, then Sea: Sea's dot shows and Air's goes.
    chooseRealClick(z, centre(l, RECT{kAirMark.left, kAirMark.top, kAirMark.left + 1440, kAirMark.bottom}));
    ASSERT_TRUE(poll([&] { return air() > airOff + 4; })) << air() << " " << airOff;
    EXPECT_TRUE(poll([&] { return titleMarked(z); })) << windowTextOf(z.doc);
    const int airOn = steady(air);
    chooseRealClick(z, centre(l, RECT{kSeaMark.left, kSeaMark.top, kSeaMark.left + 1440, kSeaMark.bottom}));
    EXPECT_TRUE(poll([&] { return sea() > seaOff + 4 && air() < airOn - 4; })) << sea() << " " << air();
    progtest::Shot shot = progtest::grabClient(z.view);
    progtest::saveBmp(shot, in.file("sea.bmp"));
    EXPECT_EQ(airOff, steady(air));
    // Sea again: nothing changes.
    const int seaOn = steady(sea);
    chooseRealClick(z, centre(l, RECT{kSeaMark.left, kSeaMark.top, kSeaMark.left + 1440, kSeaMark.bottom}));
    Sleep(300);
    EXPECT_EQ(seaOn, steady(sea));
    EXPECT_EQ(airOff, steady(air));

    // Gift toggles on and off again.
    const POINT giftAt = centre(l, RECT{kGiftMark.left, kGiftMark.top, kGiftMark.left + 1440, kGiftMark.bottom});
    chooseRealClick(z, giftAt);
    EXPECT_TRUE(poll([&] { return gift() > giftOff + 4; })) << gift() << " " << giftOff;
    chooseRealClick(z, giftAt);
    EXPECT_TRUE(poll([&] { return gift() == giftOff; })) << gift() << " " << giftOff;

    // Colour's list button: Red stores Red and turns to the Summary page,
    // where the order page's table is no more.
    ASSERT_GT(redNow(z, l, kItems), 0);
    mouseAside(z);
    chooseRealClick(z, l.at(kColour.right - 120, (kColour.top + kColour.bottom) / 2));
    HWND select = nullptr;
    ASSERT_TRUE(poll([&] {
        select = FindWindowA(nullptr, "Select");
        return select && IsWindowVisible(select);
    })) << z.openDialogs();
    HWND list = GetDlgItem(select, 1000);
    ASSERT_TRUE(list);
    const LRESULT red = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Red"));
    ASSERT_GE(red, 0);
    EXPECT_EQ(2, SendMessageA(list, LB_GETCOUNT, 0, 0));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(red), 0);
    PostMessageA(select, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(poll([&] { return redNow(z, l, kItems) == 0; })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return titlePage(z) == 2; })) << windowTextOf(z.doc);
    EXPECT_TRUE(titleMarked(z)) << windowTextOf(z.doc);

    // Back on the first page.
    z.post(617);
    EXPECT_TRUE(poll([&] { return titlePage(z) == 1; })) << windowTextOf(z.doc);
    z.end();
}
