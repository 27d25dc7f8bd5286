// The words of a line as the spell check takes them: delimiters, leading
// apostrophes, attribute codes skipped inside a word or ending it, object
// codes, and a code cut short at the end of the line.
#include <gtest/gtest.h>
#include <string>
#include "editor/spword.h"
#include "tests/richtext/rtbuild.h"

namespace {

struct Found { int32_t start, end; int chars; std::string text; };

std::vector<Found> words(const std::string& line)
{
    std::vector<Found> out;
    SpWord w;
    int32_t at = 0;
    while (spNextWordInLine(line.data(), static_cast<int32_t>(line.size()), at, &w)) {
        out.push_back(Found{w.start, w.end, w.chars, w.text});
        at = w.end;
        if (out.size() > 20) break;
    }
    return out;
}

TEST(SpWord, WordsOfALine)
{
    struct Case { std::string line; std::vector<std::string> texts; } cases[] = {
        {"I recieve teh letter.", {"I", "recieve", "teh", "letter"}},
        {"'quoted' dogs' a-b c/d e:f", {"quoted'", "dogs'", "a", "b", "c", "d", "e", "f"}},
        {"x%y*z+w,v<u>t?s\\r^q\"p;o", {"x", "y", "z", "w", "v", "u", "t", "s", "r", "q", "p", "o"}},
        {"tab\tend\r", {"tab", "end"}},
        {Rt().t("re").code(kTxBoldOn).t("c").code(kTxBoldOff).t("ieve").s(), {"recieve"}},
        {Rt().t("H").code(kTxSubOn).t("2").code(kTxSubOff).t("O").s(), {"H", "2", "O"}},
        {Rt().t("ab").obj(kTxObjSymbol, "xy").t("cd").s(), {"ab", "cd"}},
        {Rt().t("ab").code(kTxColBreak).t("cd").s(), {"ab", "cd"}},
        {"", {}},
        {" ... ", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const Found& f : words(c.line)) got.push_back(f.text);
        EXPECT_EQ(c.texts, got) << c.line;
    }
}

TEST(SpWord, PlacesCountsAndCodes)
{
    const std::string line = Rt().t(" re").code(kTxBoldOn).t("c").code(kTxBoldOff).t("ieve").code(kTxItalicOn).t(" x").s();
    SpWord w;
    ASSERT_TRUE(spNextWordInLine(line.data(), static_cast<int32_t>(line.size()), 0, &w));
    EXPECT_EQ(1, w.start);
    EXPECT_EQ(18, w.end);  // after "ieve", before the italic code
    EXPECT_EQ(7, w.chars);
    EXPECT_EQ(Rt().code(kTxBoldOn).code(kTxBoldOff).s(), w.codes);
    // A code cut short ends the scan.
    const std::string cut = std::string("ab\x1b\x09\x01", 5);
    ASSERT_TRUE(spNextWordInLine(cut.data(), 5, 0, &w));
    EXPECT_EQ("ab", w.text);
    EXPECT_FALSE(spNextWordInLine(cut.data(), 5, 2, &w));
    // A word of 130 characters is counted whole and kept to 128.
    const std::string longWord(130, 'x');
    ASSERT_TRUE(spNextWordInLine(longWord.data(), 130, 0, &w));
    EXPECT_EQ(130, w.chars);
    EXPECT_EQ(128u, w.text.size());
}

}  // namespace
