// zolt's start-up as a new user meets it: the tip of the day shows before
// the file of the command line opens, and a user who turned it off sees the
// file at once.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progfiles.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/progwindows.h"

using namespace progtest;

namespace {
// A copy of zolt and its tips in a folder of its own (its home folder, so
// its set-up file is a first run's), started on a copy of the sample form.
class RuntimeUser : public Program {
public:
    UserFolder folder;

    explicit RuntimeUser(const char* tag) : Program(kRuntime), folder(tag) { dir = folder.dir; }
    ~RuntimeUser() { end(); }

    // True once the frame and its MDI client are shown.
    bool start()
    {
        exe = folder.addProgram("zolt.exe");
        if (exe.empty() || !folder.copyIn(builtFile("zolttips.txt"), "zolttips.txt") || !folder.addSample())
            return false;
        return startFrame("\"" + folder.file("sample.qz") + "\"");
    }

    HWND tip(DWORD limit = kPatience) const { return waitDialog("Tip of the Day", limit); }
};

std::string tipState() { return setting("TipOfDay", kRuntimeSettingsKey); }
}  // namespace

TEST(RuntimeTip, AFirstStartShowsTheTipBeforeTheFile)
{
    // Whatever the test leaves, later starts are quiet again.
    KeptValue quiet("TipOfDay", kRuntimeSettingsKey);
    clearSetting("TipOfDay", kRuntimeSettingsKey);
    RuntimeUser user("tipfirst");
    ASSERT_TRUE(user.start());
    HWND tip = user.tip();
    ASSERT_NE(tip, nullptr) << user.openDialogs();
    // The first tip of the runtime's file, with the box to keep them on.
    EXPECT_EQ(controlText(GetDlgItem(tip, 100)), "Press Tab to move to the next field of the form.");
    DWORD_PTR checked = 0;
    ASSERT_TRUE(SendMessageTimeoutA(GetDlgItem(tip, 104), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &checked));
    EXPECT_EQ(checked, static_cast<DWORD_PTR>(BST_CHECKED));
    // Start-up waits on it: the command line's file is not open yet.
    EXPECT_EQ(user.waitDoc(0), nullptr);
    press(tip, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(tip); })) << user.openDialogs();
    EXPECT_NE(user.waitDoc(), nullptr) << user.openDialogs();
    // Shown once, on at the next start, the next tip kept.
    EXPECT_EQ(tipState(), "1 1");
    EXPECT_EQ(user.close(), 0u);
}

TEST(RuntimeTip, TurnedOffTheFileOpensWithoutIt)
{
    KeptValue quiet("TipOfDay", kRuntimeSettingsKey);
    setSetting("TipOfDay", "0 1", kRuntimeSettingsKey);
    RuntimeUser user("tipoff");
    ASSERT_TRUE(user.start());
    // The file is posted after the tip's place in start-up: once it is open,
    // a tip would have been shown already.
    ASSERT_NE(user.waitDoc(), nullptr) << user.openDialogs();
    EXPECT_EQ(user.tip(0), nullptr) << user.openDialogs();
    EXPECT_EQ(tipState(), "0 1");
    EXPECT_EQ(user.close(), 0u);
}
