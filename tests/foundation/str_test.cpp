/*
 * Checks the copy, search, reverse and trim helpers of str.h on small local buffers. The copy
 * tests fill the buffer with a marker character first, so they see both what was written and where
 * the writing stopped. The reverse tests also watch the allocator: LeakCheck compares memory
 * before and after, and gmFailAfter forces a failure whose message MsgRecorder catches.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/str.h"
#include "tests/support/msgrecorder.h"

TEST(StrCopy, CopyNIsBoundedAndAnswersTheNul)
{
    char out[8];
    memset(out, 'x', sizeof out);
    char* end = strCopyN(out, "abcdef", 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(end, out + 3);
    EXPECT_EQ(out[4], 'x');  // n + 1 bytes written, no more
    // With a limit above the text's length the copy stops at the source's NUL, so the answer is
    // out + 2 and not out + 5.
    end = strCopyN(out, "ab", 5);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(end, out + 2);
    EXPECT_EQ(strCopyN(out, nullptr, 5), out);
    EXPECT_STREQ(out, "");
    strCopyN(out, "abc", 0);
    EXPECT_STREQ(out, "");
}

TEST(StrCopy, SizeZ)
{
    EXPECT_EQ(strSizeZ(""), 0);
    EXPECT_EQ(strSizeZ(nullptr), 0);
    EXPECT_EQ(strSizeZ("ab"), 3);
    // The text needs 40001 bytes, which a signed 16-bit size cannot hold, so the answer stops at
    // 32767.
    std::string huge(40000, 'a');
    EXPECT_EQ(strSizeZ(huge.c_str()), 32767);  // never negative
    GmHandle h = gmFromStr("abcd");
    EXPECT_EQ(gmStrSizeZ(h), 5);
    EXPECT_EQ(gmStrSizeZ(nullptr), 0);
    gmFree(h);
    GmHandle raw = gmFromBytes("abcd", 4);  // no NUL inside the block
    EXPECT_EQ(gmStrSizeZ(raw), 0);           // no text a caller could copy whole
    gmFree(raw);
}

TEST(StrCopy, NulListStopsAfterTheClosingNulOrAtN)
{
    // The list is "ab", "c" and a closing NUL, six bytes in all. The z characters lie behind its
    // end, so out[6] and out[7] must keep their marker.
    const char src[] = "ab\0c\0\0zz";
    char out[10];
    memset(out, '#', sizeof out);
    strCopyNulList(out, src, 10);
    EXPECT_EQ(memcmp(out, "ab\0c\0\0##", 8), 0);
    memset(out, '#', sizeof out);
    // The limit counts NULs too: 'a', 'b' and one NUL use up the 3, and no closing NUL is added.
    strCopyNulList(out, src, 3);
    EXPECT_EQ(memcmp(out, "ab\0#", 4), 0);
    memset(out, '#', sizeof out);
    strCopyNulList(out, "\0zz", 10);  // the empty list is one NUL
    EXPECT_EQ(memcmp(out, "\0#", 2), 0);
}

TEST(StrChars, FindSkipCount)
{
    const char* s = "aab|cd|";
    EXPECT_EQ(strSkipChar(s, 'a'), s + 2);
    EXPECT_EQ(*strSkipChar("aaa", 'a'), '\0');
    EXPECT_EQ(strCountChar(s, '|'), 2);
    EXPECT_EQ(strCountChar(s, 'z'), 0);
    EXPECT_EQ(strCountChar(nullptr, 'a'), 0);
    EXPECT_EQ(strFindChar(s, '|'), s + 3);
    EXPECT_EQ(strFindChar(s, 'z'), nullptr);
    EXPECT_EQ(strFindChar(s, '\0'), nullptr);  // the NUL is never found
    EXPECT_EQ(strRFindChar(s, '|'), s + 6);
    EXPECT_EQ(strRFindChar(s, 'a'), s + 1);
    EXPECT_EQ(strRFindChar(s, 'z'), nullptr);
    EXPECT_EQ(strRFindChar(s, '\0'), s + 7);   // the search starts at the NUL
    const char* e = "";
    EXPECT_EQ(strRFindChar(e, '\0'), e);
    EXPECT_EQ(strRFindChar(e, 'a'), nullptr);
}

TEST(StrChars, Reverse)
{
    LeakCheck leaks;
    char s[] = "abcde";
    strReverse(s);
    EXPECT_STREQ(s, "edcba");
    char e[] = "";
    strReverse(e);
    EXPECT_STREQ(e, "");
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(StrChars, ReverseWithoutMemoryLeavesTheStringAndReports)
{
    MsgRecorder rec;
    char s[] = "abc";
    // strReverse needs working memory. The failure is switched off again before the checks, so
    // that it cannot hit a later allocation.
    gmFailAfter(1);
    strReverse(s);
    gmFailAfter(0);
    EXPECT_STREQ(s, "abc");
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Memory allocation failed");
}

struct TrimCase {
    const char* in;
    char c;
    const char* trimChar;       // strTrimChar
    const char* trimRight;      // strTrimRightChar
    const char* trimBlankCRLF;  // strTrimBlankCRLF
};

TEST(StrTrim, Table)
{
    // The row with CR and LF around " a " tells the functions apart: its outer characters are not
    // blanks, so the first two trimmers change nothing, while the third strips blanks and line
    // ends in any mix.
    const TrimCase cases[] = {
        {"  ab c  ", ' ', "ab c", "  ab c", "ab c"},
        {"xxaxx", 'x', "a", "xxa", "a"},
        {"\r\n a \n\r", ' ', "\r\n a \n\r", "\r\n a \n\r", "a"},
        {"   ", ' ', "", "", ""},
        {"", ' ', "", "", ""},
        {"a", ' ', "a", "a", "a"},
    };
    for (const TrimCase& c : cases) {
        // The functions edit in place, so each one gets its own copy of the input.
        char a[32], b[32], d[32];
        strcpy(a, c.in);
        strcpy(b, c.in);
        strcpy(d, c.in);
        // The answer is the buffer's own start even when leading characters go, so the remaining
        // text has been moved to the front.
        EXPECT_EQ(strTrimChar(a, c.c), a);
        EXPECT_STREQ(a, c.trimChar) << '"' << c.in << '"';
        strTrimRightChar(b, c.c);
        EXPECT_STREQ(b, c.trimRight) << '"' << c.in << '"';
        strTrimBlankCRLF(d, c.c);
        EXPECT_STREQ(d, c.trimBlankCRLF) << '"' << c.in << '"';
    }
    EXPECT_EQ(strTrimChar(nullptr, ' '), nullptr);
    strTrimBlankCRLF(nullptr, ' ');
}

TEST(StrTrim, CRLFAndRemoval)
{
    char s[] = "line\r\n\n\r\n";
    EXPECT_STREQ(strTrimCRLF(s), "line");
    char t[] = "a\rb\r\nc\r";
    EXPECT_STREQ(strRemoveCR(t), "ab\nc");
    char u[] = "a,b,,c";
    EXPECT_STREQ(strRemoveChar(u, ','), "abc");
    char v[] = "\r\n";
    EXPECT_STREQ(strTrimCRLF(v), "");
}
