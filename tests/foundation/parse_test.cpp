/*
 * Checks text splitting, line reading, option parsing and name/value tables by feeding in short
 * literals and comparing what comes back. The parsers take writable text and many of them cut it
 * in place, so the cases use char arrays or copy a literal, terminator included, into a vector.
 * Option results are read from the rows of an OptTable, and name/value results from memory handles
 * whose text is copied out under a lock.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/nv.h"
#include "foundation/opt.h"
#include "foundation/str.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
// The first n pointers must all be set, since a std::string cannot be built from null. Callers
// check the returned count first.
std::vector<std::string> toks(char** p, int16_t n)
{
    std::vector<std::string> out;
    for (int16_t i = 0; i < n; ++i) out.push_back(p[i]);
    return out;
}

struct OptTable {
    OptEntry rows[6];
    OptTable()
    {
        // Zeroed before the names go in, so an option missing from the text reads as not found and
        // the destructor never meets leftover bytes.
        memset(rows, 0, sizeof rows);
        const char* names[] = {"D", "U", "R", "L", "G", "C"};
        for (int i = 0; i < 6; ++i) strcpy(rows[i].name, names[i]);
    }
    ~OptTable() { optFreeParams(rows, 6); }
};

std::string value(GmHandle h)
{
    GmLock<char> p(h);
    return p ? p.get() : "<none>";
}
}  // namespace

TEST(Parse, SplitSepAndChar)
{
    // The leading separator and the doubled one yield no empty pieces, and the blank before b is
    // trimmed, so the count is 3. The null in p[3] must come from the call, because the array
    // starts uninitialized.
    char text[] = "::a:: b::::c";
    char* p[5];
    EXPECT_EQ(strSplitSep(text, "::", p, 5), 3);
    EXPECT_EQ(toks(p, 3), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(p[3], nullptr);
    char t2[] = "x::y::";
    EXPECT_EQ(strSplitSep(t2, "::", p, 5), 2);
    // With room for two pieces the third is dropped, yet the second still ends at its separator:
    // "b", not "b;c".
    char t3[] = "a;;b;c";
    EXPECT_EQ(strSplitChar(t3, ';', p, 2), 2);
    EXPECT_EQ(toks(p, 2), (std::vector<std::string>{"a", "b"}));
    char t4[] = "one two,three";
    EXPECT_EQ(strSplitWords(t4, p, 5), 3);
}

TEST(Parse, LinesTable)
{
    // length leaves out the line end and withEnd counts it: "ab\r\ncd" gives 2 and 4. Only one
    // line end is consumed per call, so "\n\nx" leaves "\nx". A line end that closes the text
    // gives no next line.
    struct Case {
        const char* text;
        int32_t length, withEnd;
        const char* next;
    } cases[] = {
        {"ab\r\ncd", 2, 4, "cd"}, {"ab\ncd", 2, 3, "cd"}, {"ab\r", 2, 3, nullptr},
        {"ab", 2, 2, nullptr}, {"\n\nx", 0, 1, "\nx"},
    };
    for (const Case& c : cases) {
        std::vector<char> buf(c.text, c.text + strlen(c.text) + 1);
        int32_t n = -1, w = -1;
        char* next = strNextLine(buf.data(), &n, &w);
        EXPECT_EQ(n, c.length) << c.text;
        EXPECT_EQ(w, c.withEnd) << c.text;
        if (c.next) EXPECT_STREQ(next, c.next);
        else EXPECT_EQ(next, nullptr);
    }
    // The line end after a survives, while the blank lines and the final \n go. In the next case a
    // lone \r at the end stays.
    char blank[] = "a\r\n\r\n\nb\n";
    EXPECT_STREQ(strRemoveBlankLines(blank), "a\r\nb");
    char cr[] = "\na\n\nb\r";
    EXPECT_STREQ(strRemoveBlankLines(cr), "a\nb\r");
}

TEST(Parse, TokensAndBrackets)
{
    // A null text continues where the previous call stopped, so the order of these calls matters.
    // The unquoted " and " between the two quoted parts is skipped.
    char q[] = "say \"hello world\" and \"bye\"";
    EXPECT_STREQ(strTokenQ(q, '"', 0), "hello world");
    EXPECT_STREQ(strTokenQ(nullptr, '"', 0), "bye");
    EXPECT_EQ(strTokenQ(nullptr, '"', 0), nullptr);
    char d[] = "//a//b/";
    EXPECT_STREQ(strTokenQ(d, 0, '/'), "a");
    EXPECT_STREQ(strTokenQ(nullptr, 0, '/'), "b");
    EXPECT_EQ(strTokenQ(nullptr, 0, '/'), nullptr);

    // rest is an offset from the start of the buffer, here 8, past the skipped blank and comma. It
    // is 0 when nothing follows the token.
    char f[] = " ,first second";
    int16_t rest = -1;
    EXPECT_STREQ(strFirstToken(f, &rest), "first");
    EXPECT_STREQ(f + rest, "second");
    char g[] = "only";
    EXPECT_STREQ(strFirstToken(g, &rest), "only");
    EXPECT_EQ(rest, 0);
    EXPECT_EQ(strFirstToken(nullptr, &rest), nullptr);

    // Nested pairs are matched off first: the ) at 3 closes the ( at 1, so the one at 5 is the
    // answer. Balanced text has no such bracket.
    char c[] = "a(b)c)";
    EXPECT_EQ(strFindClose(c, '(', ')'), c + 5);
    char none[] = "(a)";
    EXPECT_EQ(strFindClose(none, '(', ')'), nullptr);

    // The text is cut at "(else" and both halves are trimmed. Without an else part the buffer
    // stays as it was.
    char e[] = " x + 1 (else  0 )";
    char* v = strSplitElse(e);
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v, "0");
    EXPECT_STREQ(e, "x + 1");
    char ne[] = "x (y)";
    EXPECT_EQ(strSplitElse(ne), nullptr);
    EXPECT_STREQ(ne, "x (y)");
}

TEST(Options, ParseTable)
{
    // Option letters match in either case. An unknown option sets -12 but does not stop the scan:
    // "-d -x -u tail" still finds two and reaches "tail". An option whose bracket is never closed
    // counts as found and reports -11.
    struct Case {
        const char* text;
        int16_t found, error;
        const char* rest;
    } cases[] = {
        {"-r -g[5] rest", 2, 0, "rest"},
        {"-x", 0, -12, nullptr},
        {"-g[5", 1, -11, nullptr},
        {"plain text", 0, 0, "plain text"},
        {"-d -x -u tail", 2, -12, "tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Found marks and parameters stay in the rows, so each case needs a fresh table.
        OptTable t;
        std::vector<char> buf(c.text, c.text + strlen(c.text) + 1);
        int16_t found = -1, error = -1;
        char* rest = optParse(buf.data(), t.rows, 6, &found, &error);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(error, c.error);
        if (c.rest) EXPECT_STREQ(rest, c.rest);
        else EXPECT_EQ(rest, nullptr);
    }
    OptTable t;
    char text[] = "-r -g[5 6] rest";
    int16_t found, error;
    optParse(text, t.rows, 6, &found, &error);
    EXPECT_EQ(t.rows[2].found, 1);
    EXPECT_EQ(t.rows[4].found, 1);
    EXPECT_EQ(t.rows[0].found, 0);
    // The limit of 7 leaves the eighth byte for the terminator.
    char out[8];
    EXPECT_TRUE(optGetParam(&t.rows[4], out, 7));
    EXPECT_STREQ(out, "5 6");
    EXPECT_FALSE(optGetParam(&t.rows[2], out, 7));
    char msg[64];
    optErrorText(-12, msg);
    EXPECT_STREQ(msg, "Unrecognized option");
    optErrorText(-11, msg);
    EXPECT_STREQ(msg, "Missing ending ] in parameter");
    optErrorText(3, msg);
    EXPECT_STREQ(msg, "");
}

TEST(Options, SwitchWords)
{
    char word[129];
    char t[] = "  -open   a, b ";
    char* args[4];
    EXPECT_EQ(optSplitArgs(t, word, args, 4), 2);
    EXPECT_STREQ(word, "-OPEN");
    EXPECT_STREQ(args[1], "b");
    // The switch is 200 characters with its dash. Only the copy in word is shortened to 128; the
    // scan still passes the whole switch to reach "rest".
    std::string longWord = "-" + std::string(199, 'w') + " rest";
    std::vector<char> buf(longWord.begin(), longWord.end());
    buf.push_back('\0');
    EXPECT_STREQ(optSplitSwitch(buf.data(), word), "rest");
    EXPECT_EQ(strlen(word), 128u);   // cut, never past the buffer
    char plain[] = " just text ";
    EXPECT_STREQ(optSplitSwitch(plain, word), "just text");
    EXPECT_STREQ(word, "");
    char sw[] = "-only";
    EXPECT_EQ(optSplitArgs(sw, word, args, 4), 0);
}

TEST(NameValue, LinesCollectIntoOneEntry)
{
    GmHandle table = nullptr;
    int32_t count = 0;
    int16_t status = -5;
    // The line without a separator and the repeated name both extend the Title entry, joined by
    // \r\n. The empty line and the name without a value add nothing, so one entry remains.
    const char* lines[] = {"Title = First\r\n", "a line without separator\n", "Title = Second", "", "Empty ="};
    for (const char* l : lines) {
        std::vector<char> buf(l, l + strlen(l) + 1);
        table = nvParseLine(table, &count, buf.data(), '=', true, &status);
    }
    ASSERT_EQ(count, 1);
    EXPECT_EQ(value(nvGetValue("TITLE", table, count, &status)), "First\r\na line without separator\r\nSecond");
    EXPECT_EQ(status, 0);
    int32_t index = 5;
    EXPECT_EQ(nvFind("missing", table, count, &index, &status), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(nvHasIndexes(table, count));
    nvFreeTable(table, count);
}

TEST(NameValue, IndexesTable)
{
    // A single index lands in second and leaves first at -1. A bad index still has its brackets
    // cut off, but an unclosed one leaves the name whole. The 9s set below show that -1 is really
    // written.
    struct Case {
        const char* name;
        bool ok;
        int16_t first, second;
        const char* rest;
    } cases[] = {
        {"Cell(2,3)", true, 2, 3, "Cell"}, {"Cell(4)", true, -1, 4, "Cell"},
        {"Cell(x)", false, -1, -1, "Cell"}, {"Cell(2", false, -1, -1, "Cell(2"},
        {"Plain", true, -1, -1, "Plain"},
    };
    for (const Case& c : cases) {
        std::vector<char> buf(c.name, c.name + strlen(c.name) + 1);
        int16_t a = 9, b = 9;
        EXPECT_EQ(nvParseIndex(buf.data(), &a, &b), c.ok) << c.name;
        EXPECT_EQ(a, c.first) << c.name;
        EXPECT_EQ(b, c.second) << c.name;
        EXPECT_STREQ(buf.data(), c.rest);
    }
}

TEST(NameValue, NamesAreCutAndGrowthFailureKeepsTheTable)
{
    MsgRecorder rec;
    GmHandle table = nullptr;
    int32_t count = 0;
    std::string longName(40, 'n');
    table = nvAddEntry(table, &count, longName.c_str(), "v");
    ASSERT_EQ(count, 1);
    {
        GmLock<NameValueRec> p(table);
        EXPECT_EQ(strlen(p.get()[0].name), 31u);
    }
    table = nvAddEntry(table, &count, "Cell(1,2)", "a");
    // Names compare without case, so this meets the existing Cell(1,2) and the count stays at 3
    // after the next line.
    table = nvAddEntry(table, &count, "cell(1,2)", "b");
    table = nvAddEntry(table, &count, "Cell(1,3)", "c");
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(nvHasIndexes(table, count));
    // Makes the growth inside the next call fail; the 0 afterwards switches that off before other
    // code allocates.
    gmFailAfter(1);
    GmHandle same = nvAddEntry(table, &count, "Other", "x");
    gmFailAfter(0);
    EXPECT_EQ(same, table);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(rec.count(), 1u);
    nvSort(table, count, false, false);
    {
        GmLock<NameValueRec> p(table);
        EXPECT_EQ(std::string(p.get()[0].name), longName.substr(0, 31));
        EXPECT_STREQ(p.get()[1].name, "Cell");
        // Either Cell entry may come first, so the expected value is picked by its second index.
        EXPECT_EQ(value(p.get()[1].value).substr(0, 1), p.get()[1].second == 2 ? "a" : "c");
    }
    nvFreeTable(table, count);

    // Empty pieces make no entries, which leaves x and yy. The source list stays the caller's to
    // free.
    GmHandle list = gmFromStr("x||yy|");
    int32_t n = 0;
    GmHandle t2 = nvFromList(list, '|', &n);
    EXPECT_EQ(n, 2);
    nvFreeTable(t2, n);
    gmFree(list);
}

TEST(NameValue, FindInFile)
{
    FlTestDir dir;
    // The pieces after the name are trimmed and joined by \r\n. The line "x" has no separator, so
    // looking it up finds nothing, just like a file that does not exist.
    std::string path = dir.write("cmds.txt", "; comment\r\n\r\n  Open:: Opens a file:: more \r\nSave::Saves\r\nx\r\n");
    GmHandle h = nvFindInFile(path.c_str(), "open");
    EXPECT_EQ(value(h), "Opens a file\r\nmore");
    gmFree(h);
    h = nvFindInFile(path.c_str(), "SAVE");
    EXPECT_EQ(value(h), "Saves");
    gmFree(h);
    EXPECT_EQ(nvFindInFile(path.c_str(), "x"), nullptr);
    EXPECT_EQ(nvFindInFile(dir.path("none.txt").c_str(), "Open"), nullptr);
}
