// The design program's colour bar on the sample form, started from a folder
// of its own (so that folder is the home folder): the bar shows the default
// palette, a cell click changes the foreground swatch (and, nothing being
// selected, the page's default foreground), the style switches to the
// classic palette and back, and after Reset and exit the home folder holds
// the palette of fifty colours.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"

using namespace progtest;

namespace {
bool waitPixel(HWND w, int x, int y, uint32_t rgb)
{
    return poll([&] { return pixelAt(w, x, y) == rgb; });
}

HWND waitChild(HWND parent, const char* cls)
{
    HWND w = nullptr;
    poll([&] { return (w = FindWindowExA(parent, nullptr, cls, nullptr)) != nullptr; });
    return w;
}
}  // namespace

TEST(Programs, DesignProgramColourBarSwitchesAndKeepsItsPalette)
{
    UserFolder home("colour");
    const std::string exe = home.addProgram("qzedit.exe");
    ASSERT_FALSE(exe.empty());
    Program p(kDesign, home.dir, exe);
    ASSERT_TRUE(p.start(sampleForm()));
    HWND frame = p.frame;
    ASSERT_NE(nullptr, frame);
    HWND bar = waitChild(frame, "qz_clrmenu");
    ASSERT_NE(nullptr, bar);
    // The form's page view settles first: selecting nothing as it starts
    // shows the page's default colours in the bar.
    ASSERT_NE(nullptr, p.waitDoc());
    WaitForInputIdle(p.pi.hProcess, 10000);
    RECT c;
    GetClientRect(bar, &c);
    const int half = c.bottom / 2;
    // Cell 0 above cell 1 in the first column after the swatches and the arrow.
    EXPECT_TRUE(waitPixel(bar, 65 + 8, half / 2, 0xFFFFFF));
    EXPECT_TRUE(waitPixel(bar, 65 + 8, half + 1 + half / 2, 0x000000));
    // The foreground swatch starts with the page's default fill, not red.
    EXPECT_NE(pixelAt(bar, 10, 8), 0xFF0000u);

    // Cell 13 (red) into the foreground swatch.
    PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(65 + 6 * 16 + 8, half + 1 + half / 2));
    PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(65 + 6 * 16 + 8, half + 1 + half / 2));
    EXPECT_TRUE(waitPixel(bar, 10, 8, 0xFF0000));

    // "&Switch Style" posts 25: the classic palette with its four buttons.
    PostMessageA(frame, WM_COMMAND, 25, 0);
    HWND classic = waitChild(frame, "qz_color2");
    ASSERT_NE(nullptr, classic);
    EXPECT_FALSE(IsWindow(bar));
    HWND tools = waitChild(classic, "qz_btnlist");
    ASSERT_NE(nullptr, tools);
    PostMessageA(frame, WM_COMMAND, 25, 0);
    bar = waitChild(frame, "qz_clrmenu");
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(waitPixel(bar, 10, 8, 0xFF0000));
    EXPECT_TRUE(waitPixel(bar, 65 + 8, half / 2, 0xFFFFFF));

    // Reset, then exit: the palette goes into the home folder. Red chosen
    // with nothing selected became the page's default foreground, so the
    // program asks about saving; the sample form is left as it was.
    PostMessageA(frame, WM_COMMAND, 623, 0);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    HWND ask = p.waitBox("Save changes to the current document?");
    ASSERT_NE(nullptr, ask) << p.openDialogs();
    press(ask, IDNO);
    EXPECT_EQ(0u, p.waitExit());
    p.end();
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    ASSERT_TRUE(GetFileAttributesExA(home.file("quvane.pal").c_str(), GetFileExInfoStandard, &info));
    EXPECT_EQ(246u, info.nFileSizeLow);
}
