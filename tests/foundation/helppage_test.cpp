/*
 * Follows a help keyword to the page it opens: the keyword becomes a file name, the name is looked
 * up beside the index page, and the page goes to the viewer of the setting or to the program's own
 * help window. A recording launcher takes the place of the real one, so a test can read the
 * command line without a process being started. The launcher, the viewer setting and the help
 * window are shared by the whole process, so the fixture sets or clears them around each test.
 * Tests that show a page build real files in a temporary folder, while those about names and
 * command lines work on text alone.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/cfg.h"
#include "foundation/helppage.h"
#include "foundation/helpwnd.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "tests/support/msgrecorder.h"

namespace {
// Holds copies of the strings, so a record can still be read after the launcher has returned and
// the pointers in WndLaunch need no longer be valid.
struct HelpLaunch {
    int kind;
    std::string verb, target, commandLine;
};
// The launcher receives nothing that leads back to the test, so its records go through this
// global, which SetUp empties.
std::vector<HelpLaunch> g_helpLaunches;
// Handed back by recordLaunch as the result of the launch. A test that needs another answer sets
// it before the call, and SetUp puts 42 back.
intptr_t g_launchAnswer = 42;

intptr_t recordLaunch(const WndLaunch& what)
{
    // A std::string must not be built from a null pointer, so a field that is null is recorded as
    // empty text.
    g_helpLaunches.push_back({what.kind, what.verb ? what.verb : "", what.target ? what.target : "",
                      what.commandLine ? what.commandLine : ""});
    return g_launchAnswer;
}

// A folder holding an index page and a "How to" page, removed at the end.
struct HelpFolder {
    std::string dir;
    HelpFolder()
    {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        // The path from GetTempPathA ends in a backslash, so the name follows directly. The
        // process id keeps test programs that run at the same time out of each other's folder.
        dir = std::string(base) + "helppages" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
        for (const char* name : {"index.htm", "how-to.htm"}) {
            HANDLE f = CreateFileA(page(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            CloseHandle(f);
        }
        // A folder with a page's name is no page.
        CreateDirectoryA(page("menu.htm").c_str(), nullptr);
    }
    // RemoveDirectoryA removes a folder only when it is empty, so the pages and the inner folder
    // go before the outer one.
    ~HelpFolder()
    {
        DeleteFileA(page("index.htm").c_str());
        DeleteFileA(page("how-to.htm").c_str());
        RemoveDirectoryA(page("menu.htm").c_str());
        RemoveDirectoryA(dir.c_str());
    }
    std::string page(const char* name) const { return dir + "\\" + name; }
};

class HelpPages : public testing::Test {
protected:
    void SetUp() override
    {
        g_helpLaunches.clear();
        g_launchAnswer = 42;
        previous = wndSetLauncher(recordLaunch);
        cfgSetStr("HelpViewer", "");
    }
    // Runs after a failed assertion in the test body too, so a setting, launcher or window left by
    // one test does not reach the next.
    void TearDown() override
    {
        cfgSetStr("HelpViewer", "");
        wndSetLauncher(previous);
        hlpSetViewer(nullptr);
        hlpFreeFile();
        hlpCloseWindow();
    }
    WndLauncherFn previous = nullptr;
};
}  // namespace

TEST_F(HelpPages, PageNamesOfKeywords)
{
    // Letters become lower case, a stretch of blanks between words becomes one hyphen, and blanks
    // at either end vanish: "  Color  Palette " gives "color-palette.htm". Digits are kept. A
    // keyword with no letter or digit, such as "-- / --", has no name.
    struct Case {
        const char* keyword;
        const char* page;   // null: no name
    } cases[] = {
        {"How to", "how-to.htm"},           {"Menu", "menu.htm"},
        {"Using Help", "using-help.htm"},   {"  Color  Palette ", "color-palette.htm"},
        {"Save to JPEG file", "save-to-jpeg-file.htm"}, {"Page Layout Standard Size", "page-layout-standard-size.htm"},
        {"File Menu", "file-menu.htm"},     {"3D Text", "3d-text.htm"},
        {"", nullptr},                      {"-- / --", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        char out[64] = "x";
        const bool named = hlpPageName(c.keyword, out, sizeof out);
        EXPECT_EQ(named, c.page != nullptr) << (c.keyword ? c.keyword : "(null)");
        if (c.page) EXPECT_STREQ(out, c.page);
    }
    char small[8];
    EXPECT_FALSE(hlpPageName("How to", small, sizeof small));   // "how-to.htm" needs 11
    // Ten characters and the terminating null fill this buffer exactly, the smallest size that has
    // to succeed.
    char fits[11];
    EXPECT_TRUE(hlpPageName("How to", fits, sizeof fits));
}

TEST_F(HelpPages, KeywordFindsItsPageOrTheIndex)
{
    HelpFolder f;
    const std::string index = f.page("index.htm");
    char out[MAX_PATH];
    EXPECT_TRUE(hlpPageFor(index.c_str(), "How to", false, out));
    EXPECT_EQ(std::string(out), f.page("how-to.htm"));
    // The third argument lets the index stand in for a keyword without a page. With true
    // "Glossary" gives the index, with false the same keyword fails.
    EXPECT_TRUE(hlpPageFor(index.c_str(), "Glossary", true, out));
    EXPECT_EQ(std::string(out), index);
    EXPECT_FALSE(hlpPageFor(index.c_str(), "Glossary", false, out));
    EXPECT_TRUE(hlpPageFor(index.c_str(), "Menu", true, out));   // a folder, not a page
    EXPECT_EQ(std::string(out), index);
    EXPECT_TRUE(hlpPageFor(index.c_str(), "", true, out));
    EXPECT_EQ(std::string(out), index);
    EXPECT_FALSE(hlpPageFor("", "How to", true, out));
    EXPECT_FALSE(hlpPageFor(nullptr, "How to", true, out));
    // MAX_PATH characters leave no room for the terminating null in a buffer of MAX_PATH bytes.
    const std::string tooLong(MAX_PATH, 'a');
    EXPECT_FALSE(hlpPageFor(tooLong.c_str(), "How to", true, out));
}

TEST_F(HelpPages, ViewerCommandLines)
{
    // Each %1 is replaced by the page, with quotes only where the setting has them. Without a %1
    // the page is added at the end in quotes. %2 is no placeholder: it stays, and the page is
    // added after it.
    struct Case {
        const char* viewer;
        const char* command;
    } cases[] = {
        {"viewer.exe", "viewer.exe \"C:\\h\\p.htm\""},
        {"\"C:\\v.exe\" \"%1\"", "\"C:\\v.exe\" \"C:\\h\\p.htm\""},
        {"v.exe -a %1 -b %1", "v.exe -a C:\\h\\p.htm -b C:\\h\\p.htm"},
        {"v.exe %2", "v.exe %2 \"C:\\h\\p.htm\""},
    };
    for (const Case& c : cases) {
        char out[128];
        ASSERT_TRUE(hlpViewerCommand(c.viewer, "C:\\h\\p.htm", out, sizeof out)) << c.viewer;
        EXPECT_STREQ(out, c.command);
    }
    // The command has 10 + 1 + 12 = 23 characters and needs 24 bytes with its null, more than the
    // 20 here.
    char small[20];
    EXPECT_FALSE(hlpViewerCommand("viewer.exe", "C:\\h\\p.htm", small, sizeof small));
    EXPECT_FALSE(hlpViewerCommand(nullptr, "C:\\h\\p.htm", small, sizeof small));
}

TEST_F(HelpPages, PagesOpenWithTheViewerSettingOrInTheHelpWindow)
{
    MsgRecorder rec;
    HelpFolder f;
    // No viewer set: the program's own window shows the page, and nothing
    // outside the program is started.
    EXPECT_TRUE(hlpOpenPage(nullptr, f.page("how-to.htm").c_str()));
    EXPECT_TRUE(g_helpLaunches.empty());
    ASSERT_NE(hlpGetWindow(), nullptr);
    EXPECT_EQ(std::string(hlpWindowPage()), f.page("how-to.htm"));
    // A page that cannot be read: the user is told which page it was.
    EXPECT_FALSE(hlpOpenPage(nullptr, "C:\\h\\index.htm"));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "The help page could not be read:\r\nC:\\h\\index.htm");
    // A failed read leaves the page shown before in place.
    EXPECT_EQ(std::string(hlpWindowPage()), f.page("how-to.htm"));
    // The viewer of the setting comes first.
    g_launchAnswer = 1;
    cfgSetStr("HelpViewer", "\"C:\\v.exe\" note \"%1\"");
    // The test makes no file of this name: with a viewer set, the path is passed on in the command
    // line and success does not depend on reading the page.
    EXPECT_TRUE(hlpOpenPage(nullptr, "C:\\h\\menu.htm"));
    ASSERT_EQ(g_helpLaunches.size(), 1u);
    EXPECT_EQ(g_helpLaunches[0].kind, kLaunchProcess);
    EXPECT_EQ(g_helpLaunches[0].commandLine, "\"C:\\v.exe\" note \"C:\\h\\menu.htm\"");
    // An empty path is refused without a message, so the count stays at the one from the
    // unreadable page.
    EXPECT_FALSE(hlpOpenPage(nullptr, ""));
    EXPECT_EQ(rec.count(), 1u);
}

TEST_F(HelpPages, HelpCommandsOpenTheirPagesThroughTheRealViewer)
{
    MsgRecorder rec;
    HelpFolder f;
    hlpSetViewer(nullptr);
    hlpUseHtmlHelp();
    hlpSetFile(f.page("index.htm").c_str());
    struct Case {
        int command;
        const char* page;   // null: nothing opens
    } cases[] = {
        {800, "index.htm"}, {802, "how-to.htm"}, {804, "index.htm"}, {807, "index.htm"},
        {808, "index.htm"}, {806, nullptr},      {809, nullptr},
    };
    // Carries the expected page from case to case. 806 follows 808, which showed the index, so the
    // index must still be there afterwards.
    std::string shown;
    for (const Case& c : cases) {
        hlpCommand(nullptr, c.command);
        EXPECT_TRUE(g_helpLaunches.empty()) << c.command;
        // A command without a page leaves the window as it was.
        if (c.page) shown = f.page(c.page);
        EXPECT_EQ(std::string(hlpWindowPage()), shown) << c.command;
    }
    // A list of keywords: the first one's page.
    hlpShowKeyword(nullptr, "How to;Menu");
    EXPECT_EQ(std::string(hlpWindowPage()), f.page("how-to.htm"));
    EXPECT_EQ(rec.count(), 0u);
}
