// Equations of input boxes: the numbers of named fields and table cells they
// read, the codes they give, and how a failure is told (box, report, beep).
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "fillin/fiserrlist.h"
#include "fillin/fiserror.h"
#include "fillin/ibeqerr.h"
#include "fillin/ibvalid.h"
#include "fillin/valnum.h"
#include "foundation/dw.h"
#include "formlogic/expr.h"
#include "formlogic/ibexpr.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Evaluates equations over three built pages of input boxes and checks the returned code, the
// number and what the user is told. A code of 0 goes with a number, 1 with a comparison that holds
// and a negative one with a failure, which leaves the number at 0. The fixture installs the pages
// and records message boxes and beeps, while report() reads back the text of the report window.
// The tests go from plain values to failures that are told, then to quiet evaluation, replaced
// lookups and seeded random input.
const char kFailedBox[] = "Error processing equation.  \r\nPlease see the Error Report window for details";

// Sets the column and row of box i of an array (a table's head or cell).
void placeInTable(GmHandle array, int i, int16_t column, int16_t row)
{
    GmLock<InputBoxRec> b(array);
    b.get()[i].column = column;
    b.get()[i].row = row;
}

// The recorder is a member, so it already listens while SetUp builds the pages, and its counts
// cover the whole test.
struct IbEquation : PageBoxesTest {
    MsgRecorder boxes;
    void SetUp() override
    {
        PageBoxesTest::SetUp();
        // Page 0: A 2.5, B 3, E empty, T text, a table "Tab" with A1 1.5 and
        // B1 2, and a box without a name. Page 1: C 40, a table "Far" with A1 7.
        GmHandle p0 = fistest::boxes({{7, "A", valNewDouble(nullptr, 2.5)},
                                      {4, "B", shortValue(3)},
                                      {7, "E", nullptr},
                                      {3, "T", textValue("t")},
                                      {7, "Tab", nullptr, kObtTable},
                                      {7, "Tab", valNewDouble(nullptr, 1.5), kObtTable},
                                      {7, "Tab", valNewDouble(nullptr, 2), kObtTable},
                                      {7, "", nullptr}});
        // The head carries kIbTableHead in both places, while cells count from zero: column 1, row
        // 0 is B1.
        placeInTable(p0, 4, kIbTableHead, kIbTableHead);
        placeInTable(p0, 5, 0, 0);
        placeInTable(p0, 6, 1, 0);
        GmHandle p1 = fistest::boxes({{5, "C", valNewLong(nullptr, 40)},
                                      {7, "Far", nullptr, kObtTable},
                                      {7, "Far", valNewDouble(nullptr, 7), kObtTable}});
        placeInTable(p1, 1, kIbTableHead, kIbTableHead);
        placeInTable(p1, 2, 0, 0);
        // Each number is the length of the box list beside it (8, 3 and 0), so a box added to a
        // list above must be counted here too.
        installPages({{p0, 8}, {p1, 3}, {fistest::boxes({}), 0}});
    }
    std::string report()
    {
        HWND w = wsGetOutputWnd(view);
        // A window that was never opened reads differently from one that is open but empty, which
        // gives "".
        if (!w) return "<no report>";
        GmHandle t = dwGetText(w);
        std::string s;
        if (t) {
            // The inner scope ends the lock before the block is freed below.
            GmLock<char> p(t);
            s = p.get();
        }
        gmFree(t);
        return s;
    }
};
}  // namespace

TEST_F(IbEquation, NumbersOfFieldsAndCellsOnEveryPage)
{
    const struct {
        const char* equation;
        // An index on page 0, where 4 is the head of "Tab"; A1*2 then reads that table's 1.5 and
        // gives 3.
        int16_t tableBox;   // the table whose cell equations run; -1 none
        int code;
        double number;
    } cases[] = {
        {"#A*2", -1, 0, 5.0},
        {"#A+#B", -1, 0, 5.5},
        {"#C+1", -1, 0, 41.0},            // a field of page 1
        {"#A>2", -1, 1, 1.0},
        {"#E+1", -1, -34, 0.0},           // no value: no report
        {"#Tab(A1)+#Tab(B1)", -1, 0, 3.5},
        {"#$Tab(B1)*3", -1, 0, 6.0},
        {"A1*2", 4, 0, 3.0},              // the running table's own cell
        {"#Far(A1)", -1, 0, 7.0},         // a table of page 1
        {"", -1, 0, 0.0},                 // no equation
    };
    for (const auto& c : cases) {
        fisSetTableBox(view, c.tableBox);
        // Starts at -1 so that a 0 in the table proves the evaluation wrote the number, even when
        // it failed.
        double v = -1;
        EXPECT_EQ(c.code, ibEvalEquation(view, 0, c.equation, &v)) << c.equation;
        EXPECT_DOUBLE_EQ(c.number, v) << c.equation;
        // The context box must be back at -1 after each evaluation, failed ones included.
        EXPECT_EQ(-1, ibEqContextBox()) << c.equation;
    }
    fisSetTableBox(view, -1);
    // Outside the wrappers no form is read and nothing is reported.
    double v = -1;
    // Box A exists and holds 2.5, yet a direct call gives the code of an unknown field.
    EXPECT_EQ(-32, exprEval("#A+1", &v));
    EXPECT_EQ(-31, exprEval("#Tab(A1)", &v));
    // Covers the table above as well, so the -34 of the empty field caused neither a box nor a
    // beep.
    EXPECT_EQ(0u, boxes.count());
    EXPECT_EQ(nullptr, wsGetOutputWnd(view));
}

TEST_F(IbEquation, FieldOnNoPageIsReportedThenTheEquation)
{
    double v = -1;
    EXPECT_EQ(-32, ibEvalEquation(view, 1, "#Nowhere+1", &v));
    EXPECT_EQ(0.0, v);
    // Two entries in order: the lookup's, with the name in capitals, then the equation's, with the
    // text as written. Box index 1 is told as field no. 2.
    EXPECT_EQ("Location: B\r\nUnrecognized field name\r\nNOWHERE\r\n"
              "Named field not found\r\nAt field no. = 2, Type = Entry, Name = B \r\n Equation = #Nowhere+1\r\n\r\n",
              report());
    // The lookup opened the report window before the equation failed: no box.
    EXPECT_EQ(0u, boxes.realBoxes());
    EXPECT_EQ(1u, boxes.beeps());
}

TEST_F(IbEquation, BoxUntilTheReportWindowIsOpenAndABeepEachTime)
{
    double v = -1;
    EXPECT_EQ(-13, ibEvalEquation(view, 0, "1 2", &v));
    // The failure box comes first and the beep second; both are in this count, whereas realBoxes()
    // leaves beeps out.
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ(kFailedBox, boxes.boxes()[0].text);
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONERROR), boxes.boxes()[0].type);
    EXPECT_EQ(kMsgBeep, boxes.boxes()[1].type);
    // The first failure has opened the report window, so this one adds only a beep and an entry.
    EXPECT_EQ(-33, ibEvalEquation(view, 7, "#T+1", &v));
    EXPECT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ(2u, boxes.beeps());
    EXPECT_EQ("Missing operator\r\nAt field no. = 1, Type = Entry, Name = A \r\n Equation = 1 2\r\n\r\n"
              "Non-numeric field referenced\r\nAt field no. = 8, Type = Entry, Name = -No name- \r\n"
              " Equation = #T+1\r\n\r\n",
              report());
}

TEST_F(IbEquation, CellWithoutTableIsReportedWithoutLocation)
{
    double v = -1;
    EXPECT_EQ(-31, ibEvalEquation(view, 0, "B1+1", &v));
    // The table is found but has no cell C9, so the entry gains a line with the table's name,
    // which the bare B1 above lacks.
    EXPECT_EQ(-31, ibEvalEquation(view, 0, "#Far(C9)", &v));
    EXPECT_EQ("Unrecognized cell reference or missing # in front of field name\r\n"
              "Cell not found\r\nAt field no. = 1, Type = Entry, Name = A \r\n Equation = B1+1\r\n\r\n"
              "Unrecognized cell reference or missing # in front of field name\r\nFAR\r\n"
              "Cell not found\r\nAt field no. = 1, Type = Entry, Name = A \r\n Equation = #Far(C9)\r\n\r\n",
              report());
}

TEST_F(IbEquation, EquationEntryOfACellNamesItsLocation)
{
    // Index 6 is cell B1 of "Tab" and adds a cell location. An error text that already ends in a
    // line break gets no second one, and index -1 is told as field no. 0 without type or name.
    const struct {
        int16_t n;
        const char* error;
        const char* entry;
    } cases[] = {
        {6, "Bad", "Bad\r\nAt field no. = 7, Type = Table, Name = Tab, Cell Location = B1 \r\n Equation = X\r\n\r\n"},
        {3, "Ends\n", "Ends\nAt field no. = 4, Type = Entry, Name = T \r\n Equation = X\r\n\r\n"},
        {-1, "", "\r\nAt field no. = 0, Type = , Name = -No name- \r\n Equation = X\r\n\r\n"},
    };
    // Entries are appended to the report, so each pass compares everything written so far.
    std::string all;
    for (const auto& c : cases) {
        errReportEquation(view, c.n, "X", c.error);
        all += c.entry;
        EXPECT_EQ(all, report()) << c.n;
    }
}

TEST_F(IbEquation, QuietEvaluationTellsNothing)
{
    LeakCheck leaks;
    double v = -1;
    // Four kinds of failure: unknown field, missing operator, cell without a table and text used
    // as a number.
    for (const char* e : {"#Nowhere", "1 2", "B1", "#T"}) EXPECT_GT(0, ibEvalQuiet(view, 0, e, &v)) << e;
    EXPECT_EQ(1, ibEvalQuiet(view, 0, "#B>=3", &v));
    EXPECT_EQ(1.0, v);
    EXPECT_EQ(0u, boxes.count());
    EXPECT_EQ(nullptr, wsGetOutputWnd(view));
    fisClearLastError(view);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(IbEquation, TestLookupsStayInForceUntilPutBack)
{
    struct Fixed {
        static int field(const char*, double* out)
        {
            *out = 9;
            return 0;
        }
    };
    // Only the field lookup is supplied, so equations run under this set should name fields and no
    // cells.
    IbExprLookups mine = {Fixed::field, nullptr};
    IbExprLookups previous = ibSetExprLookups(&mine);
    double v = 0;
    // The replacement answers 9 for whatever name it is asked, so an unknown field gives 9 + 1 =
    // 10.
    EXPECT_EQ(0, ibEvalEquation(view, 0, "#Nowhere+1", &v));
    EXPECT_EQ(10.0, v);
    // Without this the fixed 9 would stay in force, and #A+1 would give 10 instead of 3.5.
    ibSetExprLookups(&previous);
    EXPECT_EQ(0, ibEvalEquation(view, 0, "#A+1", &v));
    EXPECT_EQ(3.5, v);
}

TEST_F(IbEquation, SeededRandomEquationsAndRulesGiveACode)
{
    const char* pieces[] = {"#A", "#B", "#E", "#T", "#Nowhere", "#Tab(A1)", "#$Tab(B1)", "#Far(A1)", "#Far(Z99)",
                            "B1", "A1:B1", "#Tab(A1:B1)", "1", "0.6", "1e308", "-", "+", "*", "/", ">", "<=",
                            "(", ")", ",", "SQRT(", "MAX(", "SUM(", "LN(", "#", "$", "@12", "::", "\r\n", " "};
    const int16_t count = static_cast<int16_t>(sizeof pieces / sizeof pieces[0]);
    // The fixed seed repeats the same equations on every run, so a failure can be reproduced.
    std::mt19937 random(71);
    // Pieces are joined without separators, so "1" followed by "0.6" becomes the single number
    // 10.6.
    auto text = [&](int length) {
        std::string t;
        for (int i = 0; i < length; ++i) t += pieces[random() % count];
        return t;
    };
    LeakCheck leaks;
    for (int round = 0; round < 300; ++round) {
        // Gives -1 to 9, while page 0 has boxes 0 to 7: -1, 8 and 9 try an index without a box.
        const int16_t n = static_cast<int16_t>(static_cast<int>(random() % 11) - 1);
        fisSetTableBox(view, random() % 3 == 0 ? 4 : -1);
        const std::string equation = text(1 + static_cast<int>(random() % 8));
        double v = 0;
        // Odd rounds may report and even rounds are quiet, so both paths get 150 equations.
        const int code = round % 2 ? ibEvalEquation(view, n, equation.c_str(), &v)
                                   : ibEvalQuiet(view, n, equation.c_str(), &v);
        EXPECT_TRUE(code >= -34 && code <= 1) << equation << " " << code;
        if (code < 0) EXPECT_EQ(0.0, v) << equation;
        EXPECT_EQ(-1, ibEqContextBox());
        // The same pieces as an own validation text of box A.
        {
            // The block ends the lock before ibValidate works on the same box list.
            GmLock<InputBoxRec> b(fisGetCurBoxes(view, nullptr));
            InputBoxRec& a = b.get()[0];
            // The text of the previous round is freed first, or every round would leave a block
            // behind and fail the leak check.
            gmFree(a.clickCommands);
            a.clickCommands = gmFromStr(text(1 + static_cast<int>(random() % 8)).c_str());
            a.propMask = kIbPropValidation;
        }
        ibValidate(view, 0);
    }
    fisSetTableBox(view, -1);
    {
        // The last round's text still belongs to box A; it is freed before the leak count, and the
        // null keeps later cleanup from meeting a freed block.
        GmLock<InputBoxRec> b(fisGetCurBoxes(view, nullptr));
        gmFree(b.get()[0].clickCommands);
        b.get()[0].clickCommands = nullptr;
    }
    fisClearLastError(view);
    EXPECT_EQ(0, leaks.delta());
}
