// List-source files: headers, the two item readers, whole-file reading and
// the safe writer.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/dlg.h"
#include "foundation/flfile.h"
#include "foundation/fltext.h"
#include "foundation/ls.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
std::string lsText(GmHandle h)
{
    GmLock<char> p(h);
    return p ? p.get() : "<none>";
}

std::vector<std::string> listItems(HWND list)
{
    std::vector<std::string> out;
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        // LB_GETTEXT is given no buffer size, so the buffer must be larger than the longest item;
        // the file readers hand out at most 1023 characters at a time.
        char buf[1100] = "";
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        out.push_back(buf);
    }
    return out;
}

// Owns a list box for the length of one test. It is created without LBS_SORT, so items stay in the
// order they were added and the tests can check file order.
struct ListWindow {
    ListWindow() { w = CreateWindowA("LISTBOX", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr); }
    ~ListWindow() { DestroyWindow(w); }
    HWND w;
};

// One file with the awkward cases together: text after a bracket, a comment, an empty line,
// leading blanks, blanks inside brackets, and a section holding nothing but a comment.
const char kFile[] =
    "[Colors] comment after the bracket\r\n"
    "; skipped\r\n"
    "red\r\n"
    "\r\n"
    "   green\r\n"
    "[ Sizes ]\r\n"
    "small\r\n"
    "[Empty]\r\n"
    ";only a comment\r\n";
}  // namespace

TEST(ListSource, HeaderNormalisation)
{
    struct Case {
        const char* line;
        const char* name;
    } cases[] = {
        {"  [Colors] note\r\n", "Colors"}, {"[ Colors ]", " Colors "}, {"[[x]]", "x"},
        {"plain ", "plain"}, {"[open", "[open"},
    };
    for (const Case& c : cases) {
        // The function edits the text in place, so it gets a writable copy with its terminator.
        // The name ends at the first closing bracket, and a line that lacks one keeps its opening
        // bracket.
        std::vector<char> buf(c.line, c.line + strlen(c.line) + 1);
        lsNormHeader(buf.data());
        EXPECT_STREQ(buf.data(), c.name) << c.line;
    }
}

TEST(ListSource, TheTwoReadersDifferOnLeadingBlanks)
{
    FlTestDir dir;
    std::string path = dir.write("a.dat", kFile);
    ListWindow list;
    // Section names match without regard to case. This reader keeps the blanks before green, while
    // lsReadSection below strips them and also accepts a name written in brackets.
    EXPECT_EQ(lsFillFromFile(list.w, path.c_str(), "colors", true), 2);
    EXPECT_EQ(listItems(list.w), (std::vector<std::string>{"red", "   green"}));
    EXPECT_EQ(lsGetError(), 0);
    GmHandle items = lsReadSection(nullptr, path.c_str(), "[COLORS]", '\n');
    EXPECT_EQ(lsText(items), "red\ngreen\n");
    gmFree(items);
    // Blanks inside the brackets belong to the name.
    EXPECT_EQ(lsReadSection(nullptr, path.c_str(), "Sizes", '\n'), nullptr);
    items = lsReadSection(nullptr, path.c_str(), " Sizes ", '\n');
    // A count of 0 can mean no file, no section or an empty section, and lsGetError is what tells
    // them apart.
    EXPECT_EQ(lsFillFromFile(list.w, path.c_str(), "Sizes", true), 0);
    EXPECT_EQ(lsGetError(), kLsErrNoSection);
    gmFree(items);
    EXPECT_EQ(lsFillFromFile(list.w, path.c_str(), "Empty", true), 0);
    EXPECT_EQ(lsGetError(), 0);   // found, but nothing in it
    EXPECT_EQ(lsFillFromFile(list.w, path.c_str(), "", true), 0);
    EXPECT_EQ(lsFillFromFile(list.w, dir.path("none.dat").c_str(), "Colors", true), 0);
    EXPECT_EQ(lsGetError(), kLsErrNoFile);
}

TEST(ListSource, MissingFileIsReported)
{
    MsgRecorder rec;
    FlTestDir dir;
    std::string missing = dir.path("none.dat");
    // Starts at 5 so that 0 afterwards shows the failed read reset the count.
    int32_t n = 5;
    EXPECT_EQ(lsReadAll(nullptr, missing.c_str(), &n, '\r'), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(lsReadSection(nullptr, missing.c_str(), "A", '\r'), nullptr);
    EXPECT_EQ(lsListSections(nullptr, missing.c_str(), '\n', true), nullptr);
    ASSERT_EQ(rec.count(), 3u);
    EXPECT_EQ(rec.last().text, "Can not open " + missing);
}

TEST(ListSource, ListSectionsInFileOrder)
{
    FlTestDir dir;
    std::string path = dir.write("a.dat", kFile);
    GmHandle h = lsListSections(nullptr, path.c_str(), '|', true);
    // Stripping takes the opening bracket and a closing one at the very end of the line. The text
    // after Colors] therefore stays, unlike in lsNormHeader, which cuts at the bracket.
    EXPECT_EQ(lsText(h), "Colors] comment after the bracket| Sizes |Empty|");
    gmFree(h);
    h = lsListSections(nullptr, path.c_str(), '|', false);
    EXPECT_EQ(lsText(h), "[Colors] comment after the bracket|[ Sizes ]|[Empty]|");
    gmFree(h);
}

TEST(ListSource, WriteAllExactBytes)
{
    FlTestDir dir;
    std::string path = dir.path("w.dat");
    GmHandle arr = nullptr;
    int32_t n = 0;
    GmHandle xy = gmFromStr("x\ry\r");
    arr = lsAddSection(arr, &n, "A", xy, 2, '\r');
    arr = lsAddSection(arr, &n, "B", nullptr, 0, '\r');
    // The list is freed before the write, and x and y still reach the file, so the section holds
    // its own copy.
    gmFree(xy);
    EXPECT_EQ(lsWriteAll(nullptr, path.c_str(), arr, n), 1);
    EXPECT_EQ(FlTestDir::read(path), "[A]\r\nx\r\ny\r\n\r\n[B]\r\n\r\n");
    lsFreeAll(&arr, &n);
    EXPECT_EQ(arr, nullptr);
    EXPECT_EQ(lsWriteAll(nullptr, path.c_str(), nullptr, 0), 1);
    // With no sections the file is still written, and holds two blanks instead of being empty.
    EXPECT_EQ(FlTestDir::read(path), "  ");
}

TEST(ListSource, ReadAllRoundTripKeepsThePreamble)
{
    // Declared first, so its starting count is taken before any handle exists; the delta is read
    // at the end, after everything has been freed.
    LeakCheck leaks;
    FlTestDir dir;
    std::string path = dir.write("a.dat", "; list of lists\r\nloose line\r\n[Colors]\r\nred\r\n;c\r\nblue\r\n\r\n[Sizes]\r\n");
    int32_t n = 0;
    GmHandle pre = nullptr;
    GmHandle arr = lsReadAll(nullptr, path.c_str(), &n, '\r', &pre);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(lsText(pre), "; list of lists\r\nloose line\r\n");
    LsSection s;
    EXPECT_EQ(lsFindSection(arr, n, "[colors]", &s), 0);
    EXPECT_EQ(s.count, 2);
    // The found items still belong to the array: they are not freed here, and lsFreeAll leaves
    // nothing behind.
    EXPECT_EQ(lsText(s.items), "red\rblue\r");
    EXPECT_EQ(lsFindSection(arr, n, "SIZES", &s), 1);
    EXPECT_EQ(s.items, nullptr);
    EXPECT_EQ(lsFindSection(arr, n, "", &s), -1);
    EXPECT_EQ(lsFindSection(arr, n, "Other", &s), -1);
    ASSERT_EQ(lsWriteAll(nullptr, path.c_str(), arr, n, pre), 1);
    // The first save tidies the file: the comment inside Colors is gone and Sizes gains a closing
    // empty line. Lines ahead of the first header are kept exactly.
    EXPECT_EQ(FlTestDir::read(path), "; list of lists\r\nloose line\r\n[Colors]\r\nred\r\nblue\r\n\r\n[Sizes]\r\n\r\n");
    lsFreeAll(&arr, &n);
    gmFree(pre);
    // Read back: the same sections, unchanged.
    arr = lsReadAll(nullptr, path.c_str(), &n, '\r', &pre);
    EXPECT_EQ(n, 2);
    std::string before = FlTestDir::read(path);
    // From here on saving is stable, because the text read is already in the form the writer
    // produces.
    ASSERT_EQ(lsWriteAll(nullptr, path.c_str(), arr, n, pre), 1);
    EXPECT_EQ(FlTestDir::read(path), before);
    lsFreeAll(&arr, &n);
    gmFree(pre);
    EXPECT_EQ(leaks.delta(), 0);
}

namespace {
// Writes at most three bytes yet still reports success, so only the count in put tells the caller
// that the write fell short.
BOOL WINAPI threeByteWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD put, LPOVERLAPPED o)
{
    BOOL ok = WriteFile(h, p, n > 3 ? 3 : n, put, o);
    return ok;
}
}  // namespace

TEST(ListSource, ShortWriteLeavesTheOldFileWhole)
{
    MsgRecorder rec;
    FlTestDir dir;
    std::string path = dir.write("keep.dat", "[Old]\r\nitem\r\n");
    GmHandle arr = nullptr;
    int32_t n = 0;
    arr = lsAddSection(arr, &n, "New", nullptr, 0, '\r');
    FlOsHooks saved = flGetOsHooks();
    FlOsHooks hooks = saved;
    hooks.writeFile = threeByteWrite;
    flSetOsHooks(&hooks);
    EXPECT_EQ(lsWriteAll(nullptr, path.c_str(), arr, n), 0);
    // Put back before the ASSERT below, which would leave the test at once and pass the short
    // writer on to later tests.
    flSetOsHooks(&saved);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Error writing file\r\n  " + path);
    EXPECT_EQ(FlTestDir::read(path), "[Old]\r\nitem\r\n");
    lsFreeAll(&arr, &n);
}

TEST(ListSource, LongLinesReadAsTwo)
{
    FlTestDir dir;
    std::string longItem(1500, 'q');
    std::string path = dir.write("l.dat", "[A]\r\n" + longItem + "\r\n");
    GmHandle items = lsReadSection(nullptr, path.c_str(), "A", '\n');
    // The 1500 characters arrive as 1023 + 477, each piece ending in the separator as if it were
    // an item of its own.
    EXPECT_EQ(lsText(items), std::string(1023, 'q') + "\n" + std::string(477, 'q') + "\n");
    gmFree(items);
    FlTextLines lines(path.c_str());
    char buf[8];
    ASSERT_TRUE(lines.next(buf, sizeof buf));
    // The line end comes back as a single LF although the file holds CR and LF.
    EXPECT_STREQ(buf, "[A]\n");
}
