// F1 in either program opens the program's own help window at the contents
// page; a link chosen with the keys opens another page and the Back button
// returns. No help viewer is set, as on a fresh machine.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progrun.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/progshot.h"
#include "tests/programs/progwindows.h"
#include "tests/programs/userinput.h"

using namespace progtest;

namespace {
const char kHelpClass[] = "qz_helpwnd_class";

void shoot(HWND w, const char* name)
{
    if (const char* dir = getenv("QUILLVANE_SHOTS")) saveBmp(grabWindow(w), std::string(dir) + "\\" + name);
}

// Types the keys into the window, again while nothing comes of them (other
// programs share the display and may take the keyboard away).
bool helpWinTypeUntil(HWND w, const char* keys, const std::function<bool()>& done)
{
    for (int tries = 0; tries < 3; ++tries) {
        if (typeKeys(w, keys) && poll(done, 8000)) return true;
        if (done()) return true;
    }
    return false;
}

void walkHelp(const Program& p, const char* program)
{
    const std::string contents = std::string("Contents - ") + program + " Help";
    const std::string howTo = std::string("How to - ") + program + " Help";
    HWND help = nullptr;
    auto titled = [&](const std::string& title) {
        return [&help, &p, title] {
            help = findTop(p.pid(), kHelpClass, nullptr, true);
            return help && windowTextOf(help) == title;
        };
    };
    ASSERT_TRUE(helpWinTypeUntil(p.frame, "F1", titled(contents))) << windowTextOf(help);
    // The page comes to show its heading and its blue links.
    HWND page = FindWindowExA(help, nullptr, "qz_helppage_class", nullptr);
    ASSERT_NE(page, nullptr);
    auto drawn = [&] {
        const Shot shot = grabClient(page);
        return shows(shot, 0x0000CC) && shows(shot, 0x000000);
    };
    EXPECT_TRUE(poll(drawn, 10000));
    shoot(help, (std::string("help-") + program + "-contents.bmp").c_str());
    // The first link is the contents page itself; the second is "How to".
    ASSERT_TRUE(helpWinTypeUntil(help, "Tab Tab Enter", titled(howTo))) << windowTextOf(help);
    Sleep(500);
    EXPECT_TRUE(poll(drawn, 10000));
    shoot(help, (std::string("help-") + program + "-howto.bmp").c_str());
    HWND back = FindWindowExA(help, nullptr, "Button", "&Back");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(IsWindowEnabled(back));
    RECT r;
    GetClientRect(back, &r);
    postClick(back, POINT{r.right / 2, r.bottom / 2});
    EXPECT_TRUE(poll(titled(contents), 10000)) << windowTextOf(help);
    PostMessageA(help, WM_CLOSE, 0, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(help); }, 10000));
}
}  // namespace

TEST(ProgramHelpWindow, DesignProgramShowsItsHelpOnF1)
{
    KeptValue viewer("HelpViewer");
    clearSetting("HelpViewer");
    Program p(kDesign);
    ASSERT_TRUE(p.start());
    walkHelp(p, "Quillvane Pro");
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramHelpWindow, RuntimeShowsItsHelpOnF1)
{
    KeptValue viewer("HelpViewer", kRuntimeSettingsKey);
    clearSetting("HelpViewer", kRuntimeSettingsKey);
    Program z(kRuntime);
    ASSERT_TRUE(z.startFrame());
    walkHelp(z, "Zolt");
    EXPECT_EQ(z.close(), 0u);
}
