// Damaged lexicon and list-file bytes: a lexicon with bytes flipped,
// replaced and cut short at places drawn from a fixed pseudo-random sequence
// is either refused or read into words that each fit the word limit and
// hold no NUL or line end, and no byte past the end is read; the list
// file's first name is taken from its first 32 bytes at most.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "editor/lexapi.h"
#include "editor/lexwords.h"
#include "editor/spdict.h"
#include "tests/support/damage.h"

namespace {

Bytes sampleLexicon()
{
    const std::string text = "QZLEX 1\nreceive\r\nthe\nParis\nMcDonald\n" + std::string(70, 'q') + "\ncaf\xe9\nlast";
    return Bytes(text.begin(), text.end());
}

TEST(LexFuzz, DamagedLexiconBytesAreRefusedOrReadWithinLimits)
{
    Rng rng(0x5eed92u);
    const Bytes good = sampleLexicon();
    GuardedBytes guard;
    int refused = 0, read = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes b = good;
        const int damages = 1 + static_cast<int>(rng.below(4));
        for (int d = 0; d < damages && !b.empty(); ++d) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            const uint32_t kind = rng.below(5);
            if (!damagePlain(b, at, static_cast<int32_t>(rng.next()), kind, rng)) b.resize(at);
        }
        LexWordSet set;
        const unsigned char* p = guard.place(b);
        if (!lexParse(p, b.size(), set)) {
            ++refused;
            EXPECT_EQ(0u, set.size());
            continue;
        }
        ++read;
        for (const std::string& w : set.entries()) {
            EXPECT_GE(w.size(), 1u);
            EXPECT_LE(w.size(), static_cast<size_t>(kLexWordMax));
            EXPECT_EQ(std::string::npos, w.find_first_of(std::string("\n\0", 2)));
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

TEST(LexFuzz, ListFileFirstNameWithinItsBytes)
{
    struct Case { std::string bytes; std::string name; bool allowed; } cases[] = {
        {std::string("~custom\n\0", 9), "~custom", true},
        {"mine\r\nother\n", "mine", true},
        {"", "", true},
        {"\nsecond\n", "", true},
        {std::string(40, 'a') + "\n", std::string(32, 'a'), true},
        {"..\\..\\evil\n", "..\\..\\evil", false},
        {"c:evil\n", "c:evil", false},
        {"sub/evil\n", "sub/evil", false},
        {"a..b\n", "a..b", false},
    };
    GuardedBytes guard;
    for (const Case& c : cases) {
        const unsigned char* p = guard.place(c.bytes.data(), c.bytes.size());
        const std::string got = spListFirstName(p, c.bytes.size());
        EXPECT_EQ(c.name, got);
        EXPECT_EQ(c.allowed, spDictNameAllowed(got)) << got;
    }
    Rng rng(92u);
    for (int round = 0; round < 500; ++round) {
        Bytes b(rng.below(64));
        for (uint8_t& x : b) x = static_cast<uint8_t>(rng.next());
        const std::string got = spListFirstName(guard.place(b), b.size());
        EXPECT_LE(got.size(), 32u);
        EXPECT_EQ(std::string::npos, got.find_first_of(std::string("\n\r\0", 3)));
    }
}

}  // namespace
