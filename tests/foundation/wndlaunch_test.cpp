/*
 * Checks how programs, web addresses and mail are started, with a fake launcher put in place of
 * the real one. The fake records each request and hands back the next prepared answer, so a test
 * can make the first attempt fail and look at the second. The fixture clears the shared lists
 * before each test and puts the previous launcher back afterwards. The last test uses no fake and
 * starts a real helper program from the temporary folder.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/wnd.h"
#include "tests/support/msgrecorder.h"

namespace {
// A copy of one request. The strings are copied because the pointers need only live during the
// call, and the two flags tell a null pointer from an empty string.
struct SeenLaunch {
    int kind;
    std::string application, commandLine, verb, target;
    bool hasApplication, hasCommandLine;
    int show;
};
std::vector<SeenLaunch> g_launches;
std::vector<intptr_t> g_answers;   // answered in order; then 0

intptr_t fakeLauncher(const WndLaunch& l)
{
    g_launches.push_back({l.kind, l.application ? l.application : "",
                      l.commandLine ? l.commandLine : "", l.verb ? l.verb : "",
                      l.target ? l.target : "", l.application != nullptr,
                      l.commandLine != nullptr, l.show});
    // No answer left means 0, which wndRunProgram takes as a failed attempt, so a test for failure
    // prepares nothing.
    if (g_answers.empty()) return 0;
    intptr_t a = g_answers.front();
    g_answers.erase(g_answers.begin());
    return a;
}

struct Launch : testing::Test {
    void SetUp() override
    {
        g_launches.clear();
        g_answers.clear();
        previous = wndSetLauncher(fakeLauncher);
    }
    void TearDown() override { wndSetLauncher(previous); }
    WndLauncherFn previous = nullptr;
};
}  // namespace

TEST_F(Launch, FirstAttemptUsesTheCommandLineAlone)
{
    MsgRecorder rec;
    g_answers = {1};
    // One success is enough: no second attempt and no message follow.
    EXPECT_EQ(wndRunProgram(nullptr, "calc.exe /x"), 1);
    ASSERT_EQ(g_launches.size(), 1u);
    EXPECT_EQ(g_launches[0].kind, kLaunchProcess);
    EXPECT_FALSE(g_launches[0].hasApplication);
    EXPECT_EQ(g_launches[0].commandLine, "calc.exe /x");
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(Launch, ProgramPathWithBlanksIsQuoted)
{
    struct Case {
        const char* given;
        const char* first;
    } cases[] = {
        {"c:\\program files\\tool.exe a b", "\"c:\\program files\\tool.exe\" a b"},
        {"c:\\my tools\\Viewer.EXE", "\"c:\\my tools\\Viewer.EXE\""},
        {"\"c:\\my tools\\v.exe\" x", "\"c:\\my tools\\v.exe\" x"},   // already quoted
        {"c:\\tools\\viewer.exe my file.txt", "c:\\tools\\viewer.exe my file.txt"},
        {"c:\\a.exec b\\c.exe d", "\"c:\\a.exec b\\c.exe\" d"},
    };
    for (const Case& c : cases) {
        g_launches.clear();
        g_answers = {1};
        // The program path ends at the first ".exe", in any case, that is followed by a blank or
        // the end. In "c:\a.exec b\c.exe d" the ".exec" is passed over. Quotes are added only when
        // that path holds a blank, as blanks after it merely part the arguments.
        wndRunProgram(nullptr, c.given);
        ASSERT_EQ(g_launches.size(), 1u);
        EXPECT_EQ(g_launches[0].commandLine, c.first) << c.given;
    }
}

TEST_F(Launch, SecondAttemptNamesTheApplicationInUpperCase)
{
    g_answers = {0, 1};
    EXPECT_EQ(wndRunProgram(nullptr, "c:\\tools\\viewer.exe report.txt"), 1);
    ASSERT_EQ(g_launches.size(), 2u);
    // The second attempt splits the text: the path goes in as the application and only the
    // arguments remain as the command line. Without arguments the command line is null, not empty.
    EXPECT_EQ(g_launches[1].application, "C:\\TOOLS\\VIEWER.EXE");
    EXPECT_EQ(g_launches[1].commandLine, "report.txt");

    g_launches.clear();
    g_answers = {0, 1};
    wndRunProgram(nullptr, "c:\\tools\\viewer");
    ASSERT_EQ(g_launches.size(), 2u);
    EXPECT_EQ(g_launches[1].application, "C:\\TOOLS\\VIEWER");
    EXPECT_FALSE(g_launches[1].hasCommandLine);
}

TEST_F(Launch, FinalFailureIsReported)
{
    MsgRecorder rec;
    msgInit(nullptr, "Zolt");
    EXPECT_EQ(wndRunProgram(nullptr, "nothing.exe here"), 0);
    EXPECT_EQ(g_launches.size(), 2u);
    ASSERT_EQ(rec.count(), 1u);
    // The message quotes the command as it was given, not the changed form of the second attempt.
    EXPECT_EQ(rec.last().text, "Failed to execute: \r\nnothing.exe here");
    EXPECT_EQ(rec.last().caption, "Zolt Message");
    EXPECT_EQ(rec.last().type, static_cast<unsigned>(MB_OK | MB_ICONEXCLAMATION));
    // The program name is kept between calls, so it is cleared for the tests that follow.
    msgInit(nullptr, nullptr);
}

TEST_F(Launch, NotepadGetsTheQuotedPath)
{
    g_answers = {1};
    EXPECT_EQ(wndOpenInNotepad(nullptr, "c:\\my files\\a b.txt"), 1);
    ASSERT_EQ(g_launches.size(), 1u);
    EXPECT_EQ(g_launches[0].commandLine, "notepad.exe \"c:\\my files\\a b.txt\"");
}

TEST_F(Launch, ShellTargets)
{
    struct Case {
        int which;   // 0 open, 1 mail
        const char* given;
        const char* target;
        int show;
    } cases[] = {
        {0, "http://example.invalid/x", "http://example.invalid/x", SW_SHOWNORMAL},
        {0, "c:\\docs\\a b.pdf", "c:\\docs\\a b.pdf", SW_SHOWNORMAL},
        {0, nullptr, "browser", SW_SHOWDEFAULT},
        {1, "MAILTO:x", "mailto:x", SW_SHOWDEFAULT},
        {1, "MailTo:ann@example.invalid", "mailto:ann@example.invalid", SW_SHOWDEFAULT},
        {1, "bob@example.invalid", "mailto:bob@example.invalid", SW_SHOWDEFAULT},
        {1, nullptr, "mailto:", SW_SHOWDEFAULT},
        {1, "mail", "mailto:mail", SW_SHOWDEFAULT},
    };
    for (const Case& c : cases) {
        g_launches.clear();
        g_answers = {42};
        LeakCheck leaks;
        // A mail prefix in any case is replaced by the lower-case one, never doubled, and "mail"
        // alone is too short to be the prefix. A null address opens "browser" or a bare "mailto:".
        // The launcher's answer is passed on unchanged.
        intptr_t r = c.which ? wndSendMail(nullptr, c.given) : wndOpenUrl(nullptr, c.given);
        EXPECT_EQ(r, 42);
        ASSERT_EQ(g_launches.size(), 1u);
        EXPECT_EQ(g_launches[0].kind, kLaunchShell);
        EXPECT_EQ(g_launches[0].verb, "open");
        EXPECT_EQ(g_launches[0].target, c.target);
        EXPECT_EQ(g_launches[0].show, c.show);
        // The mail text is built in a block of its own, which must be freed once the launcher has
        // returned.
        EXPECT_EQ(leaks.delta(), 0);
    }
}

TEST_F(Launch, MailTextThatCannotBeMadeIsNone)
{
    MsgRecorder rec;
    gmFailAfter(1);
    EXPECT_EQ(wndSendMail(nullptr, "x"), 0);
    gmFailAfter(0);
    // Without the text nothing is launched, not even an empty mail.
    EXPECT_TRUE(g_launches.empty());
}

namespace {
std::string helperPath()
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string p = self;
    // The helper is expected in the folder of the test program. The + 1 keeps the last backslash.
    return p.substr(0, p.find_last_of('\\') + 1) + "wndhelper.exe";
}

std::string readWhenThere(const std::string& path)
{
    // Waits up to 200 x 50 ms, about ten seconds. Opening without sharing fails while the writer
    // still holds the file, and an empty file counts as not ready, so a half-made marker is tried
    // again.
    for (int i = 0; i < 200; ++i) {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            char buf[MAX_PATH + 1] = "";
            DWORD n = 0;
            ReadFile(f, buf, MAX_PATH, &n, nullptr);
            CloseHandle(f);
            if (n) return std::string(buf, n);
        }
        Sleep(50);
    }
    return "";
}
}  // namespace

// Starts the real helper from a folder with a blank in its name, next to a
// decoy that an unquoted command line would start instead.
TEST(LaunchSmoke, StartsTheProgramNamedNotAShorterPath)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string base = temp;
    std::string dir = base + "wnd smoke\\";
    // An unquoted path is cut at its first blank, and "wnd" then gets ".exe" added, which is just
    // the decoy's name.
    std::string program = dir + "wndhelper.exe", decoy = base + "wnd.exe";
    std::string marker = base + "wndsmoke.txt";
    CreateDirectoryA(dir.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(helperPath().c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(helperPath().c_str(), decoy.c_str(), FALSE));
    // A marker left from an earlier run would be read as this run's answer.
    DeleteFileA(marker.c_str());

    MsgRecorder rec;
    EXPECT_EQ(wndRunProgram(nullptr, (program + " " + marker).c_str()), 1);
    std::string ran = readWhenThere(marker);
    // The marker holds the path of the program that ran, so the decoy would show up here by its
    // own name.
    EXPECT_EQ(lstrcmpiA(ran.c_str(), program.c_str()), 0) << ran;
    EXPECT_EQ(rec.count(), 0u);

    // Gives the helper time to exit, as Windows does not delete the file of a running program.
    Sleep(100);
    DeleteFileA(marker.c_str());
    DeleteFileA(program.c_str());
    DeleteFileA(decoy.c_str());
    // Only an empty folder can be removed, so this comes after the program file is gone.
    RemoveDirectoryA(dir.c_str());
}
