// Damaged lexicon and list-file bytes: a lexicon with bytes flipped,
// replaced and cut short at places drawn from a fixed pseudo-random sequence
// is either refused or read into words that each fit the word limit and
// hold no NUL or line end, and no byte past the end is read; the list
// file's first name is taken from its first 32 bytes at most. Personal
// dictionaries written elsewhere, their last line with or without its line
// end, keep every word when a word is added.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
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

std::string dictPath()
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + "lexfuzz_append.TLX";
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Adds the word through a session to the dictionary holding the bytes; the
// file's bytes afterwards, and its words as the reader reads them (none
// when it refuses the file).
std::string addedTo(const std::string& bytes, const char* word, LexWordSet* words)
{
    const std::string path = dictPath();
    writeBytes(path, bytes);
    const int16_t s = lexOpenSession();
    EXPECT_GT(s, 0);
    const int16_t lex = lexOpenLex(s, path.c_str(), kLexPersonal);
    EXPECT_GE(lex, 0) << bytes;
    EXPECT_EQ(0, lexAddToLex(s, lex, word, "")) << bytes;
    lexCloseSession(s);
    const std::string after = readBytes(path);
    EXPECT_EQ(0, lexReadFile(path.c_str(), *words)) << after;
    DeleteFileA(path.c_str());
    return after;
}

TEST(LexFuzz, AddedWordsStartOnALineOfTheirOwn)
{
    struct Case { std::string before, after; } cases[] = {
        {"QZLEX 1", "QZLEX 1\nQuillvane\n"},
        {"QZLEX 1\n", "QZLEX 1\nQuillvane\n"},
        {"QZLEX 1\nred", "QZLEX 1\nred\nQuillvane\n"},
        {"QZLEX 1\r\nred\r\n", "QZLEX 1\r\nred\r\nQuillvane\n"},
        {"QZLEX 1\r\nred\r", "QZLEX 1\r\nred\r\nQuillvane\n"},
    };
    for (const Case& c : cases) {
        LexWordSet words;
        EXPECT_EQ(c.after, addedTo(c.before, "Quillvane", &words));
        EXPECT_TRUE(words.knows("Quillvane")) << c.before;
        if (c.before.find("red") != std::string::npos) EXPECT_TRUE(words.knows("red")) << c.before;
    }
    // Dictionaries of a fixed pseudo-random sequence: words with either line
    // end, the last one's line end cut off or not; every word is kept.
    Rng rng(0xd1c7u);
    for (int round = 0; round < 60; ++round) {
        std::string bytes = rng.below(2) ? "QZLEX 1\r\n" : "QZLEX 1\n";
        std::vector<std::string> kept;
        const uint32_t n = rng.below(5);
        for (uint32_t i = 0; i < n; ++i) {
            std::string w;
            for (uint32_t k = 1 + rng.below(8); k > 0; --k) w += static_cast<char>('a' + rng.below(26));
            kept.push_back(w);
            bytes += w + (rng.below(2) ? "\r\n" : "\n");
        }
        const uint32_t cut = rng.below(3);   // 0 none, 1 the NL, 2 the whole line end
        if (cut >= 1 && bytes.back() == '\n') bytes.pop_back();
        if (cut == 2 && bytes.back() == '\r') bytes.pop_back();
        LexWordSet words;
        addedTo(bytes, "zzadded", &words);
        EXPECT_TRUE(words.knows("zzadded")) << "round " << round;
        for (const std::string& w : kept) EXPECT_TRUE(words.knows(w.c_str())) << "round " << round << ": " << w;
    }
}

}  // namespace
