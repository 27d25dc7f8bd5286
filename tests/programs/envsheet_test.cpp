// qzedit's Environment sheet and About box as a new user meets them on the
// sample form: Preference > Environment > Color > Blue turns the workspace
// around the page blue, the set-up file keeps it and the next start shows
// it blue again; About shows the version line and the program folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <prsht.h>
#include <algorithm>
#include <string>
#include <vector>
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"

using namespace designuser;

namespace {
const int kCmdEnvironment = 656, kCmdAbout = 809;
const int kColorPage = 6, kBlueRadio = 103;
const uint32_t kBlue = 0x0000FF;

size_t bluePixels(HWND view)
{
    const std::vector<uint32_t> px = grab(view);
    return static_cast<size_t>(std::count(px.begin(), px.end(), kBlue));
}

// Chooses Blue on the sheet's Color page and presses OK.
bool chooseBlue(const DesignUser& u, std::string* why)
{
    u.post(kCmdEnvironment);
    HWND sheet = progtest::waitTop(u.pid(), "#32770", "Environment");
    if (!sheet) {
        *why = "no Environment sheet: " + u.openDialogs();
        return false;
    }
    SendMessageA(sheet, PSM_SETCURSEL, kColorPage, 0);
    HWND page = nullptr;
    if (!poll([&] {
            page = progtest::childHolding(sheet, kBlueRadio);
            return page && IsWindowVisible(page);
        })) {
        *why = "no Color page: " + describe(sheet);
        return false;
    }
    HWND blue = GetDlgItem(page, kBlueRadio);
    if (windowText(blue) != "Blue") {
        *why = "no Blue: " + describeIds(page);
        return false;
    }
    SendMessageA(blue, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(kBlueRadio, BN_CLICKED), reinterpret_cast<LPARAM>(blue));
    press(sheet, IDOK);
    return poll([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); });
}
}  // namespace

TEST(DesignEnvironment, BlueWorkspaceSurvivesARestart)
{
    DesignUser u("envblue");
    ASSERT_TRUE(u.folder.addSample("sample.qz"));
    const std::string form = "\"" + u.folder.file("sample.qz") + "\"";
    ASSERT_TRUE(u.start(form)) << u.openDialogs();
    ASSERT_TRUE(poll([&] { return grab(u.Program::view).size() > 1000; }));
    EXPECT_LT(bluePixels(u.Program::view), 100u);
    std::string why;
    ASSERT_TRUE(chooseBlue(u, &why)) << why;
    size_t blue = 0;
    EXPECT_TRUE(poll([&] { return (blue = bluePixels(u.Program::view)) > 5000; })) << "blue pixels: " << blue;
    EXPECT_TRUE(dialogsOf(u.pid()).empty()) << u.openDialogs();
    EXPECT_EQ(0u, u.close()) << u.openDialogs();

    // The same program folder, so the same set-up file.
    ASSERT_TRUE(exists(u.folder.file("~qzsetup")));
    ASSERT_TRUE(u.start(form)) << u.openDialogs();
    blue = 0;
    EXPECT_TRUE(poll([&] { return (blue = bluePixels(u.Program::view)) > 5000; })) << "blue pixels: " << blue;
    EXPECT_EQ(0u, u.close()) << u.openDialogs();
}

TEST(DesignEnvironment, AboutShowsTheVersionLineAndTheProgramFolder)
{
    DesignUser u("envabout");
    ASSERT_TRUE(u.folder.addSample("sample.qz"));
    ASSERT_TRUE(u.start("\"" + u.folder.file("sample.qz") + "\"")) << u.openDialogs();
    // No splash: nothing but the document at start.
    EXPECT_TRUE(dialogsOf(u.pid()).empty()) << u.openDialogs();
    u.post(kCmdAbout);
    HWND box = u.waitDialog("About");
    ASSERT_NE(box, nullptr) << u.openDialogs();
    EXPECT_EQ(windowText(GetDlgItem(box, 140)), "Version 5.22  Build 014");
    std::string dir = u.folder.dir;
    while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    EXPECT_EQ(windowText(GetDlgItem(box, 600)), dir) << describeIds(box);
    EXPECT_EQ(windowText(GetDlgItem(box, 146)), "Quillvane Pro");
    press(box, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(box); }));
    EXPECT_EQ(0u, u.close()) << u.openDialogs();
}
