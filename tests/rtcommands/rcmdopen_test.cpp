// Opening forms from a command text, as a text link runs it: the open
// request (written by the fake as "path [page]" or "path #index") goes to
// the page window for gofile and to the frame for open; the target file is
// remembered; a file that cannot be used is reported.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "rtcommands/rcmddispatch.h"
#include "fillin/fiserror.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdstate.h"
#include "workspace/wsview.h"
#include "tests/rtcommands/rcmdtest_util.h"

using namespace rcmdtest;

namespace {
// One command text with its answer and its traces. In these tables 11 goes with a request that was
// sent, 1 with going on without one and 10 with a refused question.
struct OpenCase {
    const char* line;
    int result;
    const char* log;
    const char* target;   // the page window's target file afterwards
};

struct RcmdOpen : Recorded {
    std::string target()
    {
        char out[300] = "";
        return rcmdGetTargetFile(view, out, sizeof out) ? out : "<none>";
    }
};
}  // namespace

TEST_F(RcmdOpen, LinkTextsOpenTheirFileAndPage)
{
    // Page numbers in the text count from 1 and those in the request from 0: a tab and "3" gives
    // "#2". PAGENUM[0] gives "#0" and not a negative index, the same as no page at all. A page
    // named by the option wins over one in brackets after the file. A relative name is joined to
    // the folder handed to the dispatcher, while one with a drive is kept.
    const OpenCase cases[] = {
        {"gofile sample.qz [Details]", 11, "post page 9310 \"C:\\forms\\sample.qz [Details]\"; post page 9731 0",
         "C:\\forms\\sample.qz"},
        {"GOFILE  sub\\x.qz  [ Two ] ", 11, "post page 9310 \"C:\\forms\\sub\\x.qz [Two]\"; post page 9731 0",
         "C:\\forms\\sub\\x.qz"},
        {"gofile D:\\other\\y.qz", 11, "post page 9310 \"D:\\other\\y.qz #0\"; post page 9731 0", "D:\\other\\y.qz"},
        {"gofile x.qz\t3", 11, "post page 9310 \"C:\\forms\\x.qz #2\"; post page 9731 0", "C:\\forms\\x.qz"},
        {"gofile x.qz\tSummary", 11, "post page 9310 \"C:\\forms\\x.qz [Summary]\"; post page 9731 0",
         "C:\\forms\\x.qz"},
        {"gofile -PAGENAME[Two] x.qz [One]", 11, "post page 9310 \"C:\\forms\\x.qz [Two]\"; post page 9731 0",
         "C:\\forms\\x.qz"},
        {"gofile -RR -NRR -NS x.qz", 11, "post page 9310 \"C:\\forms\\x.qz #0\"; post page 9731 0",
         "C:\\forms\\x.qz"},
        {"open x.qz [Details]", 11, "send frame 9310 \"C:\\forms\\x.qz [Details]\"; post frame 9731 0",
         "C:\\forms\\x.qz"},
        {"open -PAGENUM[3] z.qz", 11, "send frame 9310 \"C:\\forms\\z.qz #2\"; post frame 9731 0", "C:\\forms\\z.qz"},
        {"openfile -PAGENUM[0] z.qz", 11, "send frame 9310 \"C:\\forms\\z.qz #0\"; post frame 9731 0",
         "C:\\forms\\z.qz"},
        // A page name is cut to 31 characters.
        {"gofile x.qz [A page name far longer than thirty-one]", 11,
         "post page 9310 \"C:\\forms\\x.qz [A page name far longer than thi]\"; post page 9731 0", "C:\\forms\\x.qz"},
    };
    for (const OpenCase& c : cases) {
        // Forgets the target of the row before, so the one checked below was set by this command.
        rcmdSetTargetFile(view, nullptr);
        // The dispatcher takes a writable text, so the literal is copied for each run.
        std::string line = c.line;
        EXPECT_EQ(c.result, rcmdDispatch(view, -1, &line[0], "C:\\forms")) << c.line;
        EXPECT_EQ(c.log, log.take()) << c.line;
        EXPECT_EQ(c.target, target()) << c.line;
        EXPECT_EQ(0u, boxes.realBoxes()) << c.line;
    }
}

TEST_F(RcmdOpen, NothingToOpenGoesOnWithoutARequest)
{
    // No file name can be made out in these: there is none, there is only a page name, an option
    // is unknown, or its bracket is not closed. All answer 1 like a command that has nothing to
    // do, and the target stays unset.
    const OpenCase cases[] = {
        {"gofile", 1, "", "<none>"},
        {"gofile   ", 1, "", "<none>"},
        {"open", 1, "", "<none>"},
        {"gofile [Details]", 1, "", "<none>"},
        {"gofile -XX b.qz", 1, "", "<none>"},
        {"gofile -PAGENAME[Two b.qz", 1, "", "<none>"},
    };
    for (const OpenCase& c : cases) {
        rcmdSetTargetFile(view, nullptr);
        std::string line = c.line;
        EXPECT_EQ(c.result, rcmdDispatch(view, -1, &line[0], "C:\\forms")) << c.line;
        EXPECT_EQ(c.log, log.take()) << c.line;
        EXPECT_EQ(c.target, target()) << c.line;
        EXPECT_EQ(0u, boxes.realBoxes()) << c.line;
    }
}

TEST_F(RcmdOpen, AFileThatCannotBeUsedIsReportedOnce)
{
    const char* lines[] = {"gofile missing.qz [Details]", "open missing.qz"};
    for (const char* text : lines) {
        boxes.clear();
        fisClearLastError(view);
        // Made after the old error is cleared, so that releasing it does not distort the
        // difference.
        LeakCheck leaks;
        std::string line = text;
        // The answer is the same as for an empty command, so only the box and the stored error
        // tell that the file was missing.
        EXPECT_EQ(1, rcmdDispatch(view, -1, &line[0], "C:\\forms")) << text;
        EXPECT_EQ("", log.take()) << text;
        ASSERT_EQ(1u, boxes.realBoxes()) << text;
        EXPECT_EQ("Could not find file: \r\n  C:\\forms\\missing.qz", boxes.last().text) << text;
        // The stored error is one line; only the box breaks it before the path.
        EXPECT_EQ("Could not find file: C:\\forms\\missing.qz", lastError()) << text;
        // The report is the window's to keep until it is cleared.
        fisClearLastError(view);
        EXPECT_EQ(0, leaks.delta()) << text;
    }
}

TEST_F(RcmdOpen, SeededRandomLinkTextsAnswerAndLeaveNothing)
{
    // Characters that often form pieces of options, brackets and file names, so that many texts
    // come close to valid ones.
    static const char kPieces[] = " \t[]-x.qzPAGENAMEUM0123456789";
    // The fixed seed repeats the same texts on each run with the same library, so a failing round
    // can be found again by its number.
    std::mt19937 rng(2909);
    // The window's command state is made once, on first use.
    ASSERT_TRUE(rcmdCreateState(view));
    // Taken after the state exists, since that block stays for the life of the window and would
    // look like a leak.
    const int32_t before = gmLiveBlocks();
    for (int round = 0; round < 400; ++round) {
        // Every fourth round may reach 600 characters. Those rounds are even, so the long texts
        // all go to "open".
        const int length = std::uniform_int_distribution<int>(0, round % 4 == 0 ? 600 : 40)(rng);
        std::string line = round % 2 ? "gofile " : "open ";
        for (int i = 0; i < length; ++i) {
            // About one character in six is an arbitrary byte. It starts at 1 because a NUL would
            // end the text early; the pick from kPieces stops at sizeof - 2 to leave out the
            // literal's own NUL.
            if (std::uniform_int_distribution<int>(0, 5)(rng) == 0)
                line.push_back(static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng)));
            else
                line.push_back(kPieces[std::uniform_int_distribution<size_t>(0, sizeof kPieces - 2)(rng)]);
        }
        std::string buf = line;
        const int16_t result = rcmdDispatch(view, -1, &buf[0], "C:\\forms");
        EXPECT_TRUE(result == 1 || result == 11) << round << ": " << result;
        const std::string sent = log.take();
        // 11 and a logged request must go together; neither may occur without the other.
        EXPECT_EQ(result == 11, !sent.empty()) << round << ": " << sent;
        // A page name in a request holds at most 31 characters.
        const size_t close = sent.rfind("]\"");
        const size_t open = close == std::string::npos ? close : sent.rfind(" [", close);
        if (open != std::string::npos) {
            // The 2 takes off the blank and the opening bracket: in " [Two]" the brackets close at
            // 5 and open at 0, which leaves 3.
            EXPECT_LE(close - open - 2, 31u) << round << ": " << sent;
        }
        fisClearLastError(view);
        boxes.clear();
    }
    // The last form opened left its name with the window. It is dropped before the blocks are
    // compared.
    rcmdSetTargetFile(view, nullptr);
    EXPECT_EQ(before, gmLiveBlocks());
}

namespace {
int g_asked = 0;
int g_answer = 1;
// Counts the questions and gives the answer the test has set. The host takes a plain function, so
// both values are kept outside it.
int fakeQuerySave(HWND)
{
    ++g_asked;
    return g_answer;
}
}  // namespace

TEST_F(RcmdOpen, GofileOnAChangedFormAsksUnlessRR)
{
    // Starts from the host in use and replaces a single callback, so the other ones keep working.
    RcmdHost h = rcmdHost();
    h.querySave = fakeQuerySave;
    rcmdSetHost(&h);
    // Answer 0 stops the command with 10 and sends nothing. With -RR the question is not asked, so
    // the form opens although the answer would have been 0.
    const struct {
        const char* line;
        int answer;
        int result;
        int asked;
        const char* log;
    } cases[] = {
        {"gofile next.qz", 0, 10, 1, ""},
        {"gofile next.qz", 1, 11, 1, "post page 9310 \"C:\\forms\\next.qz #0\"; post page 9731 0"},
        {"gofile -RR next.qz", 0, 11, 0, "post page 9310 \"C:\\forms\\next.qz #0\"; post page 9731 0"},
    };
    for (const auto& c : cases) {
        // Set again for each row, because opening a form clears the mark.
        wsSetModified(view);
        g_asked = 0;
        g_answer = c.answer;
        std::string line = c.line;
        EXPECT_EQ(c.result, rcmdDispatch(view, -1, &line[0], "C:\\forms")) << c.line;
        EXPECT_EQ(c.asked, g_asked) << c.line;
        EXPECT_EQ(c.log, log.take()) << c.line;
        EXPECT_EQ(c.result == 11, !wsIsModified(view)) << c.line;
    }
    // Takes the fake out of the host, so that tests running later do not reach it.
    h.querySave = nullptr;
    rcmdSetHost(&h);
}
