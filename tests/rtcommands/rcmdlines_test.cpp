// The executor's line loop pieces: lines of a script, the step each result
// code makes, and the redirected lines handed to a newly opened window.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "rtcommands/rcmdlines.h"

namespace {
// pos carries the reading place from call to call, and the loop ends at the first call that finds
// no further line.
std::vector<std::string> linesOf(const std::string& text, bool withoutWindow)
{
    std::vector<std::string> out;
    size_t pos = 0;
    std::string line;
    while (rcmdNextLine(text, &pos, withoutWindow, &line)) out.push_back(line);
    return out;
}
}  // namespace

TEST(RcmdLines, ScriptLines)
{
    EXPECT_TRUE(linesOf("", false).empty());
    EXPECT_TRUE(linesOf("\r\n\r\n  \r\n\n\r", false).empty());
    const std::vector<std::string> expected = {"put A 5", "> nextpage", "get B"};
    // Blank lines and outer blanks are dropped, but the ">" mark stays for the caller to act on.
    // Without a window a bare carriage return parts the lines, with the same result.
    EXPECT_EQ(linesOf("  put A 5 \r\n> nextpage\r\n\r\n\n  get B\n", false), expected);
    EXPECT_EQ(linesOf("put A 5\r> nextpage\r\r\rget B", true), expected);
    // A last line without its carriage return counts.
    const std::vector<std::string> one = {"x"};
    EXPECT_EQ(linesOf("x", false), one);
}

TEST(RcmdLines, StepPerCode)
{
    struct Case {
        int code;
        RcmdStep script;
        RcmdStep text;
    };
    // Codes 2, 5 and 10 end a script but not a text, 12 and 13 end both, and 11 hands over in
    // both. An unknown code such as -3 goes on, and so does the failure 0 as long as stopping on
    // failures is off.
    const Case cases[] = {
        {0, kRcmdGoOn, kRcmdGoOn},    {1, kRcmdGoOn, kRcmdGoOn},      {2, kRcmdStop, kRcmdGoOn},
        {3, kRcmdGoOn, kRcmdGoOn},    {4, kRcmdGoOn, kRcmdGoOn},      {5, kRcmdStop, kRcmdGoOn},
        {6, kRcmdGoOn, kRcmdGoOn},    {7, kRcmdGoOn, kRcmdGoOn},      {8, kRcmdGoOn, kRcmdGoOn},
        {9, kRcmdGoOn, kRcmdGoOn},    {10, kRcmdStop, kRcmdGoOn},     {11, kRcmdHandOver, kRcmdHandOver},
        {12, kRcmdStop, kRcmdStop},   {13, kRcmdStop, kRcmdStop},     {14, kRcmdGoOn, kRcmdGoOn},
        {-3, kRcmdGoOn, kRcmdGoOn},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rcmdStepFor(static_cast<int16_t>(c.code), true, false), c.script) << c.code;
        EXPECT_EQ(rcmdStepFor(static_cast<int16_t>(c.code), false, false), c.text) << c.code;
    }
    // The last argument turns on stopping at failures. It changes the step for these three codes
    // in scripts and texts alike, while the success 1 below still goes on.
    for (int code : {0, 7, 8}) {
        EXPECT_TRUE(rcmdIsFailure(static_cast<int16_t>(code)));
        EXPECT_EQ(rcmdStepFor(static_cast<int16_t>(code), true, true), kRcmdStop) << code;
        EXPECT_EQ(rcmdStepFor(static_cast<int16_t>(code), false, true), kRcmdStop) << code;
    }
    EXPECT_FALSE(rcmdIsFailure(1));
    EXPECT_EQ(rcmdStepFor(1, true, true), kRcmdGoOn);
}

TEST(RcmdLines, ScriptHandOverTakesEveryRedirectedLine)
{
    // Only what follows the ">" is taken, trimmed, even when text stands before it: "  x > get B "
    // gives "get B". The plain line is skipped without ending the search, and the bare ">" adds
    // nothing.
    const std::string rest = "> put A 1\r\nplain line\r\n  x > get B \r\n>\r\n>  nextpage\n";
    EXPECT_EQ(rcmdCollectScriptHandOver(rest, 0), "put A 1\r\nget B\r\nnextpage");
    EXPECT_EQ(rcmdCollectScriptHandOver("plain\r\nonly", 0), "");
    EXPECT_EQ(rcmdCollectScriptHandOver(rest, rest.size()), "");
}

TEST(RcmdLines, TextHandOverStopsAtThePlainLine)
{
    const std::string text = "open x.qz\r\n > put A 1\r\n\r\n>get B\r\nnextpage\r\n> put C 2";
    // Starts behind the line that opened the window, as that one has already run.
    size_t pos = text.find('\n') + 1;
    // A blank line does not end the run of redirected lines, but "nextpage" does. pos is left in
    // front of it, so the next read returns it, and the later "> put C 2" is not handed over.
    EXPECT_EQ(rcmdCollectTextHandOver(text, &pos), "put A 1\r\nget B");
    std::string line;
    ASSERT_TRUE(rcmdNextLine(text, &pos, true, &line));
    EXPECT_EQ(line, "nextpage");
    ASSERT_TRUE(rcmdNextLine(text, &pos, true, &line));
    EXPECT_EQ(line, "> put C 2");
    EXPECT_FALSE(rcmdNextLine(text, &pos, true, &line));
}

TEST(RcmdLines, RandomTextsEndAndStayInside)
{
    std::mt19937 rng(2468);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int n = std::uniform_int_distribution<int>(0, 400)(rng);
        // The literal has eight characters, so the index ends at 7 and leaves out the terminator.
        // The blank is in it twice and comes up twice as often.
        for (int i = 0; i < n; ++i) text.push_back("\r\n >ab -"[std::uniform_int_distribution<int>(0, 7)(rng)]);
        size_t pos = 0;
        std::string line;
        int lines = 0;
        while (rcmdNextLine(text, &pos, round % 2 == 0, &line)) {
            ASSERT_LE(pos, text.size());
            ASSERT_FALSE(line.empty());
            // Each line has at least one character, so there can be no more lines than characters.
            // A position that stopped moving would fail here instead of looping forever.
            ASSERT_LE(++lines, n);
        }
        size_t at = 0;
        rcmdCollectTextHandOver(text, &at);
        ASSERT_LE(at, text.size());
        // Joining the commands adds a two-character line break between them, so the bound leaves
        // room for growth.
        EXPECT_LE(rcmdCollectScriptHandOver(text, 0).size(), text.size() * 2);
    }
}
