// qzedit's Environment sheet and About box as a new user meets them on the
// sample form, chosen from the real menus with the keyboard: Preference >
// Environment > Color > Blue turns the workspace around the page blue, the
// set-up file keeps it and the next start shows it blue again; Help > About
// shows the version line and the program folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <prsht.h>
#include <algorithm>
#include <string>
#include <vector>
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"

using namespace designuser;

namespace {
const int kCmdEnvironment = 656, kCmdAbout = 809;
const int kColorPage = 6, kBlueRadio = 103;
const uint32_t kEnvSheetBlue = 0x0000FF;

size_t bluePixels(HWND view)
{
    const std::vector<uint32_t> px = grab(view);
    return static_cast<size_t>(std::count(px.begin(), px.end(), kEnvSheetBlue));
}

// Chooses the menu item on the real keyboard (the bar's access key, then
// the item's) once the probe has seen it offered with its text; the dialog
// of that caption it opened, or none.
HWND chooseFromMenu(const DesignUser& u, int id, const std::string& text, const std::string& keys,
                    const char* caption, std::string* why)
{
    {
        progtest::Probe probe;
        if (!probe.attach(u.frame)) {
            *why = "no probe";
            return nullptr;
        }
        const progtest::MenuItem item = progtest::itemOf(probe, id);
        if (item.id != id || item.grey || item.text != text) {
            *why = "menu item " + std::to_string(id) + " \"" + item.text + "\"" + (item.grey ? " grey" : "");
            return nullptr;
        }
    }
    if (!progtest::typeKeys(u.frame, keys)) {
        *why = "the frame would not take the keys " + keys;
        return nullptr;
    }
    HWND dlg = progtest::waitTop(u.pid(), "#32770", caption);
    if (!dlg) *why = std::string("no ") + caption + ": " + u.openDialogs();
    return dlg;
}

// Chooses Preference > Environment, Blue on the sheet's Color page, and OK.
bool chooseBlue(const DesignUser& u, std::string* why)
{
    HWND sheet = chooseFromMenu(u, kCmdEnvironment, "&Environment...", "alt+r e", "Environment", why);
    if (!sheet) return false;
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
    if (windowTextOf(blue) != "Blue") {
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
    std::string why;
    HWND box = chooseFromMenu(u, kCmdAbout, "&About...", "alt+h a", "About", &why);
    ASSERT_NE(box, nullptr) << why;
    EXPECT_EQ(windowTextOf(GetDlgItem(box, 140)), "Version 5.22  Build 014");
    std::string dir = u.folder.dir;
    while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    EXPECT_EQ(windowTextOf(GetDlgItem(box, 600)), dir) << describeIds(box);
    EXPECT_EQ(windowTextOf(GetDlgItem(box, 146)), "Quillvane Pro");
    press(box, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(box); }));
    EXPECT_EQ(0u, u.close()) << u.openDialogs();
}

// Preference > Editors > Database Token Editor, chosen on the keyboard over
// the sample form, opens the token editor with no token yet; Exit closes it
// unasked. Editors > List Source File Editor opens the list-source editor
// with no file, and Cancel closes it.
TEST(DesignEnvironment, TheEditorsOpenFromThePreferenceMenu)
{
    DesignUser u("enveditors");
    ASSERT_TRUE(u.folder.addSample("sample.qz"));
    ASSERT_TRUE(u.start("\"" + u.folder.file("sample.qz") + "\"")) << u.openDialogs();
    std::string why;
    HWND token = chooseFromMenu(u, 519, "Database &Token Editor...", "alt+r d t", "Database Token Editor", &why);
    ASSERT_NE(token, nullptr) << why;
    EXPECT_EQ(windowTextOf(GetDlgItem(token, 101)), "") << describeIds(token);
    EXPECT_EQ(windowTextOf(GetDlgItem(token, 103)), "Browse...") << describeIds(token);
    EXPECT_NE(GetMenu(token), nullptr);
    if (const char* dir = getenv("QUILLVANE_SHOTS"))
        progtest::saveBmp(progtest::grabWindow(token), std::string(dir) + "\\tokeneditor.bmp");
    // File > Exit of the editor's own menu.
    PostMessageA(token, WM_COMMAND, 40005, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(token); })) << u.openDialogs();

    HWND lists = chooseFromMenu(u, 518, "&List Source File Editor...", "alt+r d l", "List Source File Editor", &why);
    ASSERT_NE(lists, nullptr) << why;
    EXPECT_EQ(windowTextOf(GetDlgItem(lists, 150)), "") << describeIds(lists);
    press(lists, IDCANCEL);
    EXPECT_TRUE(poll([&] { return !IsWindow(lists); })) << u.openDialogs();
    EXPECT_TRUE(dialogsOf(u.pid()).empty()) << u.openDialogs();
    EXPECT_EQ(0u, u.close()) << u.openDialogs();
}
