/*
 * Checks strSplitBlankComma, which cuts a text at blanks and commas by writing NULs into it and
 * stores a pointer to each token. Marked pointer slots show which entries the call sets, clears or
 * leaves alone.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/str.h"

namespace {
struct SplitCase {
    const char* text;
    int16_t n;
    int16_t count;
    std::vector<std::string> tokens;  // the first `count` entries
    const char* rest;                 // text after the last token's NUL, null when none
};
}  // namespace

TEST(StrSplit, BlankCommaTable)
{
    const SplitCase cases[] = {
        {"a, b,,c", 2, 2, {"a", "b"}, ",c"},
        {"a, b,,c", 5, 3, {"a", "b", "c"}, nullptr},
        {"  ,, ", 3, 0, {}, nullptr},
        {"", 3, 0, {}, nullptr},
        {"one", 1, 1, {"one"}, nullptr},
        {",x,,y ,z,", 4, 3, {"x", "y", "z"}, nullptr},
        {"a b c", 1, 1, {"a"}, "b c"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The split writes into its text, so each case works on a writable copy that includes the
        // NUL.
        std::vector<char> buf(c.text, c.text + strlen(c.text) + 1);
        char* ptrs[6];
        // The value 1 is neither null nor a token's address, so a slot set to null differs from an
        // untouched one.
        for (char*& p : ptrs) p = reinterpret_cast<char*>(1);
        int16_t got = strSplitBlankComma(buf.data(), ptrs, c.n);
        ASSERT_EQ(got, c.count);
        for (int16_t i = 0; i < got; ++i) EXPECT_STREQ(ptrs[i], c.tokens[i].c_str());
        for (int16_t i = got; i < c.n; ++i) EXPECT_EQ(ptrs[i], nullptr);
        EXPECT_EQ(ptrs[c.n], reinterpret_cast<char*>(1));  // never past n
        if (c.rest) {
            // For "a, b,,c" with n = 2, the NUL replaces the first comma after "b", and ",c" is
            // left for a further call.
            const char* after = ptrs[got - 1] + strlen(ptrs[got - 1]) + 1;
            EXPECT_STREQ(after, c.rest);
        }
    }
}

TEST(StrSplit, BlankCommaNullInputs)
{
    char* ptrs[2] = {reinterpret_cast<char*>(1), reinterpret_cast<char*>(1)};
    EXPECT_EQ(strSplitBlankComma(nullptr, ptrs, 2), 0);
    EXPECT_EQ(ptrs[0], nullptr);
    EXPECT_EQ(ptrs[1], nullptr);
    char text[] = "a";
    EXPECT_EQ(strSplitBlankComma(text, nullptr, 2), 0);
    EXPECT_EQ(strSplitBlankComma(text, ptrs, 0), 0);
    EXPECT_STREQ(text, "a");
}
