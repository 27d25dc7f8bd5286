// The script executor: lines, result codes, the end of the outermost
// script, the hand-over to a newly opened window, texts without a window,
// lines taken from data, and random scripts.
#include <gtest/gtest.h>
#include "rtdatabase/dv.h"
#include "foundation/fldlg.h"
#include <random>
#include <string>
#include "fillin/ibenter.h"
#include "fillin/fiserror.h"
#include "formlogic/fdo.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdlookup.h"
#include "tests/rtcommands/rcmdtest_util.h"
#include "tests/support/dlgdriver.h"

using namespace rcmdtest;

namespace {
const char kNoTarget[] = "Could not find the target window for redirecting the command.";

struct RcmdExec : Recorded {
    int16_t script(const char* text, int16_t source = -1) { return rcmdRunScript(view, source, gmFromStr(text)); }
    int16_t data(const char* text) { return rcmdRunDataScript(view, -1, gmFromStr(text)); }
    int16_t text(const char* t) { return rcmdRunText(log.frame, gmFromStr(t)); }
    std::string boxTexts()
    {
        std::string out;
        for (const RecordedBox& b : boxes.boxes()) out += (out.empty() ? "" : " | ") + b.text;
        boxes.clear();
        return out;
    }
};
}  // namespace

TEST_F(RcmdExec, LinesAndResultCodes)
{
    struct Case {
        const char* script;
        int result;
        const char* log;
    };
    const Case cases[] = {
        {" ", 0, ""},
        {"  \r\n\n \r\n\r\n", 0, ""},
        {"fax", 1, "send page 114 0"},
        {"  fax  \r\n\n\n  createrp \n", 1, "send page 114 0; send page 9254 0"},
        // A failing line goes on; with the option it stops.
        {"xyz\r\nfax", 1, "send page 114 0"},
        {"xyz -eiff\r\nfax", 0, ""},
        {"winctrl -EIFF\r\nfax", 0, ""},
        {"winctrl -x\r\nfax", 1, "send page 114 0"},
        // A page turn stops the script.
        {"nextpage\r\nfax", 2, "post page 618 0"},
        {"end\r\nfax", 10, ""},
        {"exit\r\nfax", 13, "post frame 9110 0"},
        {"dll\r\nfax", 1, "send page 114 0"},
        // A redirected line without a target file.
        {"> nextpage\r\nfax", 12, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(script(c.script), c.result) << c.script;
        EXPECT_EQ(log.take(), c.log) << c.script;
        EXPECT_EQ(rcmdLastResult(view), c.result) << c.script;
        EXPECT_EQ(rcmdGetDepth(view), 0) << c.script;
    }
    const std::string shown = boxTexts();
    EXPECT_NE(shown.find(kNoTarget), std::string::npos) << shown;
    // Each unknown word's error was shown once, naming the word.
    size_t at = 0, count = 0;
    while ((at = shown.find("Can not recognized the command:", at)) != std::string::npos) ++count, ++at;
    EXPECT_EQ(count, 2u) << shown;
    EXPECT_NE(shown.find("xyz"), std::string::npos) << shown;
}

TEST_F(RcmdExec, RedirectedLinesWhoseTargetIsNotOpen)
{
    rcmdSetTargetFile(view, "C:\\forms\\other.qz");
    EXPECT_EQ(script("fax\r\n>nextpage\r\ncreaterp"), 12);
    EXPECT_EQ(log.take(), "send page 114 0");
    EXPECT_EQ(boxTexts(), kNoTarget);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RcmdExec, TheFocusMovesAfterTheLastLine)
{
    installPages({{fistest::boxes({{3, "A", nullptr}, {3, "B", nullptr}}), 2}});
    ibSetCurrent(view, 1);
    rcmdSetBufferText(view, "kept");
    // newrcd asks for the current box; the lines after it still run first.
    EXPECT_EQ(script("newrcd\r\nfax\r\nupdate"), 3);
    EXPECT_EQ(log.take(), "send page 9118 0; send page 114 0");
    EXPECT_EQ(rcmdGetFocusBox(view), -1);
    EXPECT_EQ(rcmdLastResult(view), 3);
    char buffer[16] = "";
    EXPECT_EQ(rcmdGetBufferText(view, buffer, sizeof buffer), 0);

    // A nested script keeps the buffer and leaves the focus request to the
    // outer one.
    rcmdSetBufferText(view, "kept");
    rcmdEnterScript(view);
    EXPECT_EQ(script("newrcd\r\nupdate"), 1);
    EXPECT_EQ(rcmdGetFocusBox(view), 1);
    EXPECT_GT(rcmdGetBufferText(view, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "kept");
    rcmdLeaveScript(view);
    log.take();
}

TEST_F(RcmdExec, ADisplayOnlyFormRunsNothing)
{
    GmHandle form = wsGetForm(view);
    fdoSetDisplayCopy(form, true);
    EXPECT_EQ(script("fax\r\nexit"), 1);
    EXPECT_EQ(log.take(), "");
    fdoSetDisplayCopy(form, false);
    EXPECT_EQ(rcmdRunScript(nullptr, -1, gmFromStr("exit")), 1);
    EXPECT_EQ(rcmdRunScript(view, -1, nullptr), 1);
    EXPECT_EQ(log.take(), "");
}

TEST_F(RcmdExec, AClosedWindowLeavesTheRestWithoutOne)
{
    log.closeAllCloses = true;
    EXPECT_EQ(script("closeall\r\nnextpage\r\nfax\r\nexit"), 13);
    EXPECT_EQ(log.take(), "send frame 138 0; post frame 9110 0");
    EXPECT_FALSE(IsWindow(view));
}

TEST_F(RcmdExec, OpeningAFormHandsTheRedirectedRestOver)
{
    rcmdSetTargetFile(view, "C:\\forms\\b.qz");
    EXPECT_EQ(script("opendlg\r\n> nextpage\r\nfax\r\n  >firstpage \r\ncreaterp"), 11);
    // Only the opening ran here.
    EXPECT_EQ(log.take(), "send frame 9100 0");
    ASSERT_TRUE(handOver().stored);
    EXPECT_EQ(handOver().commands, "nextpage\r\nfirstpage");
    EXPECT_EQ(handOver().targetFile, "C:\\forms\\b.qz");
    EXPECT_EQ(handOver().formFile, "C:\\forms\\order.qz");

    // The new window runs them when it is ready, and the hand-over goes.
    HWND other = fistest::pageWindow(host, formWith(3));
    log.page = other;
    SetWindowLongPtrA(other, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordPage));
    EXPECT_EQ(rcmdRunHandOver(log.frame, other), 1);
    EXPECT_EQ(log.take(), "post page 618 0");
    EXPECT_FALSE(handOver().stored);
    rcmdFreeState(other);
    log.page = view;

    // Without a target file, or with nothing redirected, nothing goes.
    handOver() = FakeHandOver{};
    rcmdSetTargetFile(view, nullptr);
    EXPECT_EQ(script("opendlg\r\n>nextpage"), 11);
    EXPECT_FALSE(handOver().stored);
    rcmdSetTargetFile(view, "C:\\forms\\b.qz");
    EXPECT_EQ(script("opendlg\r\nfax"), 11);
    EXPECT_FALSE(handOver().stored);
    log.take();
}

TEST_F(RcmdExec, TextsWithoutAWindow)
{
    // A page turn does not stop a text; a failure shows its box and goes on.
    EXPECT_EQ(text("nextpage\r\nxyz\r\nexit\r\nend"), 13);
    EXPECT_EQ(log.take(), "post frame 9110 0");
    EXPECT_EQ(boxTexts(), "Error processing runtime command.");
    EXPECT_EQ(text("xyz -EIFF\r\nexit"), 0);
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(boxTexts(), "Error processing runtime command.");
    EXPECT_EQ(text("end\r\n\r\n  dll  "), 9);
    EXPECT_EQ(text(" \r\n"), 0);
    EXPECT_EQ(rcmdRunText(log.frame, nullptr), 1);
    EXPECT_EQ(rcmdRunText(nullptr, nullptr), 1);
    // A redirected line with no target stops the text.
    EXPECT_EQ(text(">nextpage\r\nexit"), 12);
    EXPECT_EQ(boxTexts(), kNoTarget);
    EXPECT_EQ(log.take(), "");
}

TEST_F(RcmdExec, ATextHandsTheFollowingRedirectedLinesOver)
{
    RcmdHost host = {};
    host.setHandOver = fakeSetHandOver;
    host.getHandOver = fakeGetHandOver;
    host.clearHandOver = fakeClearHandOver;
    host.getHandOverFile = [](HWND) -> GmHandle {
        static GmHandle name = nullptr;
        if (!name) name = gmFromStr("C:\\forms\\b.qz");
        return name;   // the frame's own
    };
    rcmdSetHost(&host);
    EXPECT_EQ(text("opendlg\r\n >nextpage\r\n> lastpage\r\nfax\r\n>firstpage\r\nexit"), 12);
    ASSERT_TRUE(handOver().stored);
    EXPECT_EQ(handOver().commands, "nextpage\r\nlastpage");
    EXPECT_EQ(handOver().targetFile, "C:\\forms\\b.qz");
    EXPECT_EQ(handOver().formFile, "");
    // The first plain line and all after it ran without a window: fax needs
    // a page (1); the later redirected line found no open target window (12)
    // and ended the text before exit.
    EXPECT_EQ(log.take(), "send frame 9100 0");
    EXPECT_EQ(boxTexts(), kNoTarget);
}

TEST_F(RcmdExec, LinesTakenFromDataAskBeforeTheyReachOut)
{
    // The form's own line runs the program without a question.
    EXPECT_EQ(script("sys notepad.exe a.txt"), 1);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(launches().size(), 1u);

    boxes.answer(IDNO);
    EXPECT_EQ(data("sys  notepad.exe a.txt\r\nmail x@example.com"), 0);
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "A command taken from field data wants to run:\r\n  sys  notepad.exe a.txt\r\nAllow it?");
    EXPECT_EQ(boxes.boxes()[0].type & MB_YESNO, static_cast<unsigned>(MB_YESNO));
    // The mail line asked too, and IDOK is no yes.
    EXPECT_EQ(boxes.boxes()[1].text, "A command taken from field data wants to run:\r\n  mail x@example.com\r\nAllow it?");
    EXPECT_EQ(launches().size(), 1u);
    boxes.clear();

    boxes.answer(IDYES);
    EXPECT_EQ(data("expoxrc out.xrc"), 1);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(log.take(), "send page 9109 \"C:\\forms\\out.xrc\"");
    boxes.clear();
    boxes.answer(IDNO);
    EXPECT_EQ(data("expoxrc out.xrc"), 0);
    EXPECT_EQ(log.take(), "");
    boxes.clear();
    EXPECT_FALSE(rcmdFromData());
}

TEST_F(RcmdExec, RandomScriptsAnswerACodeAndLeakNothing)
{
    std::mt19937 rng(75);
    std::vector<std::string> words;
    for (int i = 0;; ++i) {
        const RcmdEntry* e = cmdMainRow(i);
        if (!e) break;
        words.push_back(e->name);
    }
    for (int i = 0; i < rcmdBatchCount(); ++i) words.push_back(rcmdBatchRow(i)->name);
    const char* junk[] = {"", " ", ">", "-EIFF", "-eiff", "-", "A", "(", "1e400", "-5", "\n", "\r\n", ",", "x y z"};
    // The window's command state is made once, on first use.
    ASSERT_TRUE(rcmdCreateState(view));
    // seldate shows the date dialog, selfn the open-file dialog: cancelled at once.
    DialogDriver cancelDialogs({});
    const FlDialogRunFn runner = flSetDialogRunner([](bool, OPENFILENAMEA*) -> BOOL { return FALSE; });
    for (int round = 0; round < 300; ++round) {
        LeakCheck leaks;
        std::string s;
        const int lines = static_cast<int>(rng() % 6);
        for (int l = 0; l < lines; ++l) {
            if (rng() % 5 == 0) s += ">";
            std::string w = words[rng() % words.size()];
            // The commands that would leave the test's window are left out.
            if (w == "closeall" || w == "close") w = "fax";
            s += w;
            const int args = static_cast<int>(rng() % 4);
            for (int a = 0; a < args; ++a) s += std::string(" ") + junk[rng() % (sizeof junk / sizeof junk[0])];
            if (rng() % 7 == 0) s += std::string(static_cast<size_t>(rng() % 400), static_cast<char>('a' + rng() % 26));
            s += rng() % 2 ? "\r\n" : "\r";
        }
        for (int answer : {IDYES, IDNO}) boxes.answer(answer);
        const int16_t a = round % 3 == 0 ? data(s.c_str()) : script(s.c_str());
        EXPECT_GE(a, 0) << s;
        EXPECT_LE(a, 13) << s;
        const int16_t b = text(s.c_str());
        EXPECT_GE(b, 0) << s;
        EXPECT_LE(b, 13) << s;
        EXPECT_EQ(rcmdGetDepth(view), 0) << s;
        log.take();
        boxes.clear();
        handOver() = FakeHandOver{};
        fisClearCmdBuffer(view);
        fisClearLastError(view);
        // gofile and open remember the file they open: the window's to keep.
        rcmdSetTargetFile(view, nullptr);
        // opendv opens a DataView window: the user's to close.
        for (int16_t i = dvListCount(); i > 0; --i)
            if (HWND w = dvListAt(static_cast<int16_t>(i - 1))) DestroyWindow(w);
        ASSERT_EQ(leaks.delta(), 0) << s;
    }
    flSetDialogRunner(runner);
}
