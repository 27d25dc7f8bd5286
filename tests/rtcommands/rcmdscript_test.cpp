// The script commands: nested runs of the argument, the buffer, a field's
// text and the own box's exit commands; the buffer saved to a text file;
// hide and show; the required-box marks.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>
#include "fillin/fmap.h"
#include "fillin/ibaccess.h"
#include "foundation/fldlg.h"
#include "model/obj.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdstate.h"
#include "workspace/wsview.h"
#include "tests/rtcommands/rcmdcmdtest_util.h"

using namespace rcmdtest;
using fistest::shortValue;
using fistest::textValue;

namespace {
// What the save dialog was started with, and what it answers.
struct DialogAnswer {
    // How often a dialog was started since the last reset, so a test can tell "not asked" from
    // "asked and cancelled".
    int calls = 0;
    std::string title, preset, choose;   // choose empty: cancelled
};
DialogAnswer g_dialog;

// Takes the place of the system's file dialog. The preset has to be copied before the answer is
// written, because both use lpstrFile. The title is noted for a save dialog only, so an open
// dialog started by mistake would show up as an empty title.
BOOL answerDialog(bool save, OPENFILENAMEA* ofn)
{
    ++g_dialog.calls;
    g_dialog.title = save && ofn->lpstrTitle ? ofn->lpstrTitle : "";
    g_dialog.preset = ofn->lpstrFile ? ofn->lpstrFile : "";
    if (g_dialog.choose.empty()) return FALSE;
    snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", g_dialog.choose.c_str());
    return TRUE;
}

// Gives at most the first 512 bytes of the file, enough for the short texts here, and "<missing>"
// when it cannot be opened, which keeps an absent file apart from an empty one.
std::string readSmallFile(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    char buf[512];
    DWORD n = 0;
    ReadFile(h, buf, sizeof buf, &n, nullptr);
    CloseHandle(h);
    return std::string(buf, n);
}

// Fixture with two pages of boxes, a temporary folder of its own and a scripted save dialog.
// line() and script() run commands as in the other tests, while inFolder() also gives the command
// a folder and the box it is run from.
struct RcmdScript : Commands {
    std::string folder;   // the form's folder, with its final "\"
    // The runner found at SetUp(), put back in TearDown() because it is global.
    FlDialogRunFn previousRunner = nullptr;

    void SetUp() override
    {
        Commands::SetUp();
        // Page 0: S "hello", T "fax", N 3, E empty, a button K; page 1: C.
        installPages({{fistest::boxes({{3, "S", textValue("hello")},
                                       {3, "T", textValue("fax")},
                                       {4, "N", shortValue(3)},
                                       {3, "E", nullptr},
                                       {0, "K", nullptr, kObtButton}}),
                       5},
                      {fistest::boxes({{3, "C", textValue("fax")}}), 1}});
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        // The process id in the name keeps test runs going on at the same time out of each other's
        // files.
        folder = std::string(temp) + "rcmdscript" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        g_dialog = DialogAnswer{};
        previousRunner = flSetDialogRunner(answerDialog);
    }
    void TearDown() override
    {
        flSetDialogRunner(previousRunner);
        // The files go first, as RemoveDirectoryA removes only an empty folder. A test that writes
        // another file name has to add it to this list.
        for (const char* f : {"f.txt", "g.txt", "d.txt", "picked.txt"}) DeleteFileA((folder + f).c_str());
        RemoveDirectoryA(folder.c_str());
        Commands::TearDown();
    }
    // Runs one line directly through the dispatcher. The text is copied first because the
    // dispatcher takes a writable buffer; source is the number of the box the command belongs to,
    // with -1 for none.
    int16_t inFolder(const char* text, int16_t source = -1)
    {
        std::string s = text;
        return rcmdDispatch(view, source, &s[0], folder.c_str());
    }
    uint16_t flagsOf(int16_t n)
    {
        InputBoxRec* b = ibLockPageBox(view, 0, n);
        const uint16_t f = b ? b->flags : 0;
        if (b) ibUnlockPageBoxes(view, 0);
        return f;
    }
    uint8_t marks()
    {
        FillStateRec* s = fisLock(view);
        // 77 stands for a state that could not be locked; no test expects it, so it cannot pass
        // for a real mark.
        const uint8_t m = s ? s->requiredMarks : 77;
        fisUnlock(view);
        return m;
    }
};
}  // namespace

TEST_F(RcmdScript, ExecBufferRunsOnlyAText)
{
    struct Case {
        const char* word;
        const char* buffer;   // null: the number 5; "" empty
        const char* log;
    };
    const Case cases[] = {
        {"execbuffer", nullptr, ""},
        {"execbuffer", "", ""},
        {"execbuffer", "fax", "send page 114 0"},
        {"execbuff", "fax\r\nfaxall", "send page 114 0; send page 1202 0"},
    };
    for (const Case& c : cases) {
        // A null buffer in the table means a number, which is not run. The command returns 1 all
        // the same, so the log alone shows whether anything was run.
        if (!c.buffer) rcmdSetBufferShort(view, 5);
        else rcmdSetBufferText(view, c.buffer);
        EXPECT_EQ(line(c.word), 1) << c.word << " " << (c.buffer ? c.buffer : "5");
        EXPECT_EQ(log.take(), c.log) << c.word;
    }
}

TEST_F(RcmdScript, ExecRunsItsArgumentNested)
{
    struct Case {
        const char* script;
        int result;
        const char* log;
    };
    // The result of the nested script becomes that of exec: nextpage gives 2 and end gives 10, and
    // in both cases the fax on the outer script's next line is not sent. exec without an argument
    // fails with 0.
    const Case cases[] = {
        {"exec fax", 1, "send page 114 0"},
        {"exec", 0, ""},
        // A page turn inside stops the outer script too.
        {"exec nextpage\r\nfax", 2, "post page 618 0"},
        {"exec end\r\nfax", 10, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(script(c.script), c.result) << c.script;
        EXPECT_EQ(log.take(), c.log) << c.script;
    }
}

TEST_F(RcmdScript, ExecFieldTextRunsATextValue)
{
    struct Case {
        const char* line;
        int result;
        const char* log;
    };
    // Field names match in either case and on any page. A number, an empty field and an unknown
    // name all count as nothing to run and return 1; only a missing argument gives 0.
    const Case cases[] = {
        {"execfldtx T", 1, "send page 114 0"},
        {"execfldtx t", 1, "send page 114 0"},
        {"execfldtx C", 1, "send page 114 0"},   // another page's field
        {"execfldtx N", 1, ""},
        {"execfldtx E", 1, ""},
        {"execfldtx nosuch", 1, ""},
        {"execfldtx", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(log.take(), c.log) << c.line;
    }
}

TEST_F(RcmdScript, ExecExitNowRunsTheOwnFieldsExitCommands)
{
    {
        InputBoxRec* b = ibLockPageBox(view, 0, 1);
        ASSERT_NE(b, nullptr);
        // Box 1 is T, which is the source of the first case below; the box keeps the handle.
        b->exitCommands = gmFromStr("faxall");
        ibUnlockPageBoxes(view, 0);
    }
    struct Case {
        int16_t source;
        int result;
        const char* log;
    };
    const Case cases[] = {
        {1, 1, "send page 1202 0"},   // T carries them
        {0, 0, ""},                   // S carries none
        {4, 0, ""},                   // a button
        {-1, 0, ""},
    };
    // The commands are taken from the box given as source, so the same word sends something for T
    // and fails with 0 for a box without exit commands or for no box.
    for (const Case& c : cases) {
        EXPECT_EQ(inFolder("execfinow", c.source), c.result) << c.source;
        EXPECT_EQ(log.take(), c.log) << c.source;
    }
}

TEST_F(RcmdScript, SaveBufferTextWritesAnewOrAppends)
{
    const std::string f = folder + "f.txt";
    struct Case {
        const char* buffer;
        const char* line;
        int result;
        const char* file;
    };
    // The cases share one file and build on each other, so their order matters. Without A the file
    // is written anew, with A the text is added, and E puts a line end after it; the letters work
    // in either order and A in either case. The unknown letter Q fails, and the file keeps its
    // three lines.
    const Case cases[] = {
        {"old text", "savebufftx f.txt", 1, "old text"},
        {"new", "savebufftx f.txt", 1, "new"},
        {"+one", "savebufftx -A f.txt", 1, "new+one"},
        {"+two", "savebufftx -a f.txt", 1, "new+one+two"},
        {"L1", "savebufftx -E f.txt", 1, "L1\r\n"},
        {"L2", "savebufftx -AE f.txt", 1, "L1\r\nL2\r\n"},
        {"L3", "savebufftx -EA f.txt", 1, "L1\r\nL2\r\nL3\r\n"},
        {"x", "savebufftx -Q f.txt", 0, "L1\r\nL2\r\nL3\r\n"},
    };
    for (const Case& c : cases) {
        rcmdSetBufferText(view, c.buffer);
        EXPECT_EQ(inFolder(c.line), c.result) << c.line;
        EXPECT_EQ(readSmallFile(f), c.file) << c.line;
    }
    // f.txt lies in the form's folder, so the dialog was not needed in any case.
    EXPECT_EQ(g_dialog.calls, 0);
    // Nothing is left beside the file.
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    int files = 0;
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // The search also returns the entries "." and "..", which are directories and are left
            // out. The one file counted is f.txt itself.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    EXPECT_EQ(files, 1);
}

TEST_F(RcmdScript, SaveBufferTextNeedsATextInTheBuffer)
{
    // Nothing has been put into the buffer yet.
    EXPECT_EQ(inFolder("savebufftx f.txt"), 0);
    EXPECT_NE(takeError().find("Command buffer is empty."), std::string::npos);
    rcmdSetBufferShort(view, 5);
    EXPECT_EQ(inFolder("savebufftx f.txt"), 0);
    // Taken once into e, because two entries have to be found in it: the reason, and the line
    // naming the failed command.
    const std::string e = takeError();
    EXPECT_NE(e.find("Command buffer not a text type."), std::string::npos);
    EXPECT_NE(e.find("Command, savebufftx, failed."), std::string::npos);
    EXPECT_EQ(readSmallFile(folder + "f.txt"), "<missing>");
}

TEST_F(RcmdScript, SaveBufferTextOutsideTheFolderAsksThroughTheDialog)
{
    struct Case {
        const char* line;
        const char* choose;    // relative to the folder; null: cancelled
        int result;
        const char* preset;    // relative to the folder's parent
    };
    // A path that leads out of the folder and a missing name both end in the dialog. Cancelling
    // gives 0; otherwise the file picked there is the one written.
    const Case cases[] = {
        {"savebufftx ..\\g.txt", nullptr, 0, "g.txt"},
        {"savebufftx", nullptr, 0, ""},
        {"savebufftx -A", "picked.txt", 1, ""},
        {"savebufftx ..\\g.txt", "g.txt", 1, "g.txt"},
    };
    // The fixture's folder lies directly in the temp folder, so "..\g.txt" should be offered as
    // g.txt in the temp folder.
    char parent[MAX_PATH] = "";
    GetTempPathA(sizeof parent, parent);
    for (const Case& c : cases) {
        // Reset for each case, so the call count of 1 below is for this case alone.
        g_dialog = DialogAnswer{};
        g_dialog.choose = c.choose ? folder + c.choose : "";
        rcmdSetBufferText(view, "data");
        EXPECT_EQ(inFolder(c.line), c.result) << c.line;
        EXPECT_EQ(g_dialog.calls, 1) << c.line;
        EXPECT_EQ(g_dialog.title, "Save to") << c.line;
        // An empty preset in the table means that no name was given, and what the dialog was
        // offered is then not checked.
        if (c.preset[0]) {
            EXPECT_EQ(_stricmp(g_dialog.preset.c_str(), (std::string(parent) + c.preset).c_str()), 0)
                << g_dialog.preset;
        }
    }
    // The path typed in the command was only an offer: nothing was written there, and the data
    // went to the file picked in the dialog.
    EXPECT_EQ(readSmallFile(std::string(parent) + "g.txt"), "<missing>");
    EXPECT_EQ(readSmallFile(folder + "g.txt"), "data");
    EXPECT_EQ(readSmallFile(folder + "picked.txt"), "data");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RcmdScript, SaveBufferTextFromDataAsksFirst)
{
    // T's text is the command; S's value goes into the buffer.
    {
        InputBoxRec* b = ibLockPageBox(view, 0, 1);
        ASSERT_NE(b, nullptr);
        // The box owns its value, so the old one is freed before it is replaced.
        gmFree(b->value);
        b->value = textValue("savebufftx d.txt");
        ibUnlockPageBoxes(view, 0);
    }
    struct Case {
        int answer;
        const char* file;
    };
    // No comes first, while the file does not exist yet, so "<missing>" shows that the refusal
    // kept it from being written.
    const Case cases[] = {{IDNO, "<missing>"}, {IDYES, "hello"}};
    // The script's relative names resolve in the form's folder.
    wsSetFileName(view, (folder + "order.qz").c_str());
    for (const Case& c : cases) {
        boxes.clear();
        boxes.answer(c.answer);
        // get S fills the buffer with "hello", then the command is read out of T's value. Because
        // it comes from data and not from the script itself, a box showing the command asks before
        // it runs.
        rcmdRunScript(view, -1, gmFromStr("get S\r\nexecfldtx T"));
        ASSERT_GE(boxes.count(), 1u) << c.answer;
        EXPECT_NE(boxes.boxes()[0].text.find("savebufftx d.txt"), std::string::npos);
        EXPECT_EQ(readSmallFile(folder + "d.txt"), c.file) << c.answer;
        log.take();
    }
    // The form's own line writes without asking.
    boxes.clear();
    // Removed so that the text found below can only come from the next script.
    DeleteFileA((folder + "d.txt").c_str());
    rcmdRunScript(view, -1, gmFromStr("get S\r\nsavebufftx d.txt"));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(readSmallFile(folder + "d.txt"), "hello");
}

TEST_F(RcmdScript, HideAndShowBoxesAndObjects)
{
    struct Case {
        const char* line;
        int result;
        bool sHidden, tHidden;
    };
    // The hidden state carries over from case to case. One name that is found is enough for 1, as
    // in "S nosuch"; names can be separated by a space, a comma or a tab, and a field on another
    // page counts as not found.
    const Case cases[] = {
        {"hide S nosuch", 1, true, false},
        {"hide nosuch", 0, true, false},
        {"hide", 0, true, false},
        {"hide C", 0, true, false},   // on another page
        {"hide S,T", 1, true, true},
        {"show t", 1, true, false},
        {"show S\tT", 1, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ((flagsOf(0) & kIbfHidden) != 0, c.sHidden) << c.line;
        EXPECT_EQ((flagsOf(1) & kIbfHidden) != 0, c.tHidden) << c.line;
    }
    // R0 refers to an object on the page rather than a named box, so the hidden state is read from
    // the object and not from box flags.
    int16_t page = -1;
    InputBoxRec r0 = {};
    rcmdGetFieldRef(view, "R0", &page, &r0);
    ASSERT_NE(r0.object, nullptr);
    EXPECT_EQ(line("hide R0"), 1);
    EXPECT_TRUE(obIsHidden(r0.object));
    EXPECT_EQ(line("show R0"), 1);
    EXPECT_FALSE(obIsHidden(r0.object));
}

TEST_F(RcmdScript, MarkRequiredTakesMinusZeroOrOne)
{
    struct Case {
        const char* line;
        int result;
        int marks;
    };
    // The marks are kept in an unsigned byte, so -1 reads back as 255. No argument means 1, and
    // "-1x" is still read as -1. The last three are refused with 7 and leave the 255 set before
    // them.
    const Case cases[] = {
        {"mrf -1", 1, 255}, {"mrf", 1, 1}, {"mrf -0", 1, 0}, {"mrf -1x", 1, 255},
        {"mrf x", 7, 255},  {"mrf 1", 7, 255}, {"mrf -2", 7, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(marks(), c.marks) << c.line;
    }
    // 7 fails the line: with the option the script stops there.
    EXPECT_EQ(script("mrf -EIFF x\r\nfax"), 7);
    EXPECT_EQ(log.take(), "");
}

TEST_F(RcmdScript, PageDialogDoesNothing)
{
    // The word fails with 0 with or without a number, and no message is sent.
    EXPECT_EQ(line("qzpagedlg"), 0);
    EXPECT_EQ(line("qzpagedlg 3"), 0);
    EXPECT_EQ(log.take(), "");
}

namespace {
// The window the host answers with when asked to open a form; null makes the opening fail.
HWND g_lastOpened = nullptr;
std::vector<std::string> g_openCalls;
// Ignores the path apart from noting it, so each test decides through g_lastOpened which window it
// gets.
HWND fakeOpenForm(HWND, const char* path)
{
    g_openCalls.push_back(path);
    return g_lastOpened;
}

// A second form, "other.qz", that the host opens: page 0 holds S, N and X.
struct RcmdPunt : RcmdScript {
    // The window of the second form, which receives the values.
    HWND other = nullptr;
    void SetUp() override
    {
        RcmdScript::SetUp();
        other = fistest::pageWindow(host, formWith(3));
        wsSetFileName(other, "C:\\forms\\other.qz");
        GmHandle t = fistest::pageTable({{fistest::boxes({{3, "S", nullptr}, {4, "N", nullptr}, {3, "X", textValue("x")}}), 3}});
        {
            GmLock<PageBoxEntry> e(t);
            // The map by which fields are found by name has to be built from the boxes before the
            // table goes into the window. The block ends its lock before the handle is passed on.
            e.get()[0].fieldMap = fmapBuild(e.get()[0].boxes, e.get()[0].boxCount);
        }
        // The swap returns the table the window had before, which is freed here.
        gmFree(fisSwapPageTable(other, t));
        RcmdHost h = {};
        h.setHandOver = fakeSetHandOver;
        h.getHandOver = fakeGetHandOver;
        h.clearHandOver = fakeClearHandOver;
        h.getHandOverFile = fakeHandOverFile;
        h.openForm = fakeOpenForm;
        // The host needs both the hand-over calls and openForm for these commands; the hooks not
        // set in h are null.
        rcmdSetHost(&h);
        g_lastOpened = other;
        g_openCalls.clear();
    }
    std::string otherValue(int16_t n)
    {
        InputBoxRec* b = ibLockPageBox(other, 0, n);
        if (!b) return "<no box>";
        std::string out = "<none>";
        if (valKind(b->value) == kValText) {
            char text[128] = "";
            valCopyText(b->value, text, sizeof text);
            out = text;
        } else if (b->value) {
            double d = 0;
            valGetDouble(b->value, &d);
            out = std::to_string(static_cast<int>(d));
        }
        ibUnlockPageBoxes(other, 0);
        return out;
    }
    std::string target()
    {
        char t[MAX_PATH] = "";
        rcmdGetTargetFile(view, t, sizeof t);
        return t;
    }
};
}  // namespace

TEST_F(RcmdPunt, OneFieldGoesToTheFieldOfTheSameName)
{
    struct Case {
        const char* line;
        int result;
        const char* log;
        const char* s;
        const char* n;
    };
    // The values stay from case to case, so the refused lines show that they change nothing. Both
    // words copy the field, but punt also posts to the frame and returns 11 where punt2 returns 1.
    // E has no value to send, and T has no field of its name in the other form.
    const Case cases[] = {
        {"punt2 N, other.qz", 1, "", "<none>", "3"},
        {"punt S, other.qz", 11, "post frame 9731 0", "hello", "3"},
        {"punt E, other.qz", 0, "", "hello", "3"},        // no value
        {"punt nosuch, other.qz", 0, "", "hello", "3"},
        {"punt T, other.qz", 0, "", "hello", "3"},        // no such field there
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(log.take(), c.log) << c.line;
        EXPECT_EQ(otherValue(0), c.s) << c.line;
        EXPECT_EQ(otherValue(1), c.n) << c.line;
    }
    // X was not named in any case and keeps its value.
    EXPECT_EQ(otherValue(2), "x");
    EXPECT_EQ(_stricmp(target().c_str(), "C:\\forms\\other.qz"), 0) << target();
    ASSERT_FALSE(g_openCalls.empty());
    EXPECT_EQ(_stricmp(g_openCalls[0].c_str(), "C:\\forms\\other.qz"), 0);
}

TEST_F(RcmdPunt, TheWholeRecordGoesFieldByField)
{
    // Without a field name the whole record is sent. S and N have counterparts and arrive; X
    // exists only in the other form and is not cleared.
    EXPECT_EQ(line("punt2 other.qz"), 1);
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(otherValue(0), "hello");
    EXPECT_EQ(otherValue(1), "3");
    EXPECT_EQ(otherValue(2), "x");
    // The source keeps its values.
    EXPECT_EQ(value(0), "hello");
}

TEST_F(RcmdPunt, RefusalsAndErrors)
{
    EXPECT_EQ(line("punt"), 0);
    EXPECT_NE(takeError().find("Syntax error in punt command."), std::string::npos);
    // The host now opens nothing, and the command has to report that instead of going on without a
    // window.
    g_lastOpened = nullptr;
    EXPECT_EQ(line("punt S, other.qz"), 0);
    EXPECT_NE(takeError().find("Failed to open punt target file: "), std::string::npos);
    // The form itself is no target.
    g_lastOpened = view;
    EXPECT_EQ(line("punt2 S, order.qz"), 0);
    // A refused punt leaves no target file behind.
    EXPECT_EQ(target(), "");
    EXPECT_EQ(log.take(), "");
}
