// Seeded random texts of any length through the lookup, the line split and
// the argument readers: every call answers, nothing is written past a
// buffer and no block is left behind.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdlookup.h"
#include "tests/fillin/ibtest_util.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Picks an upper limit first and then a length below it, so texts of a few characters turn up as
// often as very long ones. The result can exceed the limit by the word put in front.
std::string randomText(std::mt19937& rng)
{
    static const char kPieces[] = " ,\t->()-+.0123456789aAzZeEiIfF";
    std::uniform_int_distribution<int> lengthOf(0, 3);
    const int lengths[] = {4, 20, 200, 3000};
    const int length = std::uniform_int_distribution<int>(0, lengths[lengthOf(rng)])(rng);
    std::string s;
    s.reserve(static_cast<size_t>(length));
    std::uniform_int_distribution<int> pick(0, 3);
    for (int i = 0; i < length; ++i) {
        const int how = pick(rng);
        // About one character in four is an arbitrary byte. Zero is left out, because the readers
        // take c_str() and would stop early at it.
        if (how == 0) s.push_back(static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng)));
        else s.push_back(kPieces[std::uniform_int_distribution<size_t>(0, sizeof kPieces - 2)(rng)]);
    }
    static const char* const kWords[] = {"put ", "-EIFF ", "> ", "mtx_merge ", "http:", "gopage ", "exec "};
    // One text in four begins with a known word or prefix, so the code behind a successful lookup
    // is reached too. The 6 is the last index of kWords and has to follow its length.
    if (pick(rng) == 0) s.insert(0, kWords[std::uniform_int_distribution<int>(0, 6)(rng)]);
    return s;
}

struct RcmdFuzz : PageBoxesTest {};
}  // namespace

TEST_F(RcmdFuzz, RandomTextsAnswerAndLeaveNothing)
{
    installPages({{boxes({{3, "A", nullptr}, {4, "N", shortValue(2)}}), 2}, {boxes({{3, "C", nullptr}}), 1}});
    // Counted after the pages are installed, so that their blocks are in both counts.
    const int32_t before = gmLiveBlocks();
    // A fixed seed repeats the same texts, so the round number in a failure leads back to its
    // input.
    std::mt19937 rng(7531);
    for (int round = 0; round < 600; ++round) {
        const std::string text = randomText(rng);
        // The parser gets a writable copy. With the added zero, buf.size() includes the
        // terminator, and an empty argument may point right at it.
        std::string buf = text;
        buf.push_back('\0');
        int16_t id = -1, cls = -1;
        char* arg = rcmdParseLink(&buf[0], &id, &cls);
        if (arg) {
            ASSERT_TRUE(arg >= &buf[0] && arg < &buf[0] + buf.size()) << round;
        }
        if (id == 0) {
            EXPECT_EQ(cls, 0) << round;
        }

        // Filled again, since the first parser may have written into it.
        buf = text;
        buf.push_back('\0');
        bool redirect = false, stop = false, show = false;
        char* cmd = rcmdParseLine(&buf[0], &redirect, &stop, &show);
        ASSERT_NE(cmd, nullptr);
        ASSERT_LE(strlen(cmd), text.size()) << round;

        // Eight spare bytes follow the size the reader may use. They are filled with 'z', and the
        // last one has to survive the call.
        char option[kRcmdOptionSize + 8];
        memset(option, 'z', sizeof option);
        rcmdOptionWord(text.c_str(), option);
        EXPECT_LT(strlen(option), static_cast<size_t>(kRcmdOptionSize)) << round;
        EXPECT_EQ(option[kRcmdOptionSize + 7], 'z') << round;

        int16_t column = 0, row = 0;
        rcmdParseCell(text.c_str(), &column, &row);
        char name[kRcmdNameSize + 8];
        memset(name, 'z', sizeof name);
        rcmdSplitFieldCell(text.c_str(), name, &column, &row);
        EXPECT_LT(strlen(name), static_cast<size_t>(kRcmdNameSize)) << round;
        EXPECT_EQ(name[kRcmdNameSize + 7], 'z') << round;

        double numbers[3];
        rcmdNumbers(text.c_str(), numbers, 3);
        int32_t ints[4];
        int error = 0;
        const int n = rcmdIntegers(text.c_str(), 4, ints, &error);
        EXPECT_TRUE(n >= 0 && n <= 4) << round;
        int32_t count = 0;
        // The lists come back as blocks the caller owns; one left unfreed would show in the count
        // at the end.
        gmFree(rcmdIntegerList(text.c_str(), &count, &error));
        gmFree(rcmdWordList(text.c_str(), '\n', &count, &error));

        rcmdSetBufferText(view, text.c_str());
        double v = 0;
        rcmdNumberArg(view, round % 2 ? "" : text.c_str(), &v);
        char out[16];
        EXPECT_LT(rcmdGetBufferText(view, out, sizeof out), 16) << round;
        gmFree(rcmdBufferTextCopy(view));

        int16_t page = 0;
        InputBoxRec box;
        rcmdGetFieldRef(view, text.c_str(), &page, &box);
        // Pages 0 and 1 exist, so the bounds leave one step on either side.
        EXPECT_TRUE(page >= -1 && page <= 2) << round;
    }
    // The buffer's last text is a live block as well and has to go before the counts are compared.
    rcmdSetBufferText(view, nullptr);
    EXPECT_EQ(gmLiveBlocks(), before);
}
