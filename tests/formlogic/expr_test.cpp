// Equations: values, the cutting of texts into tokens, references, empty
// fields and the failure codes with their texts.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "formlogic/expr.h"
#include "tests/formlogic/exprtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// Runs equation texts through the evaluator and checks three results that can differ: the returned
// code, the number stored through the pointer and the last error code. References are answered by
// an ExprTable that an ExprTableGuard installs for the length of a test, so an unlisted cell reads
// as column * 1000 + row, and the table's logs show what was asked and in which order. Some tests
// pass by evaluation and call the scanner or the reference parsers directly.
struct Value {
    const char* text;
    int code;
    double value;
};

// Fetches the text of the last error. The handle is the caller's to free, and the lock sits in its
// own block so that it is released before gmFree; a null handle gives an empty string.
std::string lastText()
{
    GmHandle h = exprLastErrText();
    std::string s;
    if (h) {
        GmLock<char> p(h);
        s = p.get();
    }
    gmFree(h);
    return s;
}

// The tokens of a text as the evaluator reads them: trimmed, upper case.
std::vector<std::string> tokens(const char* text)
{
    std::vector<std::string> out;
    // The scanner must be built before exprScan is called and freed afterwards, so the error case
    // below leaves the loop by break and still reaches exprFreeScanner.
    EXPECT_TRUE(exprBuildScanner());
    for (const char* p = text; *p;) {
        int32_t n = exprScan(p);
        if (n == 0) {
            out.push_back("<error>");
            break;
        }
        std::string t(p, static_cast<size_t>(n));
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        out.push_back(t);
        p += n;
    }
    exprFreeScanner();
    return out;
}
}  // namespace

TEST(Equation, Values)
{
    ExprTable table;
    ExprTableGuard guard(&table);
    // Code 0 marks a number, 1 a logical result. The remainder uses whole parts and the sign of
    // the left side: 7.9%2 is 7%2 = 1, and -7%3 is -1. PEAK returns the value of largest magnitude
    // with its sign, the later one on a tie. IV is column 9*26+22 = 256, so IV256 reads
    // 256*1000+256. SUM(B2:A1) adds 1001+2001+1002+2002 = 6006 although its corners are reversed.
    const Value cases[] = {
        {"2+3*4", 0, 14},         {"(2+3)*4", 0, 20},       {"-2*3", 0, -6},
        {"2*-3", 0, -6},          {"8-3-2", 0, 3},          {"7%3", 0, 1},
        {"-7%3", 0, -1},          {"7.9%2", 0, 1},          {"-(-3)", 0, 3},
        {"5 + -3", 0, 2},         {"5 * -3", 0, -15},       {"MAX(1,5,3)", 0, 5},
        {"MIN(4)", 0, 4},         {"POWER(2,10)", 0, 1024}, {"PEAK(3,-3)", 0, -3},
        {"PEAK(-3,3)", 0, 3},     {"AVERAGE(1,2,3,4)", 0, 2.5}, {"SRSS(3,4)", 0, 5},
        {"3>2", 1, 1.0},          {"!(3>2)", 1, 0.0},       {"1.5E+3", 0, 1500},
        {"1e12%3", 0, 1},         {"-2147483648%-1", 0, 0}, {"12/4", 0, 3},
        {"ABS(-2.5)", 0, 2.5},    {"SQRT(16)*2", 0, 8},     {"2*SQRT(16)", 0, 8},
        {"MAX(1,2)+1", 0, 3},     {"3>=3", 1, 1.0},         {"3<2 || 2<=2", 1, 1.0},
        {"3<2 && 2<=2", 1, 0.0},  {"3==3", 1, 1.0},         {"3!=3", 1, 0.0},
        {"  10 / 4 ", 0, 2.5},    {"sum(1,2)", 0, 3},       {"LOG(1000)", 0, 3},
        {"IV256", 0, 256256},     {"a1 + b2", 0, 3003},     {"SUM(A1:A3)", 0, 3006},
        {"SUM(A1:A3 ,B1)", 0, 5007}, {"SUM(B2:A1)", 0, 6006}, {"AVERAGE(A1:B1)", 0, 1501},
    };
    for (const Value& c : cases) {
        double v = -99;
        EXPECT_EQ(exprEval(c.text, &v), c.code) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        EXPECT_EQ(exprLastErrCode(), 0) << c.text;
    }
}

TEST(Equation, AcceptedForms)
{
    ExprTable table;
    ExprTableGuard guard(&table);
    double v;
    EXPECT_EQ(exprEval("SUM(A1:A48)", &v), 0);
    // Rows 1 to 48 add up to 48000 + 1176 = 49176. One cell more is refused with -12, as
    // FailureCodes shows.
    EXPECT_DOUBLE_EQ(v, 48 * 1000 + 48 * 49 / 2);
    EXPECT_EQ(exprEval("LN(0)", &v), 0);
    EXPECT_TRUE(std::isinf(v) && v < 0);
    EXPECT_EQ(exprEval("#PRICES( B3:C4 )", &v), -11);   // commas left, as for a plain range
    EXPECT_EQ(exprEval("SUM(#PRICES( B3:C4 ))", &v), 0);
    EXPECT_DOUBLE_EQ(v, 2003 + 3003 + 2004 + 3004);
    // Entries are (table, column, row) counted from 0, so B3 is (1, 2). Columns run fastest: B3,
    // C3, B4, C4.
    const std::vector<std::tuple<std::string, int, int>> read = {
        {"PRICES", 1, 2}, {"PRICES", 2, 2}, {"PRICES", 1, 3}, {"PRICES", 2, 3}};
    const std::vector<std::tuple<std::string, int, int>> last(table.cellLog.end() - 4, table.cellLog.end());
    EXPECT_EQ(last, read);
    EXPECT_EQ(exprEval("#PRICES( B3 : C4 )", &v), -11);
    EXPECT_EQ(exprEval("#prices(b3)*2", &v), 0);
    EXPECT_DOUBLE_EQ(v, 4006);
    // The guard's cell lookup turns table names to upper case before logging them, so this shows
    // which table was read, not how the evaluator spelled it.
    EXPECT_EQ(std::get<0>(table.cellLog.back()), "PRICES");
}

TEST(Equation, SpacesCutAlike)
{
    const std::vector<std::string> three = {"3", "+", "4"};
    EXPECT_EQ(tokens("3+4"), three);
    EXPECT_EQ(tokens("3 + 4"), three);
    EXPECT_EQ(tokens(" 3 +4"), three);
    EXPECT_EQ(tokens("MAX(1,#X)"), (std::vector<std::string>{"MAX", "(", "1", ",", "#X", ")"}));
    EXPECT_EQ(tokens("(3)(4)"), (std::vector<std::string>{"(", "3", "<error>"}));
    ExprTable table;
    ExprTableGuard guard(&table);
    double a, b, c;
    EXPECT_EQ(exprEval("3+4", &a), 0);
    EXPECT_EQ(exprEval("3 + 4", &b), 0);
    EXPECT_EQ(exprEval(" 3 +4 ", &c), 0);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, 7);
}

TEST(Equation, FieldsAndEmptyNames)
{
    ExprTable table;
    table.fields["TOTAL"] = {0, 40};
    table.fields[""] = {0, 5};
    table.fields["A\tB"] = {0, 9};
    ExprTableGuard guard(&table);
    double v;
    EXPECT_EQ(exprEval("#total/4", &v), 0);
    EXPECT_DOUBLE_EQ(v, 10);
    EXPECT_EQ(table.fieldLog.back(), "TOTAL");
    // A0 has no valid row and AB has no row number; both are read as the field with the empty
    // name, worth 5, giving 5+1 = 6 and 5*2 = 10. The cell lookup is not asked.
    EXPECT_EQ(exprEval("A0+1", &v), 0);
    EXPECT_DOUBLE_EQ(v, 6);
    EXPECT_EQ(table.fieldLog.back(), "");
    EXPECT_EQ(exprEval("AB*2", &v), 0);
    EXPECT_DOUBLE_EQ(v, 10);
    EXPECT_EQ(table.fieldLog.back(), "");
    EXPECT_TRUE(table.cellLog.empty());
    EXPECT_EQ(exprEval("#A\tB+1", &v), 0);   // a tab is a name character after "#"
    EXPECT_DOUBLE_EQ(v, 10);
}

TEST(Equation, EmptyFieldsAndPrefixes)
{
    ExprTable table;
    table.fields["X"] = {kIbExprEmpty, 0};
    table.fields["Y"] = {0, 2};
    ExprTableGuard guard(&table);
    double v = -1;
    EXPECT_EQ(exprEval("1/0", &v), -1);   // leaves a last error code
    EXPECT_EQ(exprEval("#X+1", &v), -34);
    // An empty field returns -34 but is not recorded as an error: the code left by the division is
    // reset to 0.
    EXPECT_EQ(exprLastErrCode(), 0);
    EXPECT_EQ(exprEval("\"#X+1", &v), 0);
    EXPECT_DOUBLE_EQ(v, 1.0);
    EXPECT_EQ(exprEval("\"skipped,#X+1", &v), 0);
    EXPECT_DOUBLE_EQ(v, 1.0);
    v = -1;
    // With a leading comma an empty field counts as 0, but when the only field read is empty the
    // answer is -34 with 0 stored. One field holding a value is enough: 0+2 = 2 below.
    EXPECT_EQ(exprEval(",#X+1", &v), -34);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(exprLastErrCode(), 0);
    EXPECT_EQ(exprEval(",#X+#Y", &v), 0);
    EXPECT_DOUBLE_EQ(v, 2.0);
    EXPECT_EQ(exprEval(",", &v), -13);   // the prefix alone gives no tokens
    EXPECT_EQ(exprEval(", 4", &v), 0);    // no field read: the value stands
    EXPECT_DOUBLE_EQ(v, 4.0);
}

TEST(Equation, FailureCodes)
{
    ExprTable table;
    ExprTableGuard guard(&table);
    const std::string long80 = "#" + std::string(79, 'Q');
    const std::string long79 = "#" + std::string(78, 'Q');
    // Several texts are near neighbours of accepted ones: SUM(A1:A3 ,B1) passes in Values but
    // fails here without the blank, and 5 + -3 passes while 5 - -3 does not. IW and row 257 lie
    // one past the last column and row. A token of 80 characters is too long; one of 79 is read
    // and fails only because the field is unknown.
    const struct {
        std::string text;
        int code;
    } cases[] = {
        {"3\t+4", -11},        {"(3)(4)", -11},        {".5", -11},           {"1.2.3", -11},
        {"1.5E", -11},         {"SUM(A1:A3,B1)", -11}, {"A1:A3", -11},        {"3<>2", -11},
        {"3=2", -11},          {"3&2", -11},           {"3|2", -11},          {"=", -11},
        {"1+\xE9", -11},       {"#Pr\xE9s+1", -11},    {"5 - -3", -17},       {"POWER(2)", -17},
        {"POWER(1,2,3)", -17}, {long80, -18},          {long79 + "+1", -32},  {"IW1", -21},
        {"A257", -21},         {"ABCD", -21},          {"ABCD1", -21},        {"A1B", -21},
        {"SUM(A1:A49)", -12},  {"", -13},              {"   ", -13},         {"1 2", -13},
        {"1+(2", -14},         {"3)", -14},            {"ABS(1,2)", -19},     {"(1,2)", -19},
        {"(3>2)+1", -22},      {"!3", -22},            {"!A1 > 3", -22},      {"SQRT(3>2)", -22},
        {"#NOPE+1", -32},
    };
    for (const auto& c : cases) {
        double v = -5;
        EXPECT_EQ(exprEval(c.text.c_str(), &v), c.code) << c.text;
        // A failure stores 0, which the preset -5 makes visible, and the last error code repeats
        // the returned one.
        EXPECT_EQ(v, 0.0) << c.text;
        EXPECT_EQ(exprLastErrCode(), c.code) << c.text;
    }
}

TEST(Equation, FunctionFailuresKeepTheirCode)
{
    ExprTable table;
    ExprTableGuard guard(&table);
    // These failures share the return value -1, and the last error code tells them apart. 5%0.5
    // divides by the whole part of 0.5, which is 0.
    const struct {
        const char* text;
        int code;
        const char* message;
    } cases[] = {
        {"1/0", 1, "Divided by 0"},
        {"5%0", 1, "Divided by 0"},
        {"5%0.5", 1, "Divided by 0"},
        {"SQRT(-1)", 2, "Negative argument in square root"},
        {"LN(-1)", 3, "Negative argument in ln function"},
        {"LOG(-0.5)", 4, "Negative argument in log function"},
        {"ASIN(2)", 5, "Invalid argument in Arc-Sine"},
        {"ACOS(-1.5)", 6, "Invalid argument in Arc-Cosine"},
    };
    for (const auto& c : cases) {
        double v;
        EXPECT_EQ(exprEval(c.text, &v), -1) << c.text;
        EXPECT_EQ(exprLastErrCode(), c.code) << c.text;
        EXPECT_EQ(lastText(), c.message) << c.text;
    }
}

TEST(Equation, ErrorTexts)
{
    ExprTable table;
    table.fields["BAD"] = {kIbExprBadBuffer, 0};
    table.fields["WORDS"] = {kIbExprNotNumeric, 0};
    table.cells[std::make_tuple(std::string(""), 0, 0)] = {kIbExprNoCell, 0};
    ExprTableGuard guard(&table);
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"3\t+4", "Syntax error in equation"},
        {"SUM(B1:B49)", "Semantic error in equation"},
        {"1 2", "Missing operator"},
        {"#" + std::string(80, 'T'), "Token too long"},
        {"ABS(1,2)", "Invalid n-ary operator"},
        {"IW1", "Invalid variable name"},
        {"#BAD", "Error in data buffer"},
        {"A1", "Cell not found"},
        {"#MISSING", "Named field not found"},
        {"#WORDS", "Non-numeric field referenced"},
        {"1+(2", "Equation syntax error"},
        {"5 - -3", "Equation syntax error"},
        {"!3", "Equation syntax error"},
    };
    for (const auto& c : cases) {
        double v;
        EXPECT_LT(exprEval(c.text.c_str(), &v), 0) << c.text;
        EXPECT_EQ(lastText(), c.message) << c.text;
    }
    exprEval("1", nullptr);
    EXPECT_EQ(lastText(), "Equation syntax error");
}

TEST(Equation, NoMemoryForTheScanner)
{
    MsgRecorder rec;
    LeakCheck leaks;
    double v = 3;
    gmFailAfter(1);
    EXPECT_EQ(exprEval("1+1", &v), -10);
    gmFailAfter(0);
    EXPECT_EQ(exprLastErrCode(), -10);
    EXPECT_EQ(lastText(), "Equation syntax error");
    EXPECT_EQ(rec.count(), 1u);
    // The same text succeeds on the next call, so the failed attempt must leave neither an
    // unusable scanner nor a remembered failure.
    EXPECT_EQ(exprEval("1+1", &v), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(Equation, ReferencesParse)
{
    char name[kExprTokenMax];
    int32_t c, r;
    EXPECT_TRUE(exprParseRef("AA10", name, &c, &r));
    EXPECT_EQ(c, 26);
    EXPECT_EQ(r, 9);
    EXPECT_FALSE(exprParseRef("AAA1", name, &c, &r));   // column 702
    EXPECT_TRUE(exprParseRef("#PRICES(B3:C7)", name, &c, &r));
    EXPECT_STREQ(name, "PRICES");
    // -2 marks a table reference that holds a range, whose corners exprParseRange gives; -1,
    // further down, marks a plain field name.
    EXPECT_EQ(c, -2);
    EXPECT_EQ(r, -2);
    int32_t c1, r1, c2, r2;
    EXPECT_TRUE(exprParseRange("#PRICES( C7:B3 )", &c1, &r1, &c2, &r2));
    EXPECT_EQ(c1, 1);
    EXPECT_EQ(r1, 2);
    EXPECT_EQ(c2, 2);
    EXPECT_EQ(r2, 6);
    EXPECT_TRUE(exprParseRange("AZ1:BA300", &c1, &r1, &c2, &r2));   // corners are not bounded
    EXPECT_EQ(c1, 51);
    EXPECT_EQ(c2, 52);
    EXPECT_EQ(r2, 299);
    // AAA is column 26*26+26+1 = 703, index 702. exprParseRef refuses it, but a range corner may
    // have it; four letters are too many here as well.
    EXPECT_TRUE(exprParseRange("AAA1:A2", &c1, &r1, &c2, &r2));
    EXPECT_EQ(c2, 702);
    EXPECT_FALSE(exprParseRange("ABCD1:A2", &c1, &r1, &c2, &r2));
    EXPECT_TRUE(exprParseRef("#TOTAL", name, &c, &r));
    EXPECT_STREQ(name, "TOTAL");
    EXPECT_EQ(c, -1);
}

// An equation run again is not scanned again: it reads its fields afresh,
// in the same order, and stops where its first run stopped.
TEST(Equation, KeptEquationsReadFieldsAfreshAndStopAlike)
{
    ExprTable table;
    table.fields["B"] = {0, 5};
    ExprTableGuard guard(&table);
    // Each text runs with A = 2, then with A = 3.
    const struct {
        // The expected reads show that fields are read while the text is being worked through: an
        // unknown field or a bad character ends the run, so B is not asked after it. With A = 2
        // the third text divides by 0, yet with A = 3 it gives 8/1 = 8, so a first failure must
        // not be replayed as a result.
        const char* text;
        int firstCode, secondCode;
        double first, second;
        std::vector<std::string> reads;
    } cases[] = {
        {"#A*#B", 0, 0, 10, 15, {"A", "B"}},
        {" MAX(#A, #B) - MIN(#A, 1) ", 0, 0, 4, 4, {"A", "B", "A"}},
        {"(#A+#B)/(#A-2)", -1, 0, 0, 8, {"A", "B", "A"}},
        {"#A+#Nowhere*#B", -32, -32, 0, 0, {"A", "NOWHERE"}},
        {"#A+ $ #B", -11, -11, 0, 0, {"A"}},
        {",#A+1", 0, 0, 3, 4, {"A"}},
    };
    for (const auto& c : cases) {
        for (int run = 0; run < 2; ++run) {
            table.fields["A"] = {0, run ? 3.0 : 2.0};
            table.fieldLog.clear();
            double v = -1;
            EXPECT_EQ(run ? c.secondCode : c.firstCode, exprEval(c.text, &v)) << c.text << " run " << run;
            EXPECT_EQ(run ? c.second : c.first, v) << c.text << " run " << run;
            EXPECT_EQ(c.reads, table.fieldLog) << c.text << " run " << run;
        }
    }
}
