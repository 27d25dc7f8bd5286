// Recent-file lists in the settings store, the menus built from them and
// the history log.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/cfg.h"
#include "foundation/dlist.h"
#include "foundation/fltext.h"
#include "foundation/msg.h"
#include "foundation/mru.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Each process works under a program title (so a registry key) of its own.
struct Recent : testing::Test {
    FlTestDir dir;
    void SetUp() override { msgInit(nullptr, ("Mru" + std::to_string(GetCurrentProcessId())).c_str()); }
    // Clears what a test leaves behind, because the title, the history switch and the log path
    // live outside the fixture and would carry over into the next test.
    void TearDown() override
    {
        char path[MAX_PATH];
        // The key path has to be fetched while the title from SetUp still stands, since the key is
        // named after the title that msgInit(nullptr, nullptr) clears below.
        ASSERT_TRUE(cfgKeyPath(path, sizeof path));
        RegDeleteKeyA(HKEY_CURRENT_USER, path);
        msgInit(nullptr, nullptr);
        histFreePath();
        histEnable(false);
    }
    std::string file(const char* name) { return dir.write(name, "x"); }
    static std::string value(const char* name)
    {
        char out[kCfgMaxText];
        cfgGetStr(name, out);
        return out;
    }
    // Reads the slots prefix1 to prefix8, so v[0] holds "File1". A slot without a value is
    // expected to come back as an empty string.
    static std::vector<std::string> values(const char* prefix)
    {
        std::vector<std::string> v;
        for (int i = 1; i <= 8; ++i) v.push_back(value((prefix + std::to_string(i)).c_str()));
        return v;
    }
    // mruAdd takes a writable buffer, so the path is copied first. The buffer is returned as the
    // call left it, which lets a test compare it with the stored value even if the call changed
    // its spelling.
    static std::string add(const std::string& path)
    {
        char buf[MAX_PATH];
        strcpy(buf, path.c_str());
        mruAdd("File", 8, buf);
        return buf;
    }
};

std::string menuText(HMENU m, int pos)
{
    // Starts empty so that a failed read gives "" and not leftover stack bytes.
    char buf[300] = "";
    GetMenuStringA(m, pos, buf, sizeof buf, MF_BYPOSITION);
    return buf;
}
bool isSeparator(HMENU m, int pos)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(m, pos, TRUE, &info);
    return (info.fType & MFT_SEPARATOR) != 0;
}
}  // namespace

TEST_F(Recent, StaleEntriesAreDroppedAndTheValuesCompacted)
{
    LeakCheck leaks;
    std::string b = file("b.qz");
    // The first slot names a file that was not written, the second one that exists. Reading has to
    // skip the first and also write the shortened list back, so that b moves from File2 to File1.
    cfgSetStr("File1", dir.path("gone.qz").c_str());
    cfgSetStr("File2", b.c_str());
    GmHandle list = mruRead("File", 8);
    ASSERT_TRUE(list);
    {
        GmLock<char> p(list);
        // The list is one text in which each path ends in a carriage return.
        EXPECT_EQ(std::string(p.get()), b + "\r");
    }
    gmFree(list);
    std::vector<std::string> want(8, "");
    want[0] = b;
    EXPECT_EQ(values("File"), want);
    EXPECT_EQ(mruRead("Nothing", 8), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Recent, AddingMovesToTheFrontAndDropsTheOldest)
{
    std::vector<std::string> files;
    // Nine files for a list of eight slots, so the last one added has to push another out.
    for (int i = 0; i < 9; ++i) files.push_back(file(("f" + std::to_string(i) + ".qz").c_str()));
    add(files[0]);
    add(files[1]);
    // Already second, given in other case: moves first, in the new case.
    std::string upper = files[0];
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    std::string stored = add(upper);
    EXPECT_EQ(value("File1"), stored);
    EXPECT_EQ(value("File2"), files[1]);
    EXPECT_EQ(value("File3"), "");
    // With the re-added f0 in front of f1, six more additions fill the list exactly: f7 down to
    // f2, then f0, then f1 in File8.
    for (int i = 2; i < 8; ++i) add(files[i]);
    EXPECT_EQ(value("File8"), files[1]);
    add(files[8]);   // the ninth drops the oldest, f1
    EXPECT_EQ(value("File1"), files[8]);
    EXPECT_EQ(value("File8"), stored);
    // Blanks only: nothing changes.
    char blanks[] = "   ";
    EXPECT_EQ(mruAdd("File", 8, blanks), 0);
    char empty[] = "";
    EXPECT_EQ(mruAdd("File", 8, empty), 0);
    EXPECT_EQ(value("File1"), files[8]);
    // Removing, ignoring case.
    char gone[MAX_PATH];
    strcpy(gone, upper.c_str());
    strcpy(gone, files[8].c_str());
    for (char* p = gone; *p; ++p) *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    // The entry is given in lower case and still found. The seven that remain move up one slot, so
    // f7 becomes File1 and File8 is emptied.
    EXPECT_EQ(mruRemove("File", 8, gone), 1);
    EXPECT_EQ(value("File1"), files[7]);
    EXPECT_EQ(value("File8"), "");
}

TEST_F(Recent, ItemsByCommandId)
{
    std::string a = file("a.qz"), b = file("b.qz");
    add(a);
    add(b);
    // Command ids count from 121 in list order. b was added last and so has 121, while a has 122;
    // 120 lies below the range and 123 beyond the two stored entries.
    mruInit(nullptr, nullptr, 121, 8, false);
    // Filled beforehand to show that a failed lookup empties the buffer.
    char buf[MAX_PATH] = "junk";
    EXPECT_FALSE(mruGetFile(120, buf));
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(mruGetFile(122, buf));
    EXPECT_EQ(std::string(buf), a);
    EXPECT_FALSE(mruGetFile(123, buf));
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(mruGetLatest(buf));
    EXPECT_EQ(std::string(buf), b);
    GmHandle h = mruGetFileDup(121);
    ASSERT_TRUE(h);
    gmFree(h);
    EXPECT_EQ(mruGetFileDup(130), nullptr);
    // This call counts entries from 0 where the value names count from 1, so index 1 is the second
    // entry, a.
    GmHandle h8 = mruGetItemDup8("File", 1);
    ASSERT_TRUE(h8);
    {
        GmLock<char> p(h8);
        EXPECT_EQ(std::string(p.get()), a);
    }
    gmFree(h8);
    // Index 0 is b; removing it moves a up into File1.
    mruRemoveAt8("File", 0);
    EXPECT_EQ(value("File1"), a);
}

TEST_F(Recent, MenuEntriesInLowerCaseWithNumbers)
{
    FlTestDir forms;
    std::string order = forms.write("Order", "x");   // ...\Order in mixed case
    add(order);
    HMENU m = CreatePopupMenu();
    // An item already in the menu makes the separator necessary: Exit, separator and one file give
    // the three items expected.
    AppendMenuA(m, MF_STRING, 109, "E&xit");
    mruAppendMenu("File", 8, m, 121);
    ASSERT_EQ(GetMenuItemCount(m), 3);
    EXPECT_TRUE(isSeparator(m, 1));
    std::string lower = order;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(menuText(m, 2), "&1. " + lower);
    EXPECT_EQ(GetMenuItemID(m, 2), 121u);
    DestroyMenu(m);
    // No existing file: nothing, not even the separator.
    DeleteFileA(order.c_str());
    HMENU empty = CreatePopupMenu();
    // The entry is still stored, but its file was deleted above, so it no longer counts.
    mruAppendMenu("File", 8, empty, 121);
    EXPECT_EQ(GetMenuItemCount(empty), 0);
    DestroyMenu(empty);
}

TEST_F(Recent, ProjectMenuShowsAtMostFourAfterTheKeptItems)
{
    for (int i = 0; i < 6; ++i) {
        char buf[MAX_PATH];
        strcpy(buf, file(("P" + std::to_string(i) + ".prj").c_str()).c_str());
        mruAdd8("PrjFile", buf);
    }
    HMENU m = CreatePopupMenu();
    for (int i = 0; i < 5; ++i) AppendMenuA(m, MF_STRING, 9000 + i, "keep");
    // Positions 0 to 2 are kept and the two items from position 3 on are replaced. Six projects
    // are stored but the limit is 4, so the menu ends with 3 kept items, a separator and 4 files
    // with ids 9280 to 9283.
    mruFillMenuAt("PrjFile", m, 3, 4, 9280);
    ASSERT_EQ(GetMenuItemCount(m), 3 + 1 + 4);
    EXPECT_TRUE(isSeparator(m, 3));
    // P5 was added last and leads. Unlike mruAppendMenu, this menu keeps the case of the path and
    // puts no ampersand before the number.
    EXPECT_EQ(menuText(m, 4), "1. " + dir.path("P5.prj"));
    EXPECT_EQ(GetMenuItemID(m, 4), 9280u);
    EXPECT_EQ(GetMenuItemID(m, 7), 9283u);
    DestroyMenu(m);
    HMENU none = CreatePopupMenu();
    mruFillMenuAt("NoSuch", none, 0, 4, 9280);
    EXPECT_EQ(GetMenuItemCount(none), 0);
    DestroyMenu(none);
}

TEST_F(Recent, HistoryLinesAndTheHistoryDialog)
{
    LeakCheck leaks;
    std::string list = dir.path("~qzflist2.ini");
    // The last argument turns the history on. The log takes the name of the list file with the
    // extension .txt, which is where the test reads it.
    mruInit(nullptr, list.c_str(), 121, 8, true);
    // Blanks in the file name show that the path is taken whole and not cut at the next blank.
    std::string spaced = file("my order form.qz");
    char buf[MAX_PATH];
    strcpy(buf, spaced.c_str());
    mruAddFile(buf);
    std::string log = FlTestDir::read(dir.path("~qzflist2.txt"));
    // "MM/DD/YY hh:mm:ss AM <path>\r\n"
    ASSERT_GT(log.size(), 22u);
    EXPECT_EQ(log[2], '/');
    EXPECT_EQ(log[5], '/');
    EXPECT_EQ(log[8], ' ');
    EXPECT_EQ(log[11], ':');
    EXPECT_TRUE(log.compare(18, 3, "AM ") == 0 || log.compare(18, 3, "PM ") == 0) << log;
    // The stamp takes 8 + 1 + 8 + 1 + 2 + 1 = 21 characters, so the path starts at index 21.
    EXPECT_EQ(log.substr(21), spaced + "\r\n");

    EXPECT_TRUE(histCanShow());
    // The script must be in place before histShow, which does not return until its dialog is
    // closed. It picks row 0 of control 1000, the line just logged, and presses OK.
    DialogDriver d({DlgStep().select(1000, 0).press(IDOK)});
    char out[MAX_PATH] = "junk";
    EXPECT_TRUE(histShow(nullptr, out));
    EXPECT_EQ(std::string(out), spaced);
    EXPECT_EQ(d.seen(0).before.caption, "History");

    // Deletes the log file but keeps its path and leaves the history on, a state in which there is
    // nothing to show.
    histDelete();
    EXPECT_FALSE(FlTestDir::exists(dir.path("~qzflist2.txt")));
    EXPECT_FALSE(histCanShow());
    EXPECT_FALSE(histShow(nullptr, out));   // no log file: no dialog
    mruTerm();
    EXPECT_TRUE(histCanShow());   // no log path: the show says so
    MsgRecorder rec;
    EXPECT_FALSE(histShow(nullptr, out));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "No items in the history list.");
    // Once the history is off, histShow fails silently: the count stays at the one message from
    // before.
    histEnable(false);
    EXPECT_FALSE(histCanShow());
    EXPECT_FALSE(histShow(nullptr, out));
    EXPECT_EQ(rec.count(), 1u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(History, PathAfterTheThirdBlank)
{
    // A path is whatever follows the third blank, less the line end. The result is true exactly
    // when that leaves some text, so a line that stops right after its third blank counts as
    // having none.
    struct Case {
        const char* line;
        const char* path;
    } cases[] = {{"01/02/80 02:03:55 PM C:\\a b\\c d.qz\r\n", "C:\\a b\\c d.qz"},
                 {"01/02/80 02:03:55 PM x", "x"},
                 {"01/02/80 02:03:55 PM ", ""},
                 {"01/02/80 02:03:55", ""},
                 {"no blanks", ""},
                 {"", ""}};
    for (const Case& c : cases) {
        char out[MAX_PATH] = "junk";
        EXPECT_EQ(histLinePath(c.line, out, MAX_PATH), c.path[0] != 0) << c.line;
        EXPECT_STREQ(out, c.path);
    }
    // Room for three characters and the terminator: "defgh" is cut to "def" and still counts as
    // found.
    char small[4];
    EXPECT_TRUE(histLinePath("a b c defgh", small, sizeof small));
    EXPECT_STREQ(small, "def");
}

// Damaged logs through the line reader the history dialog lists: each line
// ends in a path or none, and no read leaves its line.
TEST(History, DamagedLogsEndInAPathOrNone)
{
    FlTestDir dir;
    GuardedBytes g;
    // A fixed seed gives the same 300 damaged logs on each run, so a failure can be repeated.
    Rng rng(27);
    const std::string sound = "01/02/80 02:03:55 PM C:\\forms\\a b.qz\r\n";
    for (int round = 0; round < 300; ++round) {
        Bytes b(sound.begin(), sound.end());
        int edits = 1 + static_cast<int>(rng.below(6));
        for (int e = 0; e < edits; ++e) {
            uint32_t kind = rng.below(3);
            // Three kinds of damage: overwrite a byte, cut the tail off, or insert a blank or a
            // zero byte. An empty log can only take the insertion, since the other two need a
            // position inside it.
            if (kind == 0 && !b.empty()) b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next());
            else if (kind == 1 && !b.empty()) b.resize(rng.below(static_cast<uint32_t>(b.size())));
            else b.insert(b.begin() + rng.below(static_cast<uint32_t>(b.size() + 1)), static_cast<uint8_t>(rng.below(3) ? ' ' : 0));
        }
        std::string path = dir.path("log.txt");
        putFile(path, b);
        FlTextLines lines(path.c_str());
        char line[300];
        while (lines.next(line, sizeof line)) {
            // Measured up to the first zero byte, so the copy ends exactly at its terminator and a
            // read beyond that hits the guard page.
            size_t n = strlen(line);
            // The line placed right before a page that faults when read.
            const char* placed = reinterpret_cast<const char*>(g.place(line, n + 1));
            char out[MAX_PATH];
            bool got = histLinePath(placed, out, MAX_PATH);
            EXPECT_EQ(got, out[0] != 0);
            EXPECT_LT(strlen(out), static_cast<size_t>(MAX_PATH));
        }
    }
}
