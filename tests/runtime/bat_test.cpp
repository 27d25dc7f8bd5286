// Text-merge batch files: lines split and trimmed, long lines skipped whole,
// result texts and option arguments by tables; runs of small files for
// their result codes, the one debug window and its echo.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/dw.h"
#include "runtime/bat.h"
#include "tests/support/msgrecorder.h"

namespace {
// Checks the parsing half of the batch module on text in memory and the running half on real
// files. A BatRun test writes its own file in the temp directory, hands the path to batRunFile and
// compares the returned code with the echo collected by the debug window. The debug window and the
// option flags outlive a single run, so the fixture destroys a leftover window before and after
// each test, and the option test clears its flags at the end.
TEST(BatLines, SplitTrimmedAndLongLinesMarked)
{
    // Mixes CRLF and bare LF and ends without a line break. The runs of 1023 and 1024 characters
    // stand on either side of the length limit.
    const std::string text = "  dbgmode \r\n\r\nmtx_conf a.mcf\n" + std::string(1023, 'x') + "\n" +
                             std::string(1024, 'y') + "\r\nlast";
    const std::vector<BatLine> lines = batSplitLines(text.data(), text.size());
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("dbgmode", lines[0].text);
    // A blank line keeps its own entry, and CRLF counts as one break, so the indexes below match
    // the lines of the text.
    EXPECT_EQ("", lines[1].text);
    EXPECT_EQ("mtx_conf a.mcf", lines[2].text);
    EXPECT_FALSE(lines[3].tooLong);
    EXPECT_EQ(1023u, lines[3].text.size());
    EXPECT_TRUE(lines[4].tooLong);
    EXPECT_EQ("last", lines[5].text);
    EXPECT_TRUE(batSplitLines("", 0).empty());
    // A 1500-character line stays one line, marked too long.
    const std::string one(1500, 'z');
    // Cut at the limit, this text would give two entries, of 1023 and 477 characters.
    const std::vector<BatLine> l2 = batSplitLines(one.data(), one.size());
    ASSERT_EQ(1u, l2.size());
    EXPECT_TRUE(l2[0].tooLong);
}

TEST(BatLines, ResultTextsAndOptionArguments)
{
    EXPECT_EQ("   OK\r\n", batResultText(0, ""));
    EXPECT_EQ("\r\n   *Error code = [-3]Unrecognized command\r\n", batResultText(-3, "Unrecognized command"));
    // The argument must read as the number zero as a whole: blanks, extra zeros and a minus sign
    // pass, while "0x", a lone "-" and a missing argument do not.
    const struct {
        const char* arg;
        bool sets;
    } cases[] = {{"0", true}, {" 0 ", true}, {"00", true}, {"-0", true}, {"1", false},
                 {"x", false}, {"", false},  {nullptr, false}, {"0x", false}, {"-", false}};
    for (const auto& c : cases) EXPECT_EQ(c.sets, batArgSetsOption(c.arg)) << (c.arg ? c.arg : "(none)");
}

TEST(BatOptions, ErrMsgOptionSetAndCleared)
{
    // The flags persist from row to row, so "x" and "7" must clear what the "0" before them set.
    const struct {
        const char* arg;
        bool on;
    } cases[] = {{"1", false}, {"0", true}, {"x", false}, {"0", true}, {"7", false}};
    for (const auto& c : cases) {
        // Starts at a value that is neither success nor a batch error, so a setter that leaves it
        // untouched is noticed.
        int16_t err = 99;
        batSetErrFlag(nullptr, c.arg, &err);
        EXPECT_EQ(0, err);
        EXPECT_EQ(c.on, batGetErrFlag()) << c.arg;
        batSetExecFlag(nullptr, c.arg, &err);
        EXPECT_EQ(c.on, batGetExecFlag()) << c.arg;
    }
    batClearOptions();
    EXPECT_FALSE(batGetErrFlag());
    EXPECT_FALSE(batGetExecFlag());
    // A bare file name comes back unchanged in a memory block that the caller unlocks and frees.
    GmHandle p = batResolvePath("data.txt");
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("data.txt", static_cast<const char*>(gmLock(p)));
    gmUnlock(p);
    gmFree(p);
}

struct BatRun : testing::Test {
    std::string path;
    void SetUp() override
    {
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        path = std::string(dir) + "bat_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".xbt";
        if (HWND d = batDebugWindow()) DestroyWindow(d);
    }
    void TearDown() override
    {
        if (HWND d = batDebugWindow()) DestroyWindow(d);
        DeleteFileA(path.c_str());
    }
    // CREATE_ALWAYS empties an existing file, so a second write in the same test replaces the
    // first. A failed ASSERT leaves only this helper; the calling test runs on.
    void write(const std::string& text)
    {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD n = 0;
        WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
        CloseHandle(h);
    }
    std::string debugText()
    {
        // The text block belongs to the caller and is freed here; a null handle gives an empty
        // string.
        GmHandle t = dwGetText(batDebugWindow());
        std::string s;
        if (t) {
            s.assign(static_cast<const char*>(gmLock(t)));
            gmUnlock(t);
            gmFree(t);
        }
        return s;
    }
};

struct TitleCount {
    const char* title;
    int n;
};

BOOL CALLBACK countTitled(HWND w, LPARAM lp)
{
    TitleCount* c = reinterpret_cast<TitleCount*>(lp);
    char t[64] = "";
    GetWindowTextA(w, t, sizeof t);
    if (lstrcmpA(t, c->title) == 0) ++c->n;
    return TRUE;
}

int windowsTitled(const char* title)
{
    TitleCount c = {title, 0};
    // Looks only at this thread's top-level windows, so a window of the same title in another
    // process is not counted.
    EnumThreadWindows(GetCurrentThreadId(), countTitled, reinterpret_cast<LPARAM>(&c));
    return c.n;
}

TEST_F(BatRun, EmptyMissingAndUnreadable)
{
    write("");
    EXPECT_EQ(0, batRunFile(nullptr, path.c_str()));
    EXPECT_EQ(nullptr, batDebugWindow());
    EXPECT_EQ(-18, batRunFile(nullptr, (path + ".none").c_str()));
    EXPECT_EQ(-18, batRunFile(nullptr, ""));
    write("dbgmode\n");
    // Share mode 0 denies every other open until the handle is closed: the file exists but can't
    // be read, which gives -17 instead of the -18 for a missing one.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(-17, batRunFile(nullptr, path.c_str()));
    CloseHandle(held);
    EXPECT_EQ(nullptr, batDebugWindow());
}

TEST_F(BatRun, ExitFirstEndsTheRunWithNothingAfter)
{
    // Running on to enablelog would make the result -3, as in the failure test below.
    write("mtx_exit\r\ndbgmode\r\nenablelog\r\n");
    EXPECT_EQ(0, batRunFile(nullptr, path.c_str()));
    EXPECT_EQ(nullptr, batDebugWindow());
}

TEST_F(BatRun, OneDebugWindowEchoingEachLine)
{
    // The unknown word is echoed with a complaint yet leaves the result at 0.
    write("dbgmode\r\n\r\ndbgmode\r\nno_such_word 1\r\nmtx_looptarg\r\nmtx_exit\r\nenablelog\r\n");
    EXPECT_EQ(0, batRunFile(nullptr, path.c_str()));
    ASSERT_NE(nullptr, batDebugWindow());
    EXPECT_EQ(1, windowsTitled("Zolt Batch Debug"));
    // The first line runs before the window opens: the echo starts after it.
    EXPECT_EQ(
        "\r\ndbgmode\r\nno_such_word 1\r\n   Unrecognized batch command\r\n"
        "mtx_looptarg\r\n   Start...   OK\r\nmtx_exit\r\nExit command encountered.",
        debugText());
}

TEST_F(BatRun, TheFirstFailureIsTheResult)
{
    // enablelog fails with -3; the words after it succeed.
    write("dbgmode\nenablelog\nmtx_hold\nmtx_resume\n");
    EXPECT_EQ(-3, batRunFile(nullptr, path.c_str()));
    EXPECT_NE(std::string::npos, debugText().find("enablelog\r\n   Start...\r\n   *Error code = [-3]"));
}

TEST_F(BatRun, ALongLineIsReportedAndSkippedWhole)
{
    // The tail of the long line reads as a command word when it is split.
    const std::string longLine = std::string(1100, ' ') + "x" + std::string(400, ' ') + "enablelog";
    // Trimmed, this line would have only 410 characters (1 + 400 + 9), so the limit must be
    // measured on the raw line of 1510.
    write("dbgmode\n" + longLine + "\nmtx_hold\n");
    EXPECT_EQ(-3, batRunFile(nullptr, path.c_str()));
    const std::string t = debugText();
    EXPECT_NE(std::string::npos, t.find("   Batch line longer than 1023 characters skipped.\r\nmtx_hold\r\n"));
    // A tail run as a line of its own would leave one of these two texts behind; the -3 above
    // comes from the long line itself.
    EXPECT_EQ(std::string::npos, t.find("Unrecognized"));
    EXPECT_EQ(std::string::npos, t.find("[-3]"));

    // Without a debug window it is an error box.
    if (HWND d = batDebugWindow()) DestroyWindow(d);
    MsgRecorder rec;
    write(std::string(1500, 'q') + "\nmtx_hold\n");
    EXPECT_EQ(-3, batRunFile(nullptr, path.c_str()));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Batch line longer than 1023 characters skipped.", rec.last().text);
}
}  // namespace
