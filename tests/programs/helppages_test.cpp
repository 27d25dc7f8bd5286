// The Help commands of both programs open the local help pages shipped
// beside them. The setting "HelpViewer" names the project's winctl as the
// viewer, which notes the page it is given, so each command shows which
// page it opens and no window comes up.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/foundation/fltestdir.h"
#include "tests/programs/progfiles.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progsettings.h"

using namespace progtest;

namespace {

// The process id and the tag keep runs at the same time, and the two tests of one run, from
// writing into each other's notes. GetTempPathA ends its answer with a backslash, so the name is
// added straight on.
std::string notesFile(const char* tag)
{
    char base[MAX_PATH] = "";
    GetTempPathA(sizeof base, base);
    return std::string(base) + "helpnotes" + std::to_string(GetCurrentProcessId()) + tag + ".txt";
}

std::vector<std::string> linesOf(const std::string& path)
{
    std::vector<std::string> lines;
    FILE* f = fopen(path.c_str(), "r");
    // A file that cannot be opened counts as no lines, so a caller may poll before the viewer has
    // written anything.
    if (!f) return lines;
    char buf[1024];
    while (fgets(buf, sizeof buf, f)) {
        std::string s = buf;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        lines.push_back(s);
    }
    fclose(f);
    return lines;
}

// How a test asks for help: a command posted to the frame, or a key.
struct Ask {
    const char* what;
    UINT command;   // 0: the key
    // Read only when command is 0.
    UINT key;
    const char* page;
};

// Asks for each page in turn and answers the pages the viewer was given.
std::vector<std::string> askAll(const Program& p, const std::string& notes, const std::vector<Ask>& asks)
{
    std::vector<std::string> pages;
    // One ask at a time: page i is taken from line i of the notes, so the file must be empty at
    // the start and each page noted before the next is asked for.
    for (size_t i = 0; i < asks.size(); ++i) {
        const Ask& a = asks[i];
        if (a.command) {
            p.post(a.command);
        } else {
            PostMessageA(p.frame, WM_KEYDOWN, a.key, 1);
            // Bits 30 and 31 mark a key that was down and is now released, as in a real WM_KEYUP;
            // the low word is the repeat count of 1.
            PostMessageA(p.frame, WM_KEYUP, a.key, 0xC0000001);
        }
        poll([&] { return linesOf(notes).size() > i; }, 20000);
        std::vector<std::string> lines = linesOf(notes);
        // The filler keeps one answer per ask, so a page that never came does not shift the later
        // ones.
        pages.push_back(lines.size() > i ? lines[i] : "(nothing opened)");
    }
    return pages;
}

// The pages are those beside the program run: its folder's "help".
void expectPages(const Program& run, const char* program, const std::vector<Ask>& asks,
                 const std::vector<std::string>& pages)
{
    ASSERT_EQ(pages.size(), asks.size());
    // The + 1 keeps the backslash: "C:\out\a.exe" gives "C:\out\".
    const std::string folder = run.exe.substr(0, run.exe.find_last_of('\\') + 1);
    for (size_t i = 0; i < asks.size(); ++i) {
        const std::string want = folder + "help\\" + program + "\\" + asks[i].page;
        EXPECT_EQ(lowerCase(pages[i]), lowerCase(want)) << asks[i].what;
        // The viewer only notes the path it is given, so a path to a page that does not exist
        // would pass the comparison above.
        EXPECT_TRUE(exists(want)) << want;
    }
}

// Both paths are quoted because they may hold spaces. "%1" stays in the setting as the place for
// the page's path.
std::string viewerFor(const std::string& notes)
{
    return "\"" + builtFile("tools\\winctl.exe") + "\" note \"" + notes + "\" \"%1\"";
}
}  // namespace

TEST(ProgramHelp, DesignProgramOpensItsLocalPages)
{
    const std::string notes = notesFile("qz");
    // Lines left by an earlier process with the same id would be taken for this run's first pages.
    DeleteFileA(notes.c_str());
    // Declared before the program, so it is destroyed after it.
    KeptValue viewer("HelpViewer");
    setSetting("HelpViewer", viewerFor(notes));
    Program p(kDesign);
    ASSERT_TRUE(p.start());
    const std::vector<Ask> asks = {
        {"Contents", 800, 0, "index.htm"},
        {"How to", 802, 0, "how-to.htm"},
        {"Menus", 807, 0, "menu.htm"},
        {"F1", 0, VK_F1, "index.htm"},
        {"Home", 799, 0, "index.htm"},
        // A keyword without a page of its own opens the contents.
        {"Scroll Style help", 1229, 0, "index.htm"},
    };
    // askAll drives the program to the end of the list before anything is compared. A failed
    // ASSERT in expectPages leaves only that function, so the program is still closed.
    expectPages(p, "qzedit", asks, askAll(p, notes, asks));
    EXPECT_EQ(p.close(), 0u);
    DeleteFileA(notes.c_str());
}

TEST(ProgramHelp, RuntimeOpensItsLocalPages)
{
    const std::string notes = notesFile("zt");
    DeleteFileA(notes.c_str());
    // The runtime has its setting under a key of its own, so the key goes to both calls.
    KeptValue viewer("HelpViewer", kRuntimeSettingsKey);
    setSetting("HelpViewer", viewerFor(notes), kRuntimeSettingsKey);
    Program z(kRuntime);
    ASSERT_TRUE(z.startFrame());
    const std::vector<Ask> asks = {
        {"Contents", 800, 0, "index.htm"},
        {"How to", 802, 0, "how-to.htm"},
        {"Menus", 807, 0, "menu.htm"},
        {"Using Help", 808, 0, "using-help.htm"},
        {"Home", 799, 0, "index.htm"},
        {"F1", 0, VK_F1, "index.htm"},
    };
    expectPages(z, "zolt", asks, askAll(z, notes, asks));
    EXPECT_EQ(z.close(), 0u);
    DeleteFileA(notes.c_str());
}

TEST(ProgramHelp, PagesAreMadeFromTheMenusTipsAndCommands)
{
    // The text in holds is matched byte for byte against the page source, entities and line breaks
    // included. No program is started here.
    struct Case {
        const char* page;
        const char* holds;
    } cases[] = {
        {"qzedit\\index.htm", "<a href=\"file-menu.htm\">File Menu</a>"},
        {"qzedit\\file-menu.htm", "<li>New <kbd>Ctrl+N</kbd></li>"},
        {"qzedit\\file-menu.htm", "<li>Export &#9656;<ul>\n<li>General Export...</li>"},
        {"qzedit\\how-to.htm", "Drag from the corner box where the two rulers meet to pull a new guide onto the page."},
        {"qzedit\\menu.htm", "<a href=\"paragraph-menu.htm\">Paragraph Menu</a>"},
        {"qzedit\\menu.htm", "<a href=\"table-menu.htm\">Table Menu</a>"},
        {"qzedit\\table-menu.htm", "<li>Switch &#9656;<ul>\n<li>Left</li>\n<li>Right</li>"},
        {"zolt\\help-menu.htm", "<li>Using Help</li>"},
        {"zolt\\go-menu.htm", "<h1>Go Menu</h1>"},
        {"zolt\\commands.htm", "<tr><td><code>nextpage</code></td><td>Goes to the next page.<br>Command id 20472.</td></tr>"},
        {"zolt\\using-help.htm", "help\\zolt"},
    };
    for (const Case& c : cases) {
        const std::string text = FlTestDir::read(builtFile("help\\") + c.page);
        EXPECT_NE(text.find(c.holds), std::string::npos) << c.page << " lacks " << c.holds;
    }
    // Every page the contents link to is there.
    for (const char* program : {"qzedit", "zolt"}) {
        const std::string folder = builtFile("help\\") + program + "\\";
        const std::string index = FlTestDir::read(folder + "index.htm");
        int links = 0;
        // The 6 is the length of href=" itself. With a match at 10 and the page menu.htm, the name
        // starts at 16, the closing quote is at 24 and the length is 24 - 10 - 6 = 8.
        for (size_t at = index.find("href=\""); at != std::string::npos; at = index.find("href=\"", at + 1)) {
            const size_t end = index.find('"', at + 6);
            const std::string page = index.substr(at + 6, end - at - 6);
            EXPECT_TRUE(exists(folder + page)) << program << " " << page;
            ++links;
        }
        // A link dropped from the contents would go unnoticed by the loop, so the count is fixed
        // too. It counts links, not distinct pages.
        EXPECT_EQ(links, std::string(program) == "qzedit" ? 18 : 15) << program;
    }
}
