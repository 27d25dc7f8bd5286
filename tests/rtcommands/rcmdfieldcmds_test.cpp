// The field value commands: put, add, subtract, get, copy, clear, removebl,
// combinetext, fullname, fulladdr, adddate and numeral, and what a changed
// box brings about.
#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "fillin/ibchoose.h"
#include "fillin/ibtable.h"
#include "fillin/valconv.h"
#include "fillin/valnum.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdstate.h"
#include "rtcommands/rcmdvalues.h"
#include "tests/rtcommands/rcmdcmdtest_util.h"
#include "tests/support/dlgdriver.h"
#include "formlogic/fldrec.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

using namespace rcmdtest;
using fistest::textValue;

namespace {
// Box numbers on page 0, in the order SetUp lists the boxes. value() and rcmdSetEditedBox() take
// them, so moving a box there means moving its name here.
enum { kT, kN, kR, kF, kM, kL, kD, kE, kLong };

// The commands find these fields by name on both pages, while the tests read results back by box
// number and page: value(3, 1) is Zip, the fourth box of the second page. A number without a page
// means page 0.
struct RcmdFields : Commands {
    void SetUp() override
    {
        Commands::SetUp();
        // Longer than the 63 characters of a name part that fullname keeps, so that the cut shows.
        const std::string longName(100, 'x');
        installPages({{fistest::boxes({{3, "T", textValue("ab")},
                              {4, "N", nullptr},
                              {7, "R", valNewDouble(nullptr, 12.5)},
                              {3, "F", textValue("John")},
                              {3, "M", textValue("Q")},
                              {3, "L", textValue("Smith")},
                              {18, "D", textValue("12/30/1999")},
                              {3, "E", textValue("30/12/1999")},
                              {3, "Long", textValue(longName.c_str())}}),
                       9},
                      {fistest::boxes({{3, "S1", textValue("1 Main St")},
                              {3, "City", textValue("Springfield")},
                              {3, "St", textValue("IL")},
                              {3, "Zip", textValue("62701")},
                              {3, "Blank", nullptr}}),
                       5}});
    }
};
}  // namespace

TEST_F(RcmdFields, PutAddAndSubtract)
{
    struct Case {
        const char* buffer;   // null: empty
        const char* line;
        int result;
        int box;
        const char* value;
    };
    // The rows run in order on one form, so each expected value rests on the rows above. N goes
    // from 7 to 7 + 5 = 12, then 12 + 3 from the buffer = 15, then 15 - 4 = 11. Text that is no
    // number, the overflowing 1e400, nan and inf leave the 7 as it was, yet the command still
    // answers 1.
    const Case cases[] = {
        // A number field with no value and an empty buffer stays empty.
        {nullptr, "put N", 1, kN, "<none>"},
        {nullptr, "put N 12", 1, kN, "12"},
        {"7", "set N", 1, kN, "7"},
        {nullptr, "repl N x", 1, kN, "7"},
        {nullptr, "put N 1e400", 1, kN, "7"},
        {"nan", "put N", 1, kN, "7"},
        {nullptr, "add N inf", 1, kN, "7"},
        {nullptr, "add N 0", 1, kN, "7"},
        {nullptr, "add N 5", 1, kN, "12"},
        {"3", "add N", 1, kN, "15"},
        {nullptr, "subtract N 4", 1, kN, "11"},
        {nullptr, "add R 0.25", 1, kR, "12.75"},
        {nullptr, "put T hello world", 1, kT, "hello world"},
        {"xyz", "put T", 1, kT, "xyz"},
        // Text fields append the argument, or the buffer's text.
        {nullptr, "add T !", 1, kT, "xyz!"},
        {"more", "add T", 1, kT, "xyz!more"},
        {nullptr, "subtract T 3", 1, kT, "xyz!more"},
    };
    for (const Case& c : cases) {
        // A bare "put" or "add" takes its operand from the buffer, so text left over from an
        // earlier row would change the result. Null empties it.
        rcmdSetBufferText(view, c.buffer);
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(value(c.box), c.value) << c.line;
    }
    // Recalculation is only marked as due after single lines; RcmdFieldsEnd shows the end of a
    // script carrying it out.
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_TRUE(fisGetRecalcPending(view));
}

TEST_F(RcmdFields, AFieldNotFoundIsReported)
{
    const char* words[] = {"put", "add", "subtract", "get", "copy", "copytocb"};
    for (const char* w : words) {
        // Each command gets an argument, so the failure comes from the unknown name and not from a
        // missing operand. The message has to quote the command word that was used.
        const std::string l = std::string(w) + " nosuch 1";
        EXPECT_EQ(line(l.c_str()), 0) << w;
        EXPECT_NE(takeError().find(std::string("Field specified in the ") + w + " command not found."),
                  std::string::npos)
            << w;
    }
    // With no field named at all, both copy commands report a syntax error instead of a field that
    // was not found.
    EXPECT_EQ(line("copy"), 0);
    EXPECT_NE(takeError().find("copy command syntax error."), std::string::npos);
    EXPECT_EQ(line("copytocb"), 0);
    EXPECT_NE(takeError().find("copytocb command syntax error."), std::string::npos);
}

TEST_F(RcmdFields, GetAndCopy)
{
    EXPECT_EQ(line("get T"), 1);
    EXPECT_EQ(buffer(), "ab");
    EXPECT_EQ(line("copy T, L"), 1);
    EXPECT_EQ(value(kL), "ab");
    EXPECT_EQ(line("copy R N"), 1);
    EXPECT_EQ(value(kN), "13");   // 12.5 rounded half away from zero into a short integer
    // Text that reads as a number can feed a number field: "42" in E replaces the 13 in N.
    EXPECT_EQ(line("put E 42"), 1);
    EXPECT_EQ(line("copy E N"), 1);
    EXPECT_EQ(value(kN), "42");
    // Only one field: the current box is the source.
    ibSetCurrent(view, kF);
    EXPECT_EQ(line("copy M"), 1);
    EXPECT_EQ(value(kM), "John");
}

TEST_F(RcmdFields, ClearAloneEmptiesOnlyTheBuffer)
{
    rcmdSetBufferText(view, "keep?");
    EXPECT_EQ(line("clear"), 1);
    EXPECT_EQ(buffer(), "<none>");
    EXPECT_EQ(value(kT), "ab");
    // Emptying the buffer does not count as a change of the form; only the field values cleared
    // below do.
    EXPECT_FALSE(wsIsModified(view));

    // One command takes several fields, split by commas or blanks, and reaches other pages: Zip is
    // on the second one. F is not named and has to keep its value.
    EXPECT_EQ(line("clear T, R Zip"), 1);
    EXPECT_EQ(value(kT), "<none>");
    EXPECT_EQ(value(kR), "<none>");
    EXPECT_EQ(value(3, 1), "<none>");
    EXPECT_EQ(value(kF), "John");
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_TRUE(fisGetRecalcPending(view));
    // A word of 32 characters makes the command answer 0, even though T in front of it is a valid
    // field.
    const std::string word32 = "clear T " + std::string(32, 'W');
    EXPECT_EQ(line(word32.c_str()), 0);
}

TEST_F(RcmdFields, AddToARichTextFieldAppendsPlainText)
{
    // These pages take the place of the fixture's, so box 0 is now Rich and the box names of the
    // enum no longer fit.
    installPages({{fistest::boxes({{14, "Rich", nullptr}, {3, "T", textValue("ab")}}), 2}});
    // Gives box 0 as "kind:text". The kind in front shows that the field still holds a rich-text
    // value after an append, which the text alone could not tell.
    auto plain = [&] {
        InputBoxRec* b = ibLockPageBox(view, 0, 0);
        GmHandle v = b ? b->value : nullptr;
        const int16_t kind = valKind(v);
        // The box's value is reached only while its page is locked. valAsText hands back a block
        // of its own, which is still good after the unlock and is freed below.
        GmHandle t = v ? valAsText(v, 0) : nullptr;
        if (b) ibUnlockPageBoxes(view, 0);
        std::string s = std::to_string(kind) + ":";
        if (char* p = valText(t)) {
            s += p;
            // Gives back the lock that valText took, before the block is freed.
            gmUnlock(t);
        }
        gmFree(t);
        return s;
    };
    EXPECT_EQ(line("add Rich Hello"), 1);
    EXPECT_EQ(plain(), "40:Hello");
    rcmdSetBufferText(view, ", world");
    EXPECT_EQ(line("add Rich"), 1);
    EXPECT_EQ(plain(), "40:Hello, world");
    // A number in the buffer does not fit a rich-text field.
    rcmdSetBufferValue(view, valNewDouble(nullptr, 3));
    // The answer is 1 although nothing is appended, so a caller cannot tell from it that the add
    // was skipped.
    EXPECT_EQ(line("add Rich"), 1);
    EXPECT_EQ(plain(), "40:Hello, world");
    // A rich-text buffer goes on as its plain text.
    InputBoxRec* b = ibLockPageBox(view, 0, 0);
    // The buffer takes over the handle it is given, so it gets a duplicate. With b->value itself,
    // the box and the buffer would own the same block.
    GmHandle rich = gmDup(b->value);
    ibUnlockPageBoxes(view, 0);
    rcmdSetBufferValue(view, rich);
    // The buffer holds a copy of the field's own text, so "Hello, world" now stands there twice.
    EXPECT_EQ(line("add Rich"), 1);
    EXPECT_EQ(plain(), "40:Hello, worldHello, world");
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(RcmdFields, ClearingACellClearsTheCellsAfterItInItsTable)
{
    // Table T: head, cells A1 B1 A2; then table U: head, its cell A1.
    GmHandle t = ibtest::entryTable("T", 2, 2, 720, 720);
    GmHandle u = ibtest::entryTable("U", 1, 1, 720, 4320);
    GmHandle boxes = fistest::boxes({{0, "T", nullptr, kObtTable}, {3, "T", textValue("a1"), kObtTable},
                                     {3, "T", textValue("b1"), kObtTable}, {3, "T", textValue("a2"), kObtTable},
                                     {0, "U", nullptr, kObtTable}, {3, "U", textValue("u1"), kObtTable}});
    {
        GmLock<InputBoxRec> x(boxes);
        // Column and row of each box, read side by side: box 2 is column 1, row 0, which is B1,
        // and box 3 is column 0, row 1, which is A2.
        const int16_t cols[] = {kIbTableHead, 0, 1, 0, kIbTableHead, 0}, rows[] = {kIbTableHead, 0, 0, 1, kIbTableHead, 0};
        for (int i = 0; i < 6; ++i) {
            x.get()[i].column = cols[i];
            x.get()[i].row = rows[i];
            // Boxes 0 to 3 share T's object, and 4 and 5 share U's. Both tables have a cell at
            // column 0, row 0, so the position alone does not tell them apart.
            x.get()[i].object = i < 4 ? t : u;
        }
    }
    installPages({{boxes, 6}});
    // Cells count along a row first and then down: A2 follows B1, so boxes 2 and 3 are emptied,
    // while A1 in front of them stays.
    EXPECT_EQ(line("clear T(B1)"), 1);
    EXPECT_EQ(value(1), "a1");
    EXPECT_EQ(value(2), "<none>");
    EXPECT_EQ(value(3), "<none>");
    EXPECT_EQ(value(5), "u1");   // another table stays
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(line("clear T(A1)"), 1);
    EXPECT_EQ(value(1), "<none>");
    EXPECT_EQ(value(5), "u1");
    obFreeTree(t);
    obFreeTree(u);
}

TEST_F(RcmdFields, ChangingTheEditedBoxAsksForTheEditorReload)
{
    // With T as the edited box, a put into F has to leave the flag at 0; the put into T raises it
    // to 1.
    rcmdSetEditedBox(view, kT);
    EXPECT_EQ(line("put F Jim"), 1);
    EXPECT_EQ(rcmdGetValueChanged(view), 0);
    EXPECT_EQ(line("put T x"), 1);
    EXPECT_EQ(rcmdGetValueChanged(view), 1);
}

TEST_F(RcmdFields, RemoveBlankLines)
{
    // The line break at the end goes together with the blank line in the middle, so the result
    // stops right after "b".
    EXPECT_EQ(rcmdStoreBoxValue(view, 0, kT, textValue("a\r\n\r\nb\r\n")), 1);
    EXPECT_EQ(line("removebl T"), 1);
    EXPECT_EQ(value(kT), "a\r\nb");
    // Without a field the command works on the buffer. A blank line at the very start is dropped
    // as well.
    rcmdSetBufferText(view, "\r\none\r\n\r\ntwo");
    EXPECT_EQ(line("removebl"), 1);
    EXPECT_EQ(buffer(), "one\r\ntwo");
}

TEST_F(RcmdFields, CombineText)
{
    struct Case {
        const char* buffer;
        const char* line;
        int result;
        const char* text;
    };
    // With -A the result is added to the buffer: "Dear " and "John" make "Dear John". Without it
    // the old text is replaced, and a line that fails leaves the buffer empty even where it held
    // "old".
    const Case cases[] = {
        {nullptr, "combinetext T + \"\" + L", 1, "ab\r\nSmith"},
        {nullptr, "combinetext F + \" \" + L", 1, "John Smith"},
        {"Dear ", "combinetext -A F", 1, "Dear John"},
        {"old", "combinetext F", 1, "John"},
        {"old", "combinetext", 0, "<none>"},
        {nullptr, "combinetext F + \"x", 0, "<none>"},
        {nullptr, "combinetext F + nosuch", 0, "<none>"},
        // A field of another page is no part.
        {nullptr, "combinetext F + City", 0, "<none>"},
    };
    for (const Case& c : cases) {
        rcmdSetBufferText(view, c.buffer);
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(buffer(), c.text) << c.line;
        const std::string e = takeError();
        // A bare combinetext fails too, but this message is looked for only where a "+" joins
        // parts and one of them is bad.
        if (c.result == 0 && strchr(c.line, '+'))
            EXPECT_NE(e.find("Error processing combinetext command"), std::string::npos) << c.line;
    }
}

TEST_F(RcmdFields, NamesAndAddresses)
{
    struct Case {
        const char* line;
        int result;
        const char* text;
    };
    const std::string cut63 = std::string(63, 'x');
    // Kept in a named string because the table below stores only a pointer to its characters.
    const std::string longFirst = "John " + cut63;
    // A one-letter name gets its period only in the middle-name place, which is third with -L and
    // second of three without it; hence "John, Q Smith" when Q stands second after -L. An address
    // needs five places: two street lines, city, state and zip, with null or an empty field for a
    // line to leave out. A sixth goes on a line of its own. With -S the parts share one line, and
    // a blank instead of a comma precedes the zip.
    const Case cases[] = {
        // With the option the fields come last name first.
        {"fullname -L L F M", 1, "Smith, John Q."},
        {"fullname -L F M L", 1, "John, Q Smith"},
        {"fullname F M L", 1, "John Q. Smith"},
        {"fullname F L", 1, "John Smith"},
        {"fullname -L L F", 1, "Smith, John"},
        {"fullname L", 1, "Smith"},
        {"fullname F Long", 1, longFirst.c_str()},
        {"fullname Blank", 0, "<none>"},
        {"fulladdr S1 City St Zip", 0, "<none>"},
        {"fulladdr S1 null City St Zip", 1, "1 Main St\r\nSpringfield, IL, 62701"},
        {"fulladdr S1 Blank City St Zip", 1, "1 Main St\r\nSpringfield, IL, 62701"},
        {"fulladdr -S S1 NULL City St Zip", 1, "1 Main St, Springfield, IL 62701"},
        {"fulladdr S1 F City St Zip L", 1, "1 Main St\r\nJohn\r\nSpringfield, IL, 62701\r\nSmith"},
        {"fulladdr null null null null null", 0, "<none>"},
    };
    for (const Case& c : cases) {
        fisClearCmdBuffer(view);
        EXPECT_EQ(line(c.line), c.result) << c.line;
        EXPECT_EQ(buffer(), c.text) << c.line;
    }
    EXPECT_EQ(line("fulladdr S1 City St Zip"), 0);
    EXPECT_NE(takeError().find("Syntax error in fulladdr command."), std::string::npos);
    // An address part is cut at 127 characters.
    const std::string put200 = "put T " + std::string(200, 'y');
    EXPECT_EQ(line(put200.c_str()), 1);
    EXPECT_EQ(line("fulladdr T null null null null"), 1);
    EXPECT_EQ(buffer(), std::string(127, 'y'));
}

TEST_F(RcmdFields, AddDate)
{
    struct Case {
        const char* line;
        int result;
        int box;
        const char* value;
    };
    // The rows build on each other: 12/30/1999 plus 3 days crosses into 2000, and -3 brings it
    // back. adddateeu reads 30/12/1999 day first and gives 02/01/2000, the second of January. The
    // last two rows fail and have to leave D alone.
    const Case cases[] = {
        {"adddate D 0", 1, kD, "12/30/1999"},
        {"adddate D 3", 1, kD, "01/02/2000"},
        {"adddate D -3", 1, kD, "12/30/1999"},
        {"adddateeu E 3", 1, kE, "02/01/2000"},
        {"adddate E 60", 1, kE, "02/01/2000"},   // read month first: 02/01/2000 + 60 days
        {"adddate", 0, kD, "12/30/1999"},
        {"adddate nosuch 2", 0, kD, "12/30/1999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.line), c.result) << c.line;
        // The value in the "adddate E 60" row is the one E held before the command, so that row's
        // result is compared after the loop instead.
        if (strcmp(c.line, "adddate E 60") != 0) EXPECT_EQ(value(c.box), c.value) << c.line;
    }
    // Read as February 1, 2000: 29 days lead to March 1 in that leap year and 31 more to April 1,
    // 60 in all.
    EXPECT_EQ(value(kE), "04/01/2000");
}

TEST_F(RcmdFields, NumeralWritesTheAmountInWords)
{
    struct Case {
        double amount;
        const char* text;
    };
    // The amount is rounded to whole cents first, so 1.999 becomes 2.00 and 0.995 carries into the
    // one, while -0.004 becomes zero and loses its "Minus". Groups of zeros are passed over: two
    // billion five has no millions or thousands. Above that the count of billions is itself put in
    // words, so 2.5e15 is 2,500,000 billion. Two blanks stand before "and" when a group word ends
    // the amount.
    const Case cases[] = {
        {1234.5, "One thousand two hundred thirty-four and 50/100"},
        {1000000, "One million  and 00/100"},
        {21, "Twenty-one and 00/100"},
        {0, " and 00/100"},
        {-2000000005, "Minus two billion five and 00/100"},
        {1.999, "Two and 00/100"},
        {0.995, "One and 00/100"},   // half a cent rounds away from zero
        {0.125, " and 13/100"},
        {-0.004, " and 00/100"},
        {-7.5, "Minus seven and 50/100"},
        {999999999999.99, "Nine hundred ninety-nine billion nine hundred ninety-nine million nine hundred "
                          "ninety-nine thousand nine hundred ninety-nine and 99/100"},
        {1e12, "One thousand billion  and 00/100"},
        {2.5e15, "Two million five hundred thousand billion  and 00/100"},
        {100, "One hundred and 00/100"},
        {115, "One hundred fifteen and 00/100"},
        {90, "Ninety and 00/100"},
    };
    for (const Case& c : cases) {
        rcmdSetBufferValue(view, valNewDouble(nullptr, c.amount));
        EXPECT_EQ(line("numeral"), 1) << c.amount;
        EXPECT_EQ(buffer(), c.text) << c.amount;
        // The buffer can hand out a second value beside the first; after numeral there has to be
        // none.
        GmHandle second = nullptr;
        fisGetCmdBuffer(view, &second);
        EXPECT_EQ(second, nullptr);
    }
    rcmdSetBufferShort(view, 21);
    EXPECT_EQ(line("numeral"), 1);
    EXPECT_EQ(buffer(), "Twenty-one and 00/100");
    // No number, or one that is no finite number: refused, the buffer kept.
    rcmdSetBufferText(view, "12");
    // Text is refused even when it reads as a number; the buffer must hold a numeric value such as
    // the double or the short above.
    EXPECT_EQ(line("numeral"), 0);
    EXPECT_EQ(buffer(), "12");
    fisClearCmdBuffer(view);
    EXPECT_EQ(line("numeral"), 0);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        rcmdSetBufferValue(view, valNewDouble(nullptr, bad));
        EXPECT_EQ(line("numeral"), 0);
        // The kind is enough to show that the buffer was kept, since the words would have made it
        // text.
        EXPECT_EQ(valKind(fisGetCmdBuffer(view, nullptr)), kValDouble);
    }
    // Far beyond a thousand billion: the same group words, nothing cut.
    std::string words;
    // Calls the wording directly, without the buffer or a command line. The 11 below is the length
    // of " and 00/100".
    EXPECT_TRUE(rcmdAmountWords(1e300, &words));
    EXPECT_GT(words.size(), 200u);
    EXPECT_EQ(words.substr(words.size() - 11), " and 00/100");
}

namespace {
// Three boxes that differ in whether they may have a list of their own: L is a list field, E a
// plain entry field, and O an entry field whose object carries the list-only option.
struct RcmdLists : Commands {
    GmHandle listOnly = nullptr;
    void SetUp() override
    {
        Commands::SetUp();
        listOnly = ibtest::field("O", 3, ibtest::at(0, 0));
        dataIn<EntryFieldData>(listOnly)->linkOptions = kFloListOnly;
        GmHandle page = fistest::boxes({{3, "L", nullptr, kObtListField},
                                        {3, "E", nullptr, kObtEntry},
                                        {3, "O", nullptr, kObtEntry}});
        {
            GmLock<InputBoxRec> b(page);
            // The option sits in the field object and not in the box, so O is recognized only
            // through this handle.
            b.get()[2].object = listOnly;
        }
        installPages({{page, 3}});
    }
    void TearDown() override
    {
        // The boxes still point to the object until the base class has torn down the pages, so it
        // is freed afterwards.
        Commands::TearDown();
        gmFree(listOnly);
    }
    // A box's own source is one text in its members block, the file name and the section split by
    // a newline. It is copied out before the page is unlocked.
    std::string ownSource(int16_t n)
    {
        InputBoxRec* b = ibLockPageBox(view, 0, n);
        std::string s = "<none>";
        if (b && b->members) {
            GmLock<char> t(b->members);
            s = t.get();
        }
        if (b) ibUnlockPageBoxes(view, 0);
        return s;
    }
};
}  // namespace

TEST_F(RcmdLists, LoadAndResetTheBoxsOwnListSource)
{
    struct Case {
        const char* line;
        int result;
        int box;
        const char* source;
    };
    // File and section may be split by a blank or by commas. Brackets around the section allow
    // blanks in both, as in "C:\my lists\a.txt[Big Ones]".
    const Case cases[] = {
        {"loadlist L sizes.txt Shirts", 1, 0, "sizes.txt\nShirts"},
        {"loadlist L, colors.txt, Paint", 1, 0, "colors.txt\nPaint"},
        {"loadlist O C:\\my lists\\a.txt[Big Ones]", 1, 2, "C:\\my lists\\a.txt\nBig Ones"},
        {"loadlist E sizes.txt Shirts", 0, 1, "<none>"},   // no list-only entry field
        {"loadlist L sizes.txt", 0, 0, "C:\\my lists\\a.txt\nBig Ones"},
        {"resetlist O", 1, 2, "<none>"},
        {"resetlist E", 0, 1, "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.line), c.result) << c.line;
        // A refused row on box 0 is judged by its answer alone. The refused rows on box 1 go on,
        // to show that E still has no source.
        if (c.result == 0 && c.box == 0) continue;
        EXPECT_EQ(ownSource(static_cast<int16_t>(c.box)), c.source) << c.line;
    }
    EXPECT_NE(takeError().find("loadlist command parameter error."), std::string::npos);
    EXPECT_EQ(line("loadlist nosuch a.txt b"), 0);
    EXPECT_NE(takeError().find("Field specified in the loadlist command not found."), std::string::npos);
    EXPECT_EQ(line("resetlist nosuch"), 0);
    EXPECT_NE(takeError().find("Field specified in the resetlist command not found."), std::string::npos);
    EXPECT_EQ(line("editlist E"), 0);
    EXPECT_NE(takeError().find("editlist command parameter error."), std::string::npos);
}

// A list loaded into a list field by the command is what the field's list
// offers, every time it is opened.
TEST_F(RcmdLists, ALoadedListIsOfferedEachTimeTheListOpens)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string path = std::string(dir) + "rcmdlists_sizes.txt";
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fputs("[Shirts]\r\nSmall\r\nLarge\r\n[Socks]\r\nOne size\r\n", f);
        fclose(f);
    }
    const std::string command = "loadlist L " + path + " Shirts";
    ASSERT_EQ(1, line(command.c_str()));
    // The second pass has to find both items again, which shows that the first choice neither used
    // up nor reordered the list.
    for (const char* pick : {"Large", "Small"}) {
        SCOPED_TRACE(pick);
        // The driver is set up before the call because the dialog holds the call until it is
        // closed; the step picks the item and presses OK.
        DialogDriver d({DlgStep().selectText(102, pick).press(IDOK)});
        EXPECT_EQ(1, ibChooseFromList(view, 0));
        EXPECT_FALSE(d.overran());
        EXPECT_EQ("Select", d.seen(0).before.caption);
        EXPECT_EQ((std::vector<std::string>{"Small", "Large"}), d.seen(0).before.items(102));   // in file order
        EXPECT_EQ(pick, value(0));
    }
    // Another section loaded replaces the list.
    const std::string socks = "loadlist L " + path + " Socks";
    ASSERT_EQ(1, line(socks.c_str()));
    DialogDriver d({DlgStep().press(IDCANCEL)});
    // Cancel answers 0 and leaves the value of the second pass, "Small", in the box, although the
    // new list no longer offers it.
    EXPECT_EQ(0, ibChooseFromList(view, 0));
    EXPECT_EQ((std::vector<std::string>{"One size"}), d.seen(0).before.items(102));
    EXPECT_EQ("Small", value(0));
    DeleteFileA(path.c_str());
}

namespace {
// fakeCopy is a plain function pointer and cannot capture a test's variables, so its records go
// into this shared list, which a test has to clear first.
std::vector<std::string>& copied()
{
    static std::vector<std::string> c;
    return c;
}
// Stands in for the runtime's clipboard call. Text values are recorded as their text, others as
// kind and format, so one list shows both what was passed and in which order.
int fakeCopy(HWND, GmHandle value, int32_t format)
{
    char text[64] = "";
    if (valKind(value) == kValText) valCopyText(value, text, sizeof text);
    else snprintf(text, sizeof text, "kind %d format %d", valKind(value), static_cast<int>(format));
    copied().push_back(text);
    return 1;
}
}  // namespace

TEST_F(RcmdFields, CopyToClipboardGoesThroughTheRuntime)
{
    RcmdHost host = rcmdHost();
    // Only this entry of the current host table is replaced; the others stay as they were.
    host.copyFieldValue = fakeCopy;
    rcmdSetHost(&host);
    copied().clear();
    EXPECT_EQ(line("copytocb T"), 1);
    EXPECT_EQ(line("copytocb City"), 1);
    EXPECT_EQ(line("copytocb R"), 1);
    EXPECT_EQ(line("copytocb N"), 1);   // no value: nothing to copy
    const std::vector<std::string> expected = {"ab", "Springfield", "kind 94 format 517"};
    EXPECT_EQ(copied(), expected);
}

namespace {
// A form whose Total is computed as twice Qty, with Note as a place to copy Total to while a
// script runs.
struct RcmdFieldsEnd : Commands {
    GmHandle total = nullptr;
    void SetUp() override
    {
        Commands::SetUp();
        total = ibtest::withProp(ibtest::field("Total", 7, ibtest::at(720, 2000), kObtEquationField), kFpEquation,
                                 "#Qty*2");
        GmHandle page = fistest::boxes({{4, "Qty", nullptr},
                                        {7, "Total", nullptr, kObtEquationField},
                                        {3, "Note", nullptr}});
        {
            GmLock<InputBoxRec> b(page);
            b.get()[1].object = total;
            b.get()[1].propMask = kFpEquation;
        }
        installPages({{page, 3}});
    }
    void TearDown() override
    {
        // As in RcmdLists, the page goes first and the object its box points to second.
        Commands::TearDown();
        gmFree(total);
    }
};
}  // namespace

TEST_F(RcmdFieldsEnd, NumbersRecalculateOnceTheScriptEnds)
{
    ShowWindow(host, SW_SHOWNOACTIVATE);
    ShowWindow(view, SW_SHOWNOACTIVATE);
    // Paints whatever is outstanding, so that an update region found at the end stems from the
    // script.
    UpdateWindow(view);
    // The copy in the middle catches Total between the two puts. A recalculation after each line
    // would have put 6 into Note; one at the end gives only 4 * 2 = 8 in Total.
    EXPECT_EQ(script("put Qty 3\r\ncopy Total, Note\r\nput Qty 4"), 1);
    // Total had no value while the script ran; it follows Qty at the end.
    EXPECT_EQ(value(2), "<none>");
    EXPECT_EQ(value(1), "8");
    EXPECT_FALSE(fisGetRecalcPending(view));
    EXPECT_TRUE(wsIsModified(view));
    RECT dirty = {};
    // The view is marked for repainting but not yet painted, so the region is still there to be
    // found.
    EXPECT_TRUE(GetUpdateRect(view, &dirty, FALSE));
}
