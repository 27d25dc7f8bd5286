/*
 * Checks message boxes and help commands by catching what they would show. A MsgRecorder takes the
 * place of the box and keeps its text, caption, type and owner, while recordViewer takes the place
 * of the help viewer and appends each call to g_calls. Frame window and title are shared state set
 * by msgInit, so the MsgState fixture clears them after each test. One test removes the recorder's
 * hook and lets a real box appear, which a second thread has to close.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/msg.h"
#include "tests/support/msgrecorder.h"

namespace {
// A plain top-level window to act as the program's frame.
HWND makeFrame()
{
    // The STATIC class is already registered by the system, and without WS_VISIBLE the window does
    // not appear on the screen.
    return CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

struct MsgState : testing::Test {
    // The test of the state before msgInit relies on this, since an earlier test would otherwise
    // leave its title and frame behind.
    void TearDown() override { msgInit(nullptr, nullptr); }
};
}  // namespace

TEST_F(MsgState, ErrorWithNullOwnerUsesTheFrameAndTitle)
{
    HWND frame = makeFrame();
    ASSERT_NE(frame, nullptr);
    msgInit(frame, "Zolt");
    MsgRecorder rec;
    EXPECT_EQ(msgError(nullptr, "text"), IDOK);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().caption, "Zolt Error");
    // A null owner falls back to the frame given to msgInit.
    EXPECT_EQ(rec.last().owner, frame);
    EXPECT_EQ(rec.last().type, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    msgWarning(nullptr, "w");
    EXPECT_EQ(rec.last().caption, "Zolt Warning");
    EXPECT_EQ(rec.last().type, static_cast<unsigned>(MB_OK | MB_ICONEXCLAMATION));
    DestroyWindow(frame);
}

TEST_F(MsgState, BeforeInitTheCaptionIsTheBareSuffix)
{
    MsgRecorder rec;
    msgError(nullptr, "t");
    // The caption is the title followed by " Error", so an empty title leaves the leading blank.
    EXPECT_EQ(rec.last().caption, " Error");
    EXPECT_EQ(rec.last().owner, nullptr);
}

TEST_F(MsgState, TitleIsCutTo23Characters)
{
    msgInit(nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // W is the 23rd letter; X, Y and Z are dropped.
    EXPECT_STREQ(msgTitle(), "ABCDEFGHIJKLMNOPQRSTUVW");
}

TEST_F(MsgState, MessageAnswersTheButtonPressed)
{
    msgInit(nullptr, "Quillvane Pro");
    MsgRecorder rec;
    rec.answer(IDNO);
    EXPECT_EQ(msgMessage(nullptr, "Save?", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(rec.last().caption, "Quillvane Pro Message");
    EXPECT_EQ(rec.last().type, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(MsgState, TextsByIdAndMissingIds)
{
    msgInit(nullptr, "Zolt");
    MsgRecorder rec;
    // No string has the id 8999. These three calls then return 0 without showing a box.
    EXPECT_EQ(msgMessageId(nullptr, 8999, MB_OK), 0);
    EXPECT_EQ(msgErrorId(nullptr, 8999), 0);
    EXPECT_EQ(msgWarningId(nullptr, 8999), 0);
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(msgErrorId(nullptr, 9001), IDOK);
    EXPECT_EQ(rec.last().text, "Hello from the table");
    EXPECT_EQ(rec.last().caption, "Zolt Error");
    // The second id supplies the whole caption, in place of the title with its suffix.
    msgErrorIds(nullptr, 9001, 9003);
    EXPECT_EQ(rec.last().caption, "Caption from the table");
    EXPECT_EQ(rec.last().text, "Hello from the table");
    EXPECT_EQ(rec.last().type, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    // Unlike the calls with one id, this one shows a box even when neither text exists, which
    // makes it the third box counted.
    msgErrorIds(nullptr, 8999, 8998);  // shown with whatever was found
    EXPECT_EQ(rec.last().text, "");
    EXPECT_EQ(rec.count(), 3u);
}

TEST_F(MsgState, LongTableTextIsCutTo254)
{
    // Room for 254 characters and the terminator.
    char out[255];
    EXPECT_EQ(msgLoadString(nullptr, 9002, out), 254);
    EXPECT_EQ(strlen(out), 254u);
    EXPECT_EQ(out[0], 'A');
    EXPECT_EQ(msgLoadString(nullptr, 8999, out), 0);
    EXPECT_STREQ(out, "");
    // The 6 counts the terminator, so five characters of "Hello from the table" remain. The block
    // has at least one byte more than asked for.
    GmHandle h = msgLoadStringDup(nullptr, 9001, 6);
    ASSERT_NE(h, nullptr);
    EXPECT_GE(gmSize(h), 7u);
    EXPECT_STREQ(static_cast<char*>(gmLock(h)), "Hello");
    gmUnlock(h);
    gmFree(h);
    GmHandle e = msgLoadStringDup(nullptr, 8999, 6);
    EXPECT_STREQ(static_cast<char*>(gmLock(e)), "");
    gmUnlock(e);
    gmFree(e);
    for (int n : {0, 1}) {  // room for no character: an empty text, still a block
        GmHandle z = msgLoadStringDup(nullptr, 9001, n);
        ASSERT_NE(z, nullptr) << n;
        EXPECT_GE(gmSize(z), static_cast<uint32_t>(n + 1));
        EXPECT_STREQ(static_cast<char*>(gmLock(z)), "") << n;
        gmUnlock(z);
        gmFree(z);
    }
}

TEST_F(MsgState, CaptionThatCannotBeMadeShowsOnlyTheAllocatorsBox)
{
    msgInit(nullptr, "Zolt");
    MsgRecorder rec;
    // Makes the next allocation fail, which is the one for the caption. msgError then gives up
    // with 0, and the single box recorded is the allocator's own report.
    gmFailAfter(1);
    EXPECT_EQ(msgError(nullptr, "never shown"), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Memory allocation failed");
    // The failure applied to one allocation, so the same caption code works again.
    GmHandle c = msgCaption(" Warning");
    EXPECT_STREQ(static_cast<char*>(gmLock(c)), "Zolt Warning");
    gmUnlock(c);
    gmFree(c);
}

// A real box on the display, closed from a second thread.
static DWORD WINAPI closeBox(void*)
{
    // Looks for the box 100 times at 50 ms, about five seconds. The exit code 1 tells the test
    // that it never appeared.
    for (int i = 0; i < 100; ++i) {
        // #32770 is the system's window class for dialogs, message boxes included.
        HWND box = FindWindowA("#32770", "Zolt Message");
        if (box) {
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(50);
    }
    return 1;
}

TEST_F(MsgState, RealMessageBoxClosesAutomatically)
{
    msgInit(nullptr, "Zolt");
    // Without a sink the box is really displayed. The old sink is put back straight after the
    // call.
    MsgSinkFn old = msgSetSink(nullptr);
    // Started before the box opens, because msgMessage blocks this thread until someone answers.
    HANDLE t = CreateThread(nullptr, 0, closeBox, nullptr, 0, nullptr);
    int16_t answer = msgMessage(nullptr, "A real box", MB_OKCANCEL);
    msgSetSink(old);
    // Ten seconds outlast the five that closeBox spends searching.
    WaitForSingleObject(t, 10000);
    DWORD code = 1;
    GetExitCodeThread(t, &code);
    CloseHandle(t);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(answer, IDOK);
}

namespace {
struct ViewerCall {
    std::string file;
    unsigned command;
    std::string keyword;
    int32_t size, indexOnFail;
};
std::vector<ViewerCall> g_calls;

// The data argument is a pointer only for keyword lookups, so it is read only for that command.
// The keyword is copied into a string, which keeps the record valid after the link is gone.
HWND recordViewer(HWND, const char* file, unsigned command, uintptr_t data)
{
    ViewerCall c{file, command, "", 0, 0};
    if (command == kHelpKeywordLookup) {
        const HelpKeywordLink* link = reinterpret_cast<const HelpKeywordLink*>(data);
        c.keyword = link->keywords;
        c.size = link->size;
        c.indexOnFail = link->indexOnFail;
        EXPECT_EQ(link->url, nullptr);
        EXPECT_EQ(link->window, nullptr);
    }
    g_calls.push_back(c);
    return nullptr;
}
}  // namespace

TEST(Help, CommandsAndKeywordsGoThroughTheViewer)
{
    LeakCheck leaks;
    HelpViewerFn old = hlpSetViewer(recordViewer);
    g_calls.clear();
    // Drops any file name set earlier, so that the first command runs with none.
    hlpFreeFile();
    hlpCommand(nullptr, 800);  // no help file: nothing
    EXPECT_TRUE(g_calls.empty());
    hlpUseHtmlHelp();
    hlpSetFile("C:\\prog\\zolt.chm");
    // This id opens nothing even with a help file set.
    hlpCommand(nullptr, 806);
    EXPECT_TRUE(g_calls.empty());
    hlpCommand(nullptr, 800);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].command, static_cast<unsigned>(kHelpDisplayTopic));
    EXPECT_EQ(g_calls[0].file, "C:\\prog\\zolt.chm");
    // These ids are turned into keyword lookups, each with a fixed keyword.
    struct { int id; const char* keyword; } cases[] = {{802, "How to"}, {804, "Glossary"}, {807, "Menu"}};
    for (auto& c : cases) {
        hlpCommand(nullptr, c.id);
        EXPECT_EQ(g_calls.back().command, static_cast<unsigned>(kHelpKeywordLookup));
        EXPECT_EQ(g_calls.back().keyword, c.keyword);
        EXPECT_EQ(g_calls.back().size, 32);
        EXPECT_EQ(g_calls.back().indexOnFail, 1);
    }
    hlpShowKeyword(nullptr, "Fields");
    EXPECT_EQ(g_calls.back().keyword, "Fields");
    // An empty name counts as no help file.
    hlpSetFile("");
    EXPECT_EQ(hlpFile(), nullptr);
    hlpFreeFile();
    hlpSetViewer(old);
    EXPECT_EQ(leaks.delta(), 0);
}
