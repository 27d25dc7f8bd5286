// Word matching in rich text, the delimiter set around a search and the
// text search of one record image.
#include <gtest/gtest.h>
#include <string>
#include "rtdatabase/hitword.h"
#include "tests/rtdatabase/srhtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace srhtest;

namespace {
// The four matchers share this shape, so one table can drive them all. The two pointers receive
// the byte offsets of the word found, the end being one past its last byte.
typedef int (*MatchFn)(const char*, const char*, int32_t*, int32_t*);

// An attribute code (kind 1, bold on, no payload) and an object code.
const std::string kBold = std::string("\x1b\x03\x01\x03\x1c", 5);
// Five bytes long like kBold and likewise without a zero byte, so c_str() hands over the whole
// text. The offsets in the table count these bytes.
const std::string kObj = std::string("\x1d\x03\x02\x03\x1e", 5);

struct WordCase {
    const char* label;
    MatchFn fn;
    std::string text;
    const char* word;
    int found;
    int32_t start, end;
};

// Offsets refer to the raw text, codes included: "ab", a five-byte code and "cd" match as "abcd"
// from 0 to 2 + 5 + 2 = 9. A prefix match reports the whole word it lies in, so "the" in "other
// there" ends at 11, not at 9.
TEST(WordMatch, WholeWordsPrefixesAndCodes)
{
    const WordCase cases[] = {
        {"whole word misses a longer word", txMatchWord, "there the end", "the", 1, 6, 9},
        {"whole word, no match", txMatchWord, "there other", "the", 0, 0, 0},
        {"prefix finds the longer word", txMatchPrefix, "other there", "the", 1, 6, 11},
        {"case counts", txMatchWord, "The end", "the", 0, 0, 0},
        {"case folded", txMatchWordI, "The end", "the", 1, 0, 3},
        {"prefix case folded", txMatchPrefixI, "THEREFORE", "the", 1, 0, 9},
        {"punctuation ends words", txMatchWord, "Mr. Smith, Jr.", "Smith", 1, 4, 9},
        {"prefix not a whole word", txMatchWord, "Smithson", "Smith", 0, 0, 0},
        {"attribute code inside a word joins it", txMatchWord, "ab" + kBold + "cd x", "abcd", 1, 0, 9},
        {"attribute code before a word", txMatchWord, "x " + kBold + "word", "word", 1, 7, 11},
        {"object code splits words", txMatchWord, "ab" + kObj + "cd", "cd", 1, 7, 9},
        {"object code splits words 2", txMatchWord, "ab" + kObj + "cd", "abcd", 0, 0, 0},
        {"tab and CR are delimiters", txMatchWord, "a\tb\rc", "c", 1, 4, 5},
        {"empty word never matches", txMatchWord, "a b", "", 0, 0, 0},
        {"slash splits", txMatchWord, "a/b", "b", 1, 2, 3},
    };
    for (const WordCase& c : cases) {
        int32_t start = -1, end = -1;
        const int found = c.fn(c.text.c_str(), c.word, &start, &end);
        EXPECT_EQ(c.found, found) << c.label;
        // The offsets are compared only after a match that was expected; without one, the table's
        // zeros mean nothing.
        if (found && c.found) {
            EXPECT_EQ(c.start, start) << c.label;
            EXPECT_EQ(c.end, end) << c.label;
        }
    }
}

// The "aaab" rows guard the restart after a partial match. From offset 0, "aab" matches two
// letters and fails on the third, so the next try must begin at offset 1; going on from the failed
// letter would miss the hit.
TEST(WordMatch, AnywhereStepsOverAttributeCodesOnly)
{
    struct {
        std::string text;
        const char* search;
        bool matchCase;
        bool hit;
    } cases[] = {
        {"ab" + kBold + "cd", "bc", true, true},
        {"ab" + kBold + "cd", "BC", false, true},
        {"ab" + kObj + "cd", "bc", true, false},
        {"xx" + kBold + "aab", "aab", true, true},
        {"aaab", "aab", true, true},
        {"aaab", "AAB", true, false},
        {"aaab", "AAB", false, true},
        {"aa", "aab", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hit, hitTextMatches(c.text.c_str(), c.search, c.matchCase, kHitAnywhere)) << c.search;
}

// Both sides count up to 256 characters. The 300-letter word therefore equals a search of 256 or
// of 300 letters, but not one of 255, which is still short enough for the difference to show; as a
// prefix, 255 does match.
TEST(WordMatch, LongWordsAreComparedByTheirFirst256Characters)
{
    const std::string w300(300, 'q'), w256(256, 'q'), w255(255, 'q');
    const std::string text = "x " + w300 + " y";
    int32_t start = 0, end = 0;
    // The word in the text is read in place: its whole length is answered.
    EXPECT_EQ(1, txMatchWord(text.c_str(), w256.c_str(), &start, &end));
    EXPECT_EQ(2, start);
    // The word starts at 2 and has 300 letters, so the end is 302 although only 256 of them were
    // compared.
    EXPECT_EQ(302, end);
    // Callers that need no position may pass null for both offsets.
    EXPECT_EQ(1, txMatchWord(text.c_str(), w300.c_str(), nullptr, nullptr));
    EXPECT_EQ(0, txMatchWord(text.c_str(), w255.c_str(), nullptr, nullptr));
    EXPECT_EQ(1, txMatchPrefix(text.c_str(), w255.c_str(), nullptr, nullptr));
    const std::string w5000(5000, 'r');
    EXPECT_EQ(1, txMatchPrefix((w5000 + " z").c_str(), "rr", nullptr, nullptr));
}

struct ModeCase {
    const char* text;
    const char* search;
    bool matchCase;
    int16_t mode;
    bool hit;
};

// Delimiters that occur in the search text stop splitting words while it is searched. With "3.5"
// the point joins, so "3.50" is one longer word and no match. A blank in the search text turns
// mode 0 into a literal search, where "new  york" with two blanks and "Smith, Jones" fail.
TEST(WordMatch, ModesWithTheSearchTextsDelimiters)
{
    const ModeCase cases[] = {
        {"there", "the", false, 0, false},
        {"there", "the", false, 1, true},
        {"other", "the", false, 1, false},
        {"other", "the", false, 2, true},
        {"I love new york city", "new york", false, 0, true},   // a blank: anywhere
        {"new  york", "new york", false, 0, false},
        {"size 3.5 cm", "3.5", false, 0, true},
        {"size 3.50 cm", "3.5", false, 0, false},
        {"Mr. Smith, Jr.", "Smith", true, 0, true},
        {"Smithson", "Smith", true, 0, false},
        {"Mr. Smith, Jr.", "Smith", true, 1, true},
        {"Smithson", "Smith", true, 1, true},
        {"Smith Jones", "Smith J", true, 0, true},
        {"Smith, Jones", "Smith J", true, 0, false},
        {"x a.b y", "a.b", true, 0, true},
        {"x a.bc y", "a.b", true, 0, false},
        {"SMITH", "smith", true, 0, false},
        {"SMITH", "smith", false, 0, true},
        {"", "a", false, 2, false},
        {"a", "", false, 2, false},
    };
    for (const ModeCase& c : cases) {
        // Has to be alive during the match, as hitTextMatches takes the delimiters from the shared
        // set. It ends with each turn of the loop, so one case cannot affect the next.
        HitDelimScope delims(c.search);
        EXPECT_EQ(c.hit, hitTextMatches(c.text, c.search, c.matchCase, c.mode)) << c.text << " / " << c.search
                                                                                << " mode " << c.mode;
    }
}

// Leaves its scope early with the set still adjusted.
bool earlyOut(const char* search)
{
    // Both returns below run the destructor, which puts the set back. The result is true only if
    // the point had stopped being a delimiter inside the scope.
    HitDelimScope delims(search);
    if (hitIsDelim('.')) return false;
    return true;
}

TEST(WordMatch, TheDelimiterSetComesBackOnEveryWayOut)
{
    EXPECT_TRUE(hitIsDelim('.'));
    EXPECT_TRUE(earlyOut("3.5"));
    EXPECT_TRUE(hitIsDelim('.'));
    {
        // Of the characters in this search text only the slash changes: the blank is exempt, and
        // the comma does not occur in it.
        HitDelimScope delims("a b/c");
        EXPECT_TRUE(hitIsDelim(' '));   // the blank always stays one
        EXPECT_FALSE(hitIsDelim('/'));
        EXPECT_TRUE(hitIsDelim(','));
    }
    EXPECT_TRUE(hitIsDelim('/'));
    // The failing character is printed as a number because several of these are control
    // characters.
    for (unsigned char c : std::string(" \r\x05\x06\n\t,.:;?<>+%^*\\/")) EXPECT_TRUE(hitIsDelim(c)) << int(c);
    for (unsigned char c : std::string("aZ09-_'\"!")) EXPECT_FALSE(hitIsDelim(c)) << c;
}

// rcdFindText answers the index of a field that holds all the words, in whatever order, or -1.
// "gamma beta" fails in every mode since gamma is in the name and beta in the notes. "ALPHA"
// occurs in both fields and answers kName.
TEST(FindText, WordsInOneFieldOfTheImage)
{
    LeakCheck leaks;
    Values v;
    v.name = text("alpha gamma");
    v.notes = text("beta and alpha");
    v.day = text("a.b x");
    GmHandle img = blockOf(image(v));
    struct {
        const char* search;
        int16_t mode;
        int32_t field;
    } cases[] = {
        {"-alpha beta-", 0, kNotes},
        {"alpha beta", 0, kNotes},
        {"alpha, gamma", 0, kName},
        {"gamma beta", 0, -1},      // never both in one field
        {"gamma beta", 2, -1},
        {"and alpha", 2, kNotes},
        {"--", 0, -1},
        {"ALPHA", 0, kName},          // case ignored
        {"a.b", 0, -1},               // the default delimiters are in force
        {"alp", 0, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.field, rcdFindText(img, c.search, false, c.mode)) << c.search;
    EXPECT_EQ(-1, rcdFindText(img, "ALPHA", true, 0));
    // A null image is answered like one without a hit.
    EXPECT_EQ(-1, rcdFindText(nullptr, "alpha", false, 0));
    gmFree(img);
    // A damaged image has no field.
    Bytes bad = image(v);
    // Only the number at offset 6 is spoiled; the text "alpha" is still in the bytes but must no
    // longer be found.
    put32(bad, 6, 9999);
    GmHandle h = blockOf(bad);
    EXPECT_EQ(-1, rcdFindText(h, "alpha", false, 0));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

// The answer points into the image itself, with the field's length in n: field 0 starts at byte 12
// and has 8 bytes. An index past the last field gives null.
TEST(FindText, FieldWalkMatchesTheRecordImageRules)
{
    const Bytes img = rdbtest::twoPageImage();
    int32_t n = -1;
    const uint8_t* p = img.data();
    EXPECT_EQ(p + 6 + 6, hitFieldAt(p, static_cast<uint32_t>(img.size()), 0, &n));
    EXPECT_EQ(8, n);
    EXPECT_EQ(p + 42, hitFieldAt(p, static_cast<uint32_t>(img.size()), 3, &n));
    EXPECT_EQ(nullptr, hitFieldAt(p, static_cast<uint32_t>(img.size()), 6, &n));
    // With the size given one byte short even field 0 is refused, though it lies well inside: the
    // whole image has to be consistent first.
    EXPECT_EQ(nullptr, hitFieldAt(p, static_cast<uint32_t>(img.size()) - 1, 0, &n));
}
}  // namespace
