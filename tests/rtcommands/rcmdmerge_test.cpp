// The text merge: template lines, output names, the written file and the
// command's boxes.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "rtcommands/rcmdmerge.h"
#include "tests/rtcommands/rcmdcmdtest_util.h"

using namespace rcmdtest;
using fistest::textValue;

namespace {
// "empty" is present without text, which must differ from a name that is absent; "notes" carries
// CR LF pairs to show how line ends inside a value are merged.
const std::map<std::string, std::string> kValues = {
    {"total", "12"}, {"name", "Ann"}, {"empty", ""}, {"notes", "a\r\nb\r\nc"},
};
// Stands in for the form when names are resolved. False means the name is unknown, and the value
// is then left untouched.
bool lookup(const std::string& name, std::string* value)
{
    auto it = kValues.find(name);
    if (it == kValues.end()) return false;
    *value = it->second;
    return true;
}
// Runs a line through both steps, parsing into segments and then building with the values.
// "<invalid>" marks a line refused by the parser, which an empty result could not be told from.
std::string merged(const char* line)
{
    std::vector<MergeSegment> segs;
    if (!mrgParseLine(line, &segs)) return "<invalid>";
    return mrgBuildLine(segs, lookup);
}
// GetTempPathA ends its path with a backslash, so the name is simply appended. The tests share
// this folder and it may exist already, so the result of creating it does not matter; each test
// clears it before counting files.
std::string folder()
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    std::string d = std::string(dir) + "rcmdmerge\\";
    CreateDirectoryA(d.c_str(), nullptr);
    return d;
}
// Binary mode keeps the CR LF pairs exactly as given. A failed assertion leaves only this helper,
// not the test that called it, and needs the void return type.
void writeFile(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}
// Also binary, so the carriage returns written by the merge stay visible. "<missing>" keeps an
// absent file apart from an empty one.
std::string readFile(const std::string& path)
{
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}
// Counting the files shows whether a merge left anything beside its template and output. The
// entries "." and ".." are directories and so are skipped.
int filesIn(const std::string& dir)
{
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &d);
    int n = 0;
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
        if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++n;
    } while (FindNextFileA(h, &d));
    FindClose(h);
    return n;
}
void clearFolder(const std::string& dir)
{
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string p = dir + d.cFileName;
        // DeleteFileA refuses a read-only file, so the attribute is taken off first.
        SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(p.c_str());
    } while (FindNextFileA(h, &d));
    FindClose(h);
}
}  // namespace

TEST(RcmdMerge, TemplateLines)
{
    struct Case {
        const char* line;
        const char* out;
    };
    // Names may have 31 characters: the one with 32 makes the line invalid, the one with 31 is
    // looked up and reported as not found. Percent signs pair up from the left, so "%%%total%%%"
    // reads as "%%", "%total%", "%%" and gives "%12%". A single "%" without a partner makes the
    // line invalid.
    const Case cases[] = {
        {"Total: %total% %%\n", "Total: 12 %\n"},
        {"%nosuch%\n", "%nosuch = Not Found%\n"},
        {"Dear % name %,\n", "Dear Ann,\n"},
        {"[%empty%]\n", "[]\n"},
        {"100% sure\n", "<invalid>"},
        {"%abcdefghijabcdefghijabcdefghijab%\n", "<invalid>"},
        {"%abcdefghijabcdefghijabcdefghija%\n", "%abcdefghijabcdefghijabcdefghija = Not Found%\n"},
        {"%notes%\n", "a\nb\nc\n"},
        {"plain\r\n", "plain\n"},
        {"", ""},
        {"%%%total%%%", "%12%"},
    };
    for (const Case& k : cases) EXPECT_EQ(k.out, merged(k.line)) << k.line;
}

TEST(RcmdMerge, OutputNames)
{
    EXPECT_EQ("C:\\f\\letter.out", mrgOutputPath("C:\\f\\letter.txt"));
    // A template that already ends in ".out", in either case, gets ".out1", so the output never
    // takes the template's own name.
    EXPECT_EQ("C:\\f\\letter.out1", mrgOutputPath("C:\\f\\letter.out"));
    EXPECT_EQ("C:\\f\\LETTER.out1", mrgOutputPath("C:\\f\\LETTER.OUT"));
    // The dot belongs to the folder, not to the file name, so the ending is added and the folder
    // stays whole.
    EXPECT_EQ("C:\\f.d\\letter.out", mrgOutputPath("C:\\f.d\\letter"));
}

TEST(RcmdMerge, WritesTheFileLineByLine)
{
    const std::string dir = folder();
    clearFolder(dir);
    const std::string tmpl = dir + "letter.txt", out = dir + "letter.out";
    const std::string longLine = std::string(1500, 'x') + "%total%\n";
    // The line with the lone "%" is missing from the expected output, while the lines after it are
    // still merged: a bad line is dropped without failing the file.
    writeFile(tmpl, "Total: %total% %%\r\nbad % line\r\n%notes%\r\n" + longLine + "end\r\n");
    ASSERT_TRUE(mrgMergeFile(tmpl.c_str(), out.c_str(), lookup));
    // Text mode: every line feed written as CR LF; the long line read in
    // pieces of 1024 bytes and merged whole.
    EXPECT_EQ("Total: 12 %\r\na\r\nb\r\nc\r\n" + std::string(1500, 'x') + "12\r\nend\r\n", readFile(out));
    EXPECT_EQ(2, filesIn(dir));
}

TEST(RcmdMerge, AFailureKeepsTheOldOutput)
{
    const std::string dir = folder();
    clearFolder(dir);
    const std::string tmpl = dir + "t.txt", out = dir + "t.out";
    writeFile(tmpl, "%total%\n");
    writeFile(out, "old");
    // The old output cannot be replaced while it is held open.
    HANDLE held = CreateFileA(out.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(mrgMergeFile(tmpl.c_str(), out.c_str(), lookup));
    CloseHandle(held);
    EXPECT_EQ("old", readFile(out));
    // Template and old output are all that may remain; a half-written file would make it three.
    EXPECT_EQ(2, filesIn(dir));
    EXPECT_FALSE(mrgMergeFile((dir + "missing.txt").c_str(), (dir + "m.out").c_str(), lookup));
    EXPECT_EQ("<missing>", readFile(dir + "m.out"));
    clearFolder(dir);
}

namespace {
// Gives the command a page whose box "total" holds 12, so its names are resolved from the form and
// not from kValues.
struct RcmdMergeCmd : Commands {
    void SetUp() override
    {
        Commands::SetUp();
        installPages({{fistest::boxes({{3, "total", textValue("12")}}), 1}});
    }
};
}  // namespace

TEST_F(RcmdMergeCmd, MissingTemplatesAreReported)
{
    EXPECT_EQ(0, line("mergetotf"));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Error merging into text file.", boxes.boxes()[0].text);
    const std::string dir = folder();
    clearFolder(dir);
    const std::string cmd = "mergetotf " + dir + "none.txt";
    EXPECT_EQ(0, line(cmd.c_str()));
    // The boxes are not cleared in between, so this counts the report of the first command too.
    ASSERT_EQ(2u, boxes.boxes().size());
    EXPECT_EQ("Error merging into text file.", boxes.boxes()[1].text);
}

TEST_F(RcmdMergeCmd, WritesTheNamedOutput)
{
    const std::string dir = folder();
    clearFolder(dir);
    writeFile(dir + "a.txt", "T=%total% %nosuch%\n");
    // The template stands in brackets and the output name follows directly after them.
    const std::string cmd = "mergetotf [" + dir + "a.txt]" + dir + "b.txt";
    EXPECT_EQ(1, line(cmd.c_str()));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Output file:\r\n" + dir + "b.txt\r\nCreated.", boxes.boxes()[0].text);
    EXPECT_EQ("T=12 %nosuch = Not Found%\r\n", readFile(dir + "b.txt"));
    clearFolder(dir);
}
