// The spelling engine of our own over tiny lists: the known-word rules, the
// ranked suggestions and their limits, personal dictionaries written
// through, the session's replacement and ignore lists, the lexicon file's
// rules and the main lexicon read once per file.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "editor/lexapi.h"
#include "editor/lexsuggest.h"
#include "editor/lexwords.h"

namespace {

// The path ends in a backslash, so callers append bare file names. Creating a folder that already
// exists fails harmlessly, and that result is ignored.
std::string tempDir()
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    std::string d = std::string(dir) + "lexengine_test\\";
    CreateDirectoryA(d.c_str(), nullptr);
    return d;
}

// Binary mode keeps line ends as given, so tests can compare files byte for byte and count sizes
// exactly.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The buffer holds NUL-ended words one after another, closed by an empty one: tea, NUL, ten, NUL,
// NUL gives two words. A NUL at the very start gives an empty list.
std::vector<std::string> unpack(const char* buf)
{
    std::vector<std::string> out;
    while (*buf) {
        out.push_back(buf);
        buf += strlen(buf) + 1;
    }
    return out;
}

const char kTiny[] =
    "QZLEX 1\n"
    "receive\nrelieve\nthe\ntea\nten\nletter\nlet\nher\nI\nParis\nMcDonald\ndog\ndogs\ncaf\xe9" "\n";

class LexEngine : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the folder has to come before the
    // two paths built from it.
    std::string dir = tempDir();
    std::string main = dir + "tiny.qzl";
    std::string personal = dir + "~custom.TLX";
    int16_t s = -1, m = -1;

    void SetUp() override
    {
        writeFile(main, kTiny);
        // A dictionary left by an earlier run would make words known that the tests expect to be
        // misspelled.
        DeleteFileA(personal.c_str());
        s = lexOpenSession();
        ASSERT_GT(s, 0);
        m = lexOpenLex(s, main.c_str(), kLexMain);
        ASSERT_GE(m, 0);
    }
    void TearDown() override
    {
        // Closes whichever session is current, so tests that end the session and open another must
        // store the new one in s.
        if (s > 0) lexCloseSession(s);
        DeleteFileA(personal.c_str());
    }
    int16_t check(const char* word)
    {
        char repl[64];
        return lexCheckWord(s, kLexCheckOptions, word, repl, sizeof repl);
    }
    std::vector<std::string> suggest(const char* word, int size = 1025)
    {
        // Filled with x and not zeros, so unpack finds an end only if the engine wrote the closing
        // NUL itself.
        std::vector<char> buf(size, 'x');
        int16_t scores[16];
        EXPECT_GE(lexSuggest(s, word, -1, buf.data(), static_cast<int16_t>(size), scores, 16), 0);
        return unpack(buf.data());
    }
};

TEST_F(LexEngine, KnownWordRules)
{
    // A lower-case entry also matches with a first capital or in all capitals. An entry with
    // capitals of its own matches as written or in all capitals, so paris and mcdonald fail.
    // Tokens without letters, such as 3.14, pass. The bytes E9 and C9 are the small and capital
    // forms of one accented letter in Windows-1252.
    struct Case { const char* word; int16_t result; } cases[] = {
        {"receive", kLexKnown},   {"Receive", kLexKnown},     {"RECEIVE", kLexKnown},
        {"reCeive", kLexMisspelled}, {"recieve", kLexMisspelled}, {"paris", kLexMisspelled},
        {"Paris", kLexKnown},     {"PARIS", kLexKnown},       {"McDonald", kLexKnown},
        {"Mcdonald", kLexMisspelled}, {"MCDONALD", kLexKnown}, {"mcdonald", kLexMisspelled},
        {"1999", kLexKnown},      {"3.14", kLexKnown},        {"--", kLexKnown},
        {"caf\xe9", kLexKnown},   {"CAF\xc9", kLexKnown},     {"dogs'", kLexMisspelled},
        {"I", kLexKnown},         {"i", kLexMisspelled},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, check(c.word)) << c.word;
}

TEST_F(LexEngine, SuggestionsRankedByDistanceLetterLengthAlphabet)
{
    EXPECT_EQ((std::vector<std::string>{"receive", "relieve"}), suggest("recieve"));
    // All at one edit: same first letter first, then length, then alphabet.
    EXPECT_EQ((std::vector<std::string>{"tea", "ten", "the", "her", "let"}), suggest("teh"));
    EXPECT_EQ((std::vector<std::string>{"Tea", "Ten", "The", "Her", "Let"}), suggest("Teh"));
    EXPECT_EQ((std::vector<std::string>{"RECEIVE", "RELIEVE"}), suggest("RECIEVE"));
    // A split pair counts as one edit.
    EXPECT_EQ((std::vector<std::string>{"letter her"}), suggest("letterher"));
    EXPECT_EQ((std::vector<std::string>{}), suggest("zzzzzz"));
}

TEST_F(LexEngine, SuggestionsStopAtSixteenAndTheBuffer)
{
    std::string many = "QZLEX 1\n";
    for (char c = 'a'; c <= 'z'; ++c) many += std::string("ab") + c + "\n";
    writeFile(dir + "many.qzl", many);
    // The tiny list is closed first, so its words cannot mix into the suggestions.
    lexCloseLex(s, m);
    m = lexOpenLex(s, (dir + "many.qzl").c_str(), kLexMain);
    ASSERT_GE(m, 0);
    std::vector<std::string> got = suggest("abq");
    ASSERT_EQ(16u, got.size());
    EXPECT_EQ("aba", got[0]);
    // From a to p is sixteen letters, so the list is full before it gets to abq itself, the
    // seventeenth word.
    EXPECT_EQ("abp", got[15]);
    // 4 bytes a word and the ending NUL: 13 bytes hold three words.
    std::vector<char> buf(20, 'x');
    int16_t scores[16];
    EXPECT_EQ(3, lexSuggest(s, "abq", -1, buf.data(), 13, scores, 16));
    EXPECT_EQ(0, memcmp(buf.data(), "aba\0abb\0abc\0\0xxxxxxx", 20));
}

TEST_F(LexEngine, PersonalDictionaryCreatedEmptyAndWrittenThrough)
{
    // Opening does not create a missing dictionary; that takes the separate call below, which
    // writes just the header line.
    EXPECT_EQ(kLexErrFile, lexOpenLex(s, personal.c_str(), kLexPersonal));
    const int16_t p = lexCreateLex(s, personal.c_str(), 1, kLexLanguage);
    ASSERT_GE(p, 0);
    EXPECT_EQ("QZLEX 1\n", readFile(personal));
    EXPECT_EQ(kLexMisspelled, check("Quillvane"));
    EXPECT_EQ(0, lexAddToLex(s, p, "Quillvane", ""));
    // Read while the session is still open, so the word must have reached the file with the add
    // itself and not on closing.
    EXPECT_EQ("QZLEX 1\nQuillvane\n", readFile(personal));
    EXPECT_EQ(kLexKnown, check("Quillvane"));
    // The main lexicon takes no new words.
    EXPECT_EQ(kLexErrLexicon, lexAddToLex(s, m, "zorp", ""));
    lexCloseSession(s);
    s = lexOpenSession();
    ASSERT_GE(lexOpenLex(s, main.c_str(), kLexMain), 0);
    ASSERT_GE(lexOpenLex(s, personal.c_str(), kLexPersonal), 0);
    EXPECT_EQ(kLexKnown, check("QUILLVANE"));
    EXPECT_EQ(kLexMisspelled, check("quillvane"));
}

TEST_F(LexEngine, ReplacementAndIgnoreListsLastOneSession)
{
    const int16_t r = lexCreateLex(s, "", kLexReplacement, kLexLanguage);
    const int16_t g = lexCreateLex(s, "", kLexIgnore, kLexLanguage);
    ASSERT_GE(r, 0);
    ASSERT_GE(g, 0);
    EXPECT_EQ(0, lexAddToLex(s, r, "teh", "the"));
    EXPECT_EQ(0, lexAddToLex(s, g, "zorp", ""));
    char repl[64] = "?";
    // The list holds teh in small letters, yet Teh matches it, and the replacement takes over the
    // capital of the word checked.
    EXPECT_EQ(kLexAutoChange, lexCheckWord(s, kLexCheckOptions, "Teh", repl, sizeof repl));
    EXPECT_STREQ("The", repl);
    EXPECT_EQ(kLexAutoChange, lexCheckWord(s, kLexCheckOptions, "teh", repl, sizeof repl));
    EXPECT_STREQ("the", repl);
    EXPECT_EQ(kLexKnown, check("zorp"));
    lexCloseSession(s);
    // Only the main list is opened again, so both words being misspelled shows that the lists went
    // with their session.
    s = lexOpenSession();
    ASSERT_GE(lexOpenLex(s, main.c_str(), kLexMain), 0);
    EXPECT_EQ(kLexMisspelled, check("teh"));
    EXPECT_EQ(kLexMisspelled, check("zorp"));
}

TEST_F(LexEngine, FileRulesAndFailures)
{
    // The sizes are given explicitly because one case has a NUL inside a line, where strlen would
    // stop; that line is dropped and blue remains. A bare header without a line end is a valid
    // empty lexicon, while any change to the header, even in case, refuses the file.
    struct Case { const char* bytes; size_t size; bool ok; size_t words; } cases[] = {
        {"QZLEX 1", 7, true, 0},
        {"QZLEX 1\r\nred\r\nblue", 18, true, 2},
        {"QZLEX 1\n\n\nred\n", 14, true, 1},
        {"QZLEX 2\nred\n", 12, false, 0},
        {"QZLEX 1x\nred\n", 13, false, 0},
        {"qzlex 1\nred\n", 12, false, 0},
        {"QZLE", 4, false, 0},
        {"QZLEX 1\nre\0d\nblue\n", 18, true, 1},
    };
    for (const Case& c : cases) {
        LexWordSet set;
        EXPECT_EQ(c.ok, lexParse(reinterpret_cast<const uint8_t*>(c.bytes), c.size, set)) << c.bytes;
        EXPECT_EQ(c.words, set.size()) << c.bytes;
    }
    // Lines over 63 bytes are skipped; 63 is kept.
    LexWordSet set;
    const std::string text = "QZLEX 1\n" + std::string(64, 'a') + "\n" + std::string(63, 'b') + "\n";
    ASSERT_TRUE(lexParse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), set));
    ASSERT_EQ(1u, set.size());
    EXPECT_EQ(std::string(63, 'b'), set.entries()[0]);
    writeFile(dir + "foreign.qzl", "PK\3\4 not ours");
    EXPECT_EQ(kLexErrFormat, lexOpenLex(s, (dir + "foreign.qzl").c_str(), kLexMain));
    EXPECT_EQ(kLexErrFile, lexOpenLex(s, (dir + "absent.qzl").c_str(), kLexMain));
    EXPECT_EQ(kLexErrFile, lexOpenLex(s, dir.c_str(), kLexMain));
    EXPECT_EQ(kLexErrSession, lexOpenLex(99, main.c_str(), kLexMain));
    EXPECT_EQ(kLexErrLexicon, lexCloseLex(s, 12));
    // Creating a dictionary does not create the folder it should lie in.
    EXPECT_EQ(kLexErrFile, lexCreateLex(s, (dir + "nofolder\\x.TLX").c_str(), 1, kLexLanguage));
}

TEST_F(LexEngine, MainLexiconReadAgainOnlyWhenTheFileChanges)
{
    // A file of its own: the other tests keep the tiny list unchanged.
    const std::string cached = dir + "cached.qzl";
    writeFile(cached, kTiny);
    lexCloseLex(s, m);
    m = lexOpenLex(s, cached.c_str(), kLexMain);
    ASSERT_GE(m, 0);
    // Same file time and size: the words held are used, not the file.
    HANDLE f = CreateFileA(cached.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    FILETIME written;
    // The write time is kept, because rewriting the file below changes it and it has to be put
    // back.
    GetFileTime(f, nullptr, nullptr, &written);
    CloseHandle(f);
    std::string same = kTiny;
    // Seven letters replace seven, so the file size stays the same and only the content differs.
    same.replace(same.find("receive"), 7, "zorpxyz");
    writeFile(cached, same);
    f = CreateFileA(cached.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(f, nullptr, nullptr, &written);
    CloseHandle(f);
    const int16_t again = lexOpenLex(s, cached.c_str(), kLexMain);
    ASSERT_GE(again, 0);
    // The word is in the file but not among the words held, which shows that the file was not read
    // again.
    EXPECT_EQ(kLexMisspelled, check("zorpxyz"));
    lexCloseLex(s, again);
    // A new file time: read again.
    FILETIME later = written;
    // One step of the high part is 2^32 units of 100 ns, about seven minutes, so the two times
    // differ clearly.
    later.dwHighDateTime += 1;
    f = CreateFileA(cached.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(f, nullptr, nullptr, &later);
    CloseHandle(f);
    lexCloseLex(s, m);
    m = lexOpenLex(s, cached.c_str(), kLexMain);
    ASSERT_GE(m, 0);
    EXPECT_EQ(kLexKnown, check("zorpxyz"));
}

TEST(LexDistance, EditsAndSwaps)
{
    // The last argument is a limit: anything farther away is reported as one more than it. From
    // abcdef to a takes five deletions, but the result is 3. A swap of neighbouring letters counts
    // as one edit.
    struct Case { const char* a; const char* b; int d; } cases[] = {
        {"recieve", "receive", 1}, {"teh", "the", 1}, {"abc", "abc", 0}, {"abc", "abcd", 1},
        {"abc", "xbcd", 2},        {"abc", "xyz", 3}, {"ab", "", 2},      {"abcdef", "a", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(c.d, lexDistance(c.a, c.b, 2)) << c.a << " " << c.b;
}

TEST(LexCase, FoldAndCapitals)
{
    // The Windows-1252 pairs do not share one offset: C9 to E9 is 32, 8A to 9A is 16 and 9F to FF
    // is 96, so adding a constant would not fold them.
    EXPECT_EQ("\xe9t\xe9 \x9a\xff", lexFold("\xc9T\xc9 \x8a\x9f"));
    EXPECT_EQ("Receive", lexCopyCapitals("Recieve", "receive"));
    EXPECT_EQ("RECEIVE", lexCopyCapitals("RECIEVE", "receive"));
    // A capital in the middle is no pattern to copy, so the suggestion stays as listed; likewise
    // Paris keeps its own capital when the typed word has none.
    EXPECT_EQ("receive", lexCopyCapitals("recIeve", "receive"));
    EXPECT_EQ("A", lexCopyCapitals("A", "a"));
    EXPECT_EQ("Paris", lexCopyCapitals("paris", "Paris"));
}

}  // namespace
