// Looking command words up in the three tables, the list of words by class,
// and the split of a script line into redirect, option and command text.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "rtcommands/rcmdlookup.h"

namespace {
// One row per link text: what goes in, then what the split must leave behind. The id and class
// come back through pointers, the argument as the return value, and the command word by cutting
// the caller's own buffer.
struct LinkCase {
    const char* text;
    int id;
    int cls;
    const char* arg;   // null: no argument
    const char* word;  // the text after the split, up to the first NUL
};

// Leading blanks and commas do not hide a word, and letter case does not matter. Just one
// separator is cut out, so " ,gopage  Name" yields the argument " Name" with a blank still in
// front. Web and mail texts are not split: the whole text is the argument. An unknown word gives
// id 0 but is still split, as "nosuch word" shows. The whole word must match, so the 16 characters
// of "firstpagefirstpa" do not count as "firstpage".
const LinkCase kLinks[] = {
    {"HTTPS://x", 20411, 2, "HTTPS://x", "HTTPS://x"},
    {"http:y", 20411, 2, "http:y", "http:y"},
    {"MailTo:a", 20412, 2, "MailTo:a", "MailTo:a"},
    {"url x", 20408, 6, "x", "url"},
    {"FirstPage", 20470, 2, nullptr, "FirstPage"},
    {" ,gopage  Name", 20458, 2, " Name", " ,gopage"},
    {"gopagename x", 20458, 2, "x", "gopagename"},
    {"mtx_merge", 31500, 5, nullptr, "mtx_merge"},
    {"MTX_EXIT now", 31513, 5, "now", "MTX_EXIT"},
    {"resetlog", 22102, 5, nullptr, "resetlog"},
    {"nosuch word", 0, 0, "word", "nosuch"},
    {"helponkey", 20298, 5, nullptr, "helponkey"},
    {"winctrl 1", 20180, 12, "1", "winctrl"},
    {"exec a", 20405, 5, "a", "exec"},
    {"mtx_looptarg1", 0, 0, nullptr, "mtx_looptarg1"},
    {"nextpage16chars_", 0, 0, nullptr, "nextpage16chars_"},
    {"firstpagefirstpa", 0, 0, nullptr, "firstpagefirstpa"},
    {"  ,, ", 0, 0, nullptr, "  ,, "},
    {"", 0, 0, nullptr, ""},
    {"lastpage ", 20471, 2, nullptr, "lastpage"},
};
}  // namespace

TEST(RcmdLookup, LinkTable)
{
    for (const LinkCase& c : kLinks) {
        // The split writes into the text, so each row works on its own copy. The extra NUL gives
        // even the empty row a real first element to point at.
        std::string buf(c.text);
        buf.push_back('\0');
        // Starting from -1 shows that an unknown word has its id and class set to 0 and not merely
        // left alone.
        int16_t id = -1, cls = -1;
        char* arg = rcmdParseLink(&buf[0], &id, &cls);
        EXPECT_EQ(id, c.id) << c.text;
        EXPECT_EQ(cls, c.cls) << c.text;
        if (c.arg) {
            ASSERT_NE(arg, nullptr) << c.text;
            EXPECT_STREQ(arg, c.arg) << c.text;
        } else {
            EXPECT_EQ(arg, nullptr) << c.text;
        }
        // c_str() is read up to the first NUL, so this sees the cut: "url x" has become "url", a
        // NUL and "x".
        EXPECT_STREQ(buf.c_str(), c.word) << c.text;
    }
}

TEST(RcmdLookup, WholeTextForLinksAndNullText)
{
    char https[] = "HTTPS://x";
    int16_t id = 0, cls = 0;
    // Two char pointers are compared by address here, so the result must point to the start of the
    // caller's buffer and not to a copy.
    EXPECT_EQ(rcmdParseLink(https, &id, &cls), https);
    id = 5;
    cls = 5;
    EXPECT_EQ(rcmdParseLink(nullptr, &id, &cls), nullptr);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(cls, 0);
}

TEST(RcmdLookup, BatchTable)
{
    // The row checks below follow the returned pointers, and a row outside 0 to 21 is null, so a
    // wrong count ends the test here.
    ASSERT_EQ(rcmdBatchCount(), 22);
    EXPECT_STREQ(rcmdBatchRow(0)->name, "dbgmode");
    EXPECT_STREQ(rcmdBatchRow(21)->name, "resetlog");
    EXPECT_EQ(rcmdBatchRow(22), nullptr);
    EXPECT_EQ(rcmdBatchRow(-1), nullptr);
    int16_t cls = -1;
    EXPECT_EQ(rcmdFindBatchWord("Mtx_Save2", &cls), 31512);
    EXPECT_EQ(cls, 5);
    EXPECT_EQ(rcmdFindBatchWord("nextpage", &cls), 0);
    EXPECT_EQ(cls, 0);
    EXPECT_EQ(rcmdFindBatchWord(nullptr, &cls), 0);
    EXPECT_TRUE(rcmdIsBatchWord(20479));
    EXPECT_TRUE(rcmdIsBatchWord(22101));
    // 20470 is the id of "firstpage" in the link table above: a known command, yet no batch word.
    EXPECT_FALSE(rcmdIsBatchWord(20470));
    EXPECT_FALSE(rcmdIsBatchWord(0));
    EXPECT_STREQ(rcmdConditionRow()->name, "isnewrcd");
    EXPECT_EQ(rcmdConditionRow()->id, 22400);
    EXPECT_EQ(rcmdConditionRow()->cls, 3);
}

TEST(RcmdLookup, FillListFoldsGeometryIntoGeneral)
{
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    rcmdFillList(list, 9);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
    // LB_GETTEXT is not told how large the buffer is, so the array has to be longer than the word
    // it receives.
    char word[32] = {};
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(word));
    EXPECT_STREQ(word, "sys");
    rcmdFillList(list, 1);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 167);
    // The ten geometry words now stand among the twenty general ones.
    rcmdFillList(list, 5);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 30);
    // Class 13 has no words. A count of 0 straight after 30 also proves that filling empties the
    // list first.
    rcmdFillList(list, 13);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    DestroyWindow(list);
    // The lookup has to agree with the list: a geometry word such as "move" reports class 5 too.
    char move[] = "move 1 2";
    int16_t id = 0, cls = 0;
    rcmdParseLink(move, &id, &cls);
    EXPECT_EQ(id, 20219);
    EXPECT_EQ(cls, 5);
}

namespace {
struct LineCase {
    const char* line;
    const char* command;
    bool redirect;
    bool stop;
};

// The option counts only as a whole word directly after the command, in either case: "-eiffel" and
// "put A -eiff" stay as they are. Once it is taken out, the rest closes up, so "put    -Eiff   A 5
// " becomes "put A 5".
const LineCase kLines[] = {
    {">  nextpage", "nextpage", true, false},
    {"put -eiff A 5", "put A 5", false, true},
    {"put -EIFF", "put ", false, true},
    {"put    -Eiff   A 5  ", "put A 5", false, true},
    {"> put -EIFF A", "put A", true, true},
    {"put -x A", "put -x A", false, false},
    {"put A -eiff", "put A -eiff", false, false},
    {"put -eiffel A", "put -eiffel A", false, false},
    {"put   A   ", "put A", false, false},
    {"nextpage", "nextpage", false, false},
    {">", "", true, false},
    {"", "", false, false},
};
}  // namespace

TEST(RcmdLookup, ParseLineTable)
{
    for (const LineCase& c : kLines) {
        std::string buf(c.line);
        buf.push_back('\0');
        bool redirect = false, stop = false, show = false;
        char* cmd = rcmdParseLine(&buf[0], &redirect, &stop, &show);
        ASSERT_NE(cmd, nullptr) << c.line;
        EXPECT_STREQ(cmd, c.command) << c.line;
        EXPECT_EQ(redirect, c.redirect) << c.line;
        EXPECT_EQ(stop, c.stop) << c.line;
        EXPECT_TRUE(show) << c.line;
    }
    // The flags start opposite to what is expected, so a null line must still write all three.
    bool redirect = true, stop = true, show = false;
    EXPECT_EQ(rcmdParseLine(nullptr, &redirect, &stop, &show), nullptr);
    EXPECT_FALSE(redirect);
    EXPECT_FALSE(stop);
    EXPECT_TRUE(show);
}

TEST(RcmdLookup, LongOptionWordIsLeftInPlace)
{
    // The option word is 301 characters long with its dash. It must come back whole, neither cut
    // nor taken for the option.
    std::string line = "put -" + std::string(300, 'E') + " A";
    std::string buf = line;
    buf.push_back('\0');
    bool redirect = false, stop = true, show = false;
    EXPECT_STREQ(rcmdParseLine(&buf[0], &redirect, &stop, &show), line.c_str());
    EXPECT_FALSE(stop);
}
