// zolt's view options as a new user meets them on the sample form: the
// Environment sheet's "Draw Page Border" unticked takes the border off the
// page (its shadow's pixels leave the screen), the set-up file keeps the
// choice and the next start shows the page without it; the zoom popup's
// "200%" doubles the page (the ruler's inch marks twice as far apart).
#include <gtest/gtest.h>
#include <windows.h>
#include <prsht.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tests/programs/progshot.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;

namespace {
const int kCmdZoomPopup = 191, kEnvCmdRuler = 606, kEnvCmdEnvironment = 656, kCmdZoom100 = 185;
const int kBorderBox = 1104;
// The page's shadow in the workspace's colour of a new set-up: two thirds
// of the light cyan RGB(212, 255, 255).
const uint32_t kShadow = 0x8DAAAA;

size_t shadowPixels(const Zolt& z)
{
    const std::vector<uint32_t> px = z.grab();
    return static_cast<size_t>(std::count(px.begin(), px.end(), kShadow));
}

size_t pagePixels(const Zolt& z)
{
    const std::vector<uint32_t> px = z.grab();
    return static_cast<size_t>(std::count(px.begin(), px.end(), 0xFFFFFFu));
}

// The option word of the environment record in the set-up file:
// {length, 1024, 0, option word}; -1 when there is none.
int optionWordIn(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (size_t p = 40; p + 10 <= b.size(); ++p) {
        int32_t length;
        int16_t code;
        memcpy(&length, &b[p], 4);
        memcpy(&code, &b[p + 4], 2);
        if (code != 1024 || length < 162 || length > 4096 || p + length > b.size()) continue;
        uint16_t word;
        memcpy(&word, &b[p + 8], 2);
        return word;
    }
    return -1;
}

// Unticks "Draw Page Border" on the sheet's Page page and presses OK.
bool untickBorder(const Zolt& z, std::string* why)
{
    z.post(kEnvCmdEnvironment);
    HWND sheet = progtest::waitTop(z.pid(), "#32770", "Environment");
    if (!sheet) {
        *why = "no Environment sheet: " + z.openDialogs();
        return false;
    }
    SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
    HWND page = nullptr;
    if (!poll([&] {
            page = progtest::childHolding(sheet, kBorderBox);
            return page && IsWindowVisible(page);
        })) {
        *why = "no Page page: " + progtest::describe(sheet);
        return false;
    }
    HWND box = GetDlgItem(page, kBorderBox);
    if (windowTextOf(box) != "Draw Page Border" || SendMessageA(box, BM_GETCHECK, 0, 0) != BST_CHECKED) {
        *why = "the border box is not ticked: " + progtest::describe(page);
        return false;
    }
    SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
    press(sheet, IDOK);
    return poll([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); });
}

// The horizontal ruler: the wider of the two.
HWND horizontalRuler(const Zolt& z)
{
    HWND best = nullptr;
    int widest = 0;
    for (HWND c = FindWindowExA(z.doc, nullptr, "qz_ruler", nullptr); c; c = FindWindowExA(z.doc, c, "qz_ruler", nullptr)) {
        RECT r;
        GetClientRect(c, &r);
        if (IsWindowVisible(c) && r.right > widest) {
            widest = r.right;
            best = c;
        }
    }
    return best;
}

// The distance in pixels between the ruler's unit marks: each unit has a
// light line from row 6 down, the only light pixels of that row.
int unitSpacing(HWND ruler)
{
    const progtest::Shot s = progtest::grabClient(ruler);
    if (s.h <= 6) return 0;
    std::vector<int> xs;
    for (int x = 0; x < s.w; ++x)
        if (s.at(x, 6) == 0xFFFFFFu && (xs.empty() || xs.back() != x - 1)) xs.push_back(x);
    if (xs.size() < 3) return 0;
    std::vector<int> gaps;
    for (size_t i = 1; i < xs.size(); ++i) gaps.push_back(xs[i] - xs[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    return gaps[gaps.size() / 2];
}
}  // namespace

TEST(ZoltEnv, UntickedPageBorderLeavesThePageAndSurvivesARestart)
{
    Install in("env");
    ASSERT_TRUE(in.addSample("sample.qz"));
    {
        Zolt z(in.exe);
        ASSERT_TRUE(z.open(in.file("sample.qz"))) << z.openDialogs();
        ASSERT_TRUE(poll([&] { return shadowPixels(z) > 20; })) << "no page border: " << shadowPixels(z);
        std::string why;
        ASSERT_TRUE(untickBorder(z, &why)) << why;
        EXPECT_TRUE(poll([&] { return shadowPixels(z) == 0 && pagePixels(z) > 1000; }))
            << "border pixels left: " << shadowPixels(z);
        EXPECT_TRUE(dialogsOf(z.pid()).empty()) << z.openDialogs();
        EXPECT_EQ(0u, z.close()) << z.openDialogs();
    }
    const int word = optionWordIn(in.file("~kzsetup"));
    ASSERT_GE(word, 0) << "no environment record in ~kzsetup";
    EXPECT_EQ(0x20, word & 0x20);
    Zolt again(in.exe);
    ASSERT_TRUE(again.open(in.file("sample.qz"))) << again.openDialogs();
    // The page is drawn, and drawn without its border.
    ASSERT_TRUE(poll([&] { return pagePixels(again) > 1000; }));
    Sleep(300);
    EXPECT_EQ(0u, shadowPixels(again));
    EXPECT_EQ(0u, again.close()) << again.openDialogs();
}

TEST(ZoltEnv, ZoomPopupTwoHundredPercentDoublesThePage)
{
    Install in("envzoom");
    ASSERT_TRUE(in.addSample("sample.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("sample.qz"))) << z.openDialogs();
    z.post(kEnvCmdRuler);
    HWND ruler = nullptr;
    ASSERT_TRUE(poll([&] { return (ruler = horizontalRuler(z)) != nullptr; }));
    z.post(kCmdZoom100);
    int before = 0;
    ASSERT_TRUE(poll([&] {
        before = unitSpacing(ruler);
        Sleep(100);
        return before > 8 && unitSpacing(ruler) == before;
    })) << "no unit marks on the ruler";
    // The popup comes up at the mouse; Home goes to its first row, the
    // second row is "200%".
    RECT r;
    GetWindowRect(z.view, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    z.post(kCmdZoomPopup);
    HWND menu = nullptr;
    ASSERT_TRUE(poll([&] { return (menu = z.popupMenu()) != nullptr; })) << "no zoom popup";
    for (WPARAM key : {VK_HOME, VK_DOWN, VK_RETURN}) PostMessageA(menu, WM_KEYDOWN, key, 0);
    EXPECT_TRUE(poll([&] { return z.popupMenu() == nullptr; }));
    int after = 0;
    EXPECT_TRUE(poll([&] {
        after = unitSpacing(ruler);
        return after >= 2 * before - 2 && after <= 2 * before + 2;
    })) << before << " then " << after;
    EXPECT_TRUE(dialogsOf(z.pid()).empty()) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
