/*
 * Checks how file dialogs are set up, run and answered, without showing one. Some tests call the
 * builders and inspect the OPENFILENAMEA they fill; others run whole dialogs through fakeRun,
 * which records its input in g_dialogSeen and answers with g_choose, or cancels when that is null.
 * The fixture installs fakeRun and afterwards restores the runner and the current folder. The
 * caller's path buffer carries data both ways: it holds the starting name on entry and the chosen
 * one on success.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/cfg.h"
#include "foundation/fldlg.h"
#include "foundation/msg.h"
#include "foundation/flpath.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
// Pairs of label and pattern, numbered from 1. The literal's own closing nul adds the empty text
// that ends the list. The third pair holds two patterns in one text, so "*.bmp" alone does not
// match it.
const char kQzFilter[] = "Quillvane Files (*.qz)\0*.QZ\0All(*.*)\0*.*\0Pictures\0*.bmp;*.dib\0";
const char kTextFilter[] = "Text (*.txt)\0*.txt\0";

// The filter list as its texts, up to the empty one that ends it.
std::vector<std::string> texts(const char* list)
{
    std::vector<std::string> out;
    // Steps over each text and its nul: 13 bytes for "Text (*.txt)", then 6 for "*.txt", then the
    // empty text stops it. A null list gives an empty vector.
    for (const char* p = list; p && *p; p += strlen(p) + 1) out.push_back(p);
    return out;
}

std::string str(const char* s) { return s ? s : "<null>"; }

// A stand-in for the platform dialog: records what it was given and
// answers with a chosen name, or as a cancel.
struct DialogSeen {
    bool save;
    std::string file, initialDir, defExt, title;
    std::vector<std::string> filter, custom;
    DWORD index, flags;
} g_dialogSeen;
const char* g_choose = nullptr;

BOOL fakeRun(bool save, OPENFILENAMEA* o)
{
    // The texts are copied here because the answer below overwrites lpstrFile.
    g_dialogSeen = {save,
              o->lpstrFile,
              str(o->lpstrInitialDir),
              str(o->lpstrDefExt),
              str(o->lpstrTitle),
              texts(o->lpstrFilter),
              texts(o->lpstrCustomFilter),
              o->nFilterIndex,
              o->Flags};
    if (!g_choose) return FALSE;
    // The chosen name must fit the caller's buffer, as no length is checked here.
    strcpy(o->lpstrFile, g_choose);
    return TRUE;
}

struct FlDialog : testing::Test {
    FlDialogRunFn saved = nullptr;
    char cwd[MAX_PATH] = "";
    void SetUp() override
    {
        saved = flSetDialogRunner(fakeRun);
        g_choose = nullptr;
        // Kept because a save dialog on a folder changes the current folder of the whole process.
        GetCurrentDirectoryA(MAX_PATH, cwd);
    }
    void TearDown() override
    {
        flSetDialogRunner(saved);
        SetCurrentDirectoryA(cwd);
    }
};

// Cuts the program's path after its last backslash, so "C:\app\t.exe" would give "C:\app\".
std::string programFolderSlash()
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    *(strrchr(exe, '\\') + 1) = 0;
    return exe;
}
}  // namespace

// Each bar is overwritten in place with a nul, and the result points at the string's original
// terminator: 19 characters in, with sizeof text being 20. That terminator serves as the empty
// text ending the list.
TEST(FlFilter, BarsBecomeNulSeparatedTexts)
{
    char text[] = "Text (*.txt)|*.txt|";
    char* end = flFilterFromBars(text);
    EXPECT_EQ(end, text + sizeof text - 1);
    EXPECT_EQ(std::string(text, sizeof text), std::string("Text (*.txt)\0*.txt\0", 20));
    EXPECT_EQ(texts(text), (std::vector<std::string>{"Text (*.txt)", "*.txt"}));
}

// The pattern is a star plus the extension of the file name, so the dot in the folder "d.x" does
// not count and "f" gives "*". The index is the 1-based pair whose whole pattern text matches
// without regard to case, or 0: "*.Qz" finds "*.QZ" at 1, while "*.bmp" misses "*.bmp;*.dib".
TEST(FlFilter, PatternsOfPathsAndTheirIndex)
{
    const struct {
        const char* path;
        const char* pattern;
        int index;
    } rows[] = {
        {"C:\\forms\\a.qz", "*.qz", 1}, {"b.Qz", "*.Qz", 1},          {"x.*", "*.*", 2},
        {"noext", "*", 0},              {"C:\\d.x\\f", "*", 0},        {"p.bmp", "*.bmp", 0},
        {"a.longextension", "*.longextension", 0},
    };
    for (const auto& r : rows) {
        char pattern[kFlPathMax + 1];
        EXPECT_TRUE(flExtPattern(pattern, r.path));
        EXPECT_STREQ(pattern, r.pattern);
        EXPECT_EQ(flFilterIndex(kQzFilter, pattern), r.index) << r.path;
    }
    EXPECT_EQ(flFilterIndex(kQzFilter, ""), 0);
    EXPECT_EQ(flFilterIndex(kQzFilter, "*.bmp;*.dib"), 3);
}

// The path is split: its folder becomes the starting folder and the buffer is overwritten with
// "*.qz". The folder text therefore cannot point into path.
TEST_F(FlDialog, OpenDialogStartsInTheFolderOfThePathWithThePattern)
{
    char path[kFlPathMax] = "C:\\forms\\a.qz";
    FlDialogSetup s;
    flBuildOpenDialog(&s, nullptr, "Open", path, "qz", kQzFilter);
    EXPECT_EQ(s.ofn.lStructSize, sizeof(OPENFILENAMEA));
    // The same buffer, not a copy, so the dialog writes the chosen name straight to the caller.
    EXPECT_EQ(s.ofn.lpstrFile, path);
    EXPECT_STREQ(path, "*.qz");
    EXPECT_EQ(s.ofn.nMaxFile, static_cast<DWORD>(kFlPathMax));
    EXPECT_STREQ(s.ofn.lpstrInitialDir, "C:\\forms\\");
    EXPECT_EQ(s.ofn.lpstrFilter, kQzFilter);
    // With no custom filter, index 0 makes the platform start on the first pair.
    EXPECT_EQ(s.ofn.nFilterIndex, 0u);
    EXPECT_EQ(s.ofn.lpstrCustomFilter, nullptr);
    EXPECT_EQ(s.ofn.lpstrFileTitle, nullptr);
    EXPECT_STREQ(s.ofn.lpstrDefExt, "qz");
    EXPECT_STREQ(s.ofn.lpstrTitle, "Open");
    EXPECT_EQ(s.ofn.Flags,
              static_cast<DWORD>(OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
}

// A three-letter extension is turned into a pattern, but the five letters of "qzlib" are not; the
// name is left empty while the default extension is still passed on.
TEST_F(FlDialog, OpenDialogWithALongExtensionLeavesTheNameEmpty)
{
    char path[kFlPathMax] = "C:\\forms\\a.qz";
    FlDialogSetup s;
    flBuildOpenDialog(&s, nullptr, "Open", path, "qzlib", kQzFilter);
    EXPECT_STREQ(path, "");
    EXPECT_STREQ(s.ofn.lpstrDefExt, "qzlib");
}

TEST_F(FlDialog, OpenDialogStartsInAnExistingFolderOrTheHomeFolder)
{
    FlTestDir tmp;
    // Without its closing backslash the path looks like a folder plus a file name, so it is taken
    // whole only because such a folder exists.
    std::string bare = tmp.dir().substr(0, tmp.dir().size() - 1);
    char path[kFlPathMax];
    strcpy(path, bare.c_str());
    FlDialogSetup s;
    flBuildOpenDialog(&s, nullptr, "Open", path, "", kQzFilter);
    EXPECT_EQ(std::string(s.ofn.lpstrInitialDir), bare);
    // An empty extension is passed as null, not as an empty text.
    EXPECT_EQ(s.ofn.lpstrDefExt, nullptr);
}

// Settings of their own (a program title of this process), removed after.
struct FlDialogHome : FlDialog {
    std::string title;
    void SetUp() override
    {
        FlDialog::SetUp();
        // The process id keeps test processes running at the same time from sharing one settings
        // key.
        title = "FlDlg" + std::to_string(GetCurrentProcessId());
        msgInit(nullptr, title.c_str());
    }
    void TearDown() override
    {
        char key[MAX_PATH];
        // The key path must be fetched before msgInit drops the title, since the settings are kept
        // under that title.
        cfgKeyPath(key, sizeof key);
        RegDeleteKeyA(HKEY_CURRENT_USER, key);
        msgInit(nullptr, nullptr);
        FlDialog::TearDown();
    }
};

// With no UserHomeDir stored, the home folder is the program's own folder, without the closing
// backslash. That row has to come first, because the second one stores a setting that would still
// be there.
TEST_F(FlDialogHome, AnEmptyStartingFolderIsTheUserHomeFolder)
{
    FlTestDir home;
    std::string bare = home.dir().substr(0, home.dir().size() - 1);
    const struct {
        const char* setting;   // null: none stored
        std::string folder;
    } rows[] = {{nullptr, programFolderSlash().substr(0, programFolderSlash().size() - 1)},
                {bare.c_str(), bare}};
    for (const auto& r : rows) {
        if (r.setting) cfgSetStr("UserHomeDir", r.setting);
        char path[kFlPathMax] = "";
        FlDialogSetup s;
        flBuildOpenDialog(&s, nullptr, "Open", path, "txt", kTextFilter);
        EXPECT_EQ(_stricmp(s.ofn.lpstrInitialDir, r.folder.c_str()), 0)
            << s.ofn.lpstrInitialDir << " for " << str(r.setting);
        EXPECT_STREQ(path, "*.txt");
    }
}

// A save keeps the path whole. "*.log" is not in the filter, so it is offered as a custom pair,
// and index 0 selects that pair.
TEST_F(FlDialog, SaveDialogOffersACustomEntryForAPatternNotInTheFilter)
{
    char path[kFlPathMax] = "C:\\out\\report.log";
    FlDialogSetup s;
    flBuildSaveDialog(&s, nullptr, "Save As", path, "txt", kTextFilter);
    EXPECT_STREQ(path, "C:\\out\\report.log");
    EXPECT_EQ(texts(s.ofn.lpstrCustomFilter), (std::vector<std::string>{"(*.log)", "*.log"}));
    EXPECT_GE(s.ofn.nMaxCustFilter, 40u);
    EXPECT_EQ(s.ofn.nFilterIndex, 0u);
    EXPECT_EQ(s.ofn.lpstrInitialDir, nullptr);
    EXPECT_EQ(s.ofn.Flags,
              static_cast<DWORD>(OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));

    strcpy(path, "C:\\out\\report.TXT");
    // The path's extension decides, not the default "log": "*.TXT" matches pair 1. Reusing s also
    // shows that the earlier custom entry is cleared.
    flBuildSaveDialog(&s, nullptr, "Save As", path, "log", kTextFilter);
    EXPECT_EQ(s.ofn.nFilterIndex, 1u);
    EXPECT_EQ(s.ofn.lpstrCustomFilter, nullptr);
}

// With no name to go by, the default extension picks the pair: "qz" finds 1 and "*" becomes "*.*"
// at 2. One that is not in the filter gives 0 and, unlike a path's own extension, no custom entry.
TEST_F(FlDialog, SaveDialogForAnEmptyPathSelectsTheDefaultExtension)
{
    const struct {
        const char* defExt;
        DWORD index;
    } rows[] = {{"qz", 1}, {"*", 2}, {"txt", 0}, {"", 0}};
    for (const auto& r : rows) {
        char path[kFlPathMax] = "";
        FlDialogSetup s;
        flBuildSaveDialog(&s, nullptr, "Save As", path, r.defExt, kQzFilter);
        EXPECT_EQ(s.ofn.nFilterIndex, r.index) << r.defExt;
        EXPECT_EQ(s.ofn.lpstrCustomFilter, nullptr);
    }
}

TEST_F(FlDialog, SaveDialogOnAFolderMakesItCurrentAndClearsTheName)
{
    FlTestDir tmp;
    char path[kFlPathMax];
    strcpy(path, tmp.dir().c_str());
    FlDialogSetup s;
    flBuildSaveDialog(&s, nullptr, "Save As", path, "qz", kQzFilter);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(s.ofn.nFilterIndex, 1u);
    char now[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, now);
    // The system reports a folder without a closing backslash, while dir() ends in one.
    EXPECT_EQ(_stricmp((std::string(now) + "\\").c_str(), tmp.dir().c_str()), 0);
    // Needed here, not just in TearDown: tmp is destroyed first, and Windows will not remove a
    // folder that is current.
    SetCurrentDirectoryA(cwd);
}

// Here the folder goes to lpstrInitialDir and only the name stays in path. The flags leave out
// OFN_FILEMUSTEXIST, unlike those of flBuildSaveDialog.
TEST_F(FlDialog, SaveDialogInAFolderSplitsThePath)
{
    char path[kFlPathMax] = "C:\\out\\report.log";
    FlDialogSetup s;
    flBuildSaveDialogInDir(&s, nullptr, "Export", path, "txt", kTextFilter);
    EXPECT_STREQ(path, "report.log");
    EXPECT_STREQ(s.ofn.lpstrInitialDir, "C:\\out\\");
    EXPECT_EQ(texts(s.ofn.lpstrCustomFilter), (std::vector<std::string>{"(*.log)", "*.log"}));
    EXPECT_EQ(s.ofn.lpstrFileTitle, s.fileTitle);
    EXPECT_EQ(s.ofn.nMaxFileTitle, static_cast<DWORD>(kFlPathMax));
    EXPECT_EQ(s.ofn.Flags, static_cast<DWORD>(OFN_PATHMUSTEXIST | OFN_HIDEREADONLY));

    path[0] = 0;
    flBuildSaveDialogInDir(&s, nullptr, "Export", path, "qz", kQzFilter);
    EXPECT_EQ(s.ofn.nFilterIndex, 1u);
    // The folder left in s by the first build must not survive an empty path.
    EXPECT_EQ(s.ofn.lpstrInitialDir, nullptr);
}

TEST_F(FlDialog, DialogsAnswerTheChosenPathOrFalse)
{
    char path[kFlPathMax] = "C:\\forms\\a.qz";
    g_choose = "C:\\forms\\b.qz";
    EXPECT_TRUE(flOpenDialog(nullptr, "Open", path, "qz", kQzFilter));
    EXPECT_STREQ(path, "C:\\forms\\b.qz");
    EXPECT_FALSE(g_dialogSeen.save);
    EXPECT_EQ(g_dialogSeen.file, "*.qz");

    // The name chosen above is still in path and becomes the starting name of this save, whose
    // ".qz" selects pair 1.
    g_choose = nullptr;
    EXPECT_FALSE(flSaveDialog(nullptr, "Save", path, "qz", kQzFilter));
    EXPECT_TRUE(g_dialogSeen.save);
    EXPECT_EQ(g_dialogSeen.file, "C:\\forms\\b.qz");
    EXPECT_EQ(g_dialogSeen.index, 1u);

    // The text dialog takes no filter or extension from the caller and supplies both itself.
    g_choose = "C:\\x\\t.txt";
    strcpy(path, "");
    EXPECT_TRUE(flOpenTextDialog(nullptr, "Text", path));
    EXPECT_EQ(g_dialogSeen.filter, (std::vector<std::string>{"Text (*.txt)", "*.txt"}));
    EXPECT_EQ(g_dialogSeen.defExt, "txt");
    EXPECT_EQ(g_dialogSeen.title, "Text");

    strcpy(path, "C:\\out\\r.qz");
    EXPECT_TRUE(flSaveDialogInDir(nullptr, "Export", path, "qz", kQzFilter));
    EXPECT_EQ(g_dialogSeen.initialDir, "C:\\out\\");
    EXPECT_EQ(g_dialogSeen.file, "r.qz");
}

// The block starts as null and is allocated by the call; on success the caller owns it. Passed in
// again, its name sets the starting folder, and a cancel frees it and nulls the handle, which
// brings the leak count back to 0.
TEST_F(FlDialog, OpenDialogBlockKeepsAChosenNameAndFreesOtherwise)
{
    LeakCheck leaks;
    GmHandle block = nullptr;
    g_choose = "C:\\forms\\b.qz";
    EXPECT_TRUE(flOpenDialogBlock(nullptr, "Open", &block, "qz", kQzFilter));
    ASSERT_NE(block, nullptr);
    {
        GmLock<char> p(block);
        EXPECT_STREQ(p.get(), "C:\\forms\\b.qz");
    }
    g_choose = nullptr;
    EXPECT_FALSE(flOpenDialogBlock(nullptr, "Open", &block, "qz", kQzFilter));
    EXPECT_EQ(g_dialogSeen.initialDir, "C:\\forms\\");
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

// The last argument picks open (true) or save (false). An empty edit falls back to the default
// folder and "*.qzc"; a chosen name is written to the edit.
TEST_F(FlDialog, BrowseButtonsStartFromTheEditOrTheDefaultFolder)
{
    HWND dlg = CreateWindowExA(0, "STATIC", "dlg", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 80, 20, dlg,
                                reinterpret_cast<HMENU>(101), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    char text[kFlPathMax];

    g_choose = "C:\\forms\\new.qzc";
    EXPECT_TRUE(dlgBrowseFileDef(dlg, "Browse", "C:\\forms", "qzc", kQzFilter, 101, true));
    EXPECT_EQ(g_dialogSeen.initialDir, "C:\\forms\\");
    EXPECT_EQ(g_dialogSeen.file, "*.qzc");
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "C:\\forms\\new.qzc");

    // Now the edit has text, so it wins over the default folder, and a cancel leaves it as it was.
    g_choose = nullptr;
    EXPECT_FALSE(dlgBrowseFileDef(dlg, "Browse", "C:\\forms", "qzc", kQzFilter, 101, false));
    EXPECT_EQ(g_dialogSeen.file, "C:\\forms\\new.qzc");  // the edit's text
    EXPECT_TRUE(g_dialogSeen.save);
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "C:\\forms\\new.qzc");

    // Without a default folder an empty edit gives an empty name, and only "qz" is left to select
    // the pair.
    SetWindowTextA(edit, "");
    g_choose = "D:\\a.qz";
    EXPECT_TRUE(dlgBrowseFile(dlg, "Browse", "qz", kQzFilter, 101, false));
    EXPECT_EQ(g_dialogSeen.file, "");
    EXPECT_EQ(g_dialogSeen.index, 1u);
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "D:\\a.qz");
    DestroyWindow(dlg);
}
