// Prepared equations: reads bound to a caller's slots go to its reader, the
// others through the lookups, in the order the text reads them; results,
// codes and the last error's text are those of evaluating the text.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "formlogic/expr.h"
#include "formlogic/exprprep.h"
#include "tests/formlogic/exprtest_util.h"

namespace {
struct Slots {
    std::vector<double> values;
    std::vector<int> results;
    std::vector<int32_t> log;
};

int readSlot(void* context, int32_t slot, double* out)
{
    Slots* s = static_cast<Slots*>(context);
    s->log.push_back(slot);
    *out = s->values[static_cast<size_t>(slot)];
    return s->results[static_cast<size_t>(slot)];
}

std::string errText()
{
    GmHandle t = exprLastErrText();
    std::string s;
    {
        GmLock<char> p(t);
        if (p) s = p.get();
    }
    gmFree(t);
    return s;
}
}  // namespace

// A and B are bound (slots 0 and 1: 2 and 5; slot 2, E, holds no value);
// every other field reads through the table, where C is 10.
TEST(PreparedEquation, BoundReadsGoToTheReaderOthersToTheLookups)
{
    ExprTable table;
    table.fields["A"] = {0, 2};
    table.fields["B"] = {0, 5};
    table.fields["C"] = {0, 10};
    table.fields["E"] = {kIbExprEmpty, 0};
    ExprTableGuard guard(&table);
    const struct {
        const char* text;
        int code;
        double value;
        std::vector<int32_t> slots;
        std::vector<std::string> byName;
        const char* error;   // the last error's text after a failure
    } cases[] = {
        {"#A*#B+#C", 0, 20, {0, 1}, {"C"}, nullptr},
        {"MAX(#C,#A,#B)-MIN(#B,#A)", 0, 8, {0, 1, 1, 0}, {"C"}, nullptr},
        {"(#A+#B)/(#A-2)", -1, 0, {0, 1, 0}, {}, "Divided by 0"},
        {"#A+#Nowhere*#B", -32, 0, {0}, {"NOWHERE"}, "Named field not found"},
        {"#A>1 && #C<5", 1, 0, {0}, {"C"}, nullptr},
        {"#E+1", -34, 0, {2}, {}, nullptr},
        {",#E+#A", 0, 2, {2, 0}, {}, nullptr},
        {",#E", -34, 0, {2}, {}, nullptr},
        {"SQRT(#A-#B)", -1, 0, {0, 1}, {}, "Negative argument in square root"},
        {"#A+ $ #B", -11, 0, {0}, {}, "Syntax error in equation"},
        {"#A #B", -13, 0, {0, 1}, {}, "Missing operator"},
    };
    for (const auto& c : cases) {
        ExprPrepared e;
        ASSERT_TRUE(exprPrepare(c.text, &e)) << c.text;
        for (ExprRead& r : e.reads) {
            if (r.column != -1) continue;
            r.slot = r.name == "A" ? 0 : r.name == "B" ? 1 : r.name == "E" ? 2 : -1;
        }
        Slots s = {{2, 5, 0}, {0, 0, kIbExprEmpty}, {}};
        table.fieldLog.clear();
        double v = -1;
        EXPECT_EQ(c.code, exprRunPrepared(e, readSlot, &s, &v)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
        EXPECT_EQ(c.slots, s.log) << c.text;
        EXPECT_EQ(c.byName, table.fieldLog) << c.text;
        if (c.error) {
            EXPECT_EQ(c.error, errText()) << c.text;
        } else {
            EXPECT_EQ(0, exprLastErrCode()) << c.text;
        }
        // Unbound, the same text reads everything by name and answers as its
        // evaluation does.
        for (ExprRead& r : e.reads) r.slot = -1;
        double byText = -1, prepared = -1;
        const int code = exprEval(c.text, &byText);
        const std::string textError = errText();
        EXPECT_EQ(code, exprRunPrepared(e, readSlot, &s, &prepared)) << c.text;
        EXPECT_EQ(byText, prepared) << c.text;
        EXPECT_EQ(textError, errText()) << c.text;
    }
}

// A text that does not parse, or parses into nothing, prepares into steps
// that end as its evaluation does; no reader is ever asked.
TEST(PreparedEquation, FailuresOfTheTextArePrepared)
{
    ExprTable table;
    table.fields["A"] = {0, 2};
    ExprTableGuard guard(&table);
    const char* const texts[] = {"", "   ", "(", ")", "#A+", "1,2", "MAX()", "SUM(A1:B2", "#", "POWER(2)",
                                 "!2", "2 && 1", "((((((((((((((((((((((((((((((((((((((((((((((((((1"};
    for (const char* text : texts) {
        ExprPrepared e;
        ASSERT_TRUE(exprPrepare(text, &e)) << text;
        ASSERT_FALSE(e.steps.empty()) << text;
        double byText = -1, prepared = -1;
        const int code = exprEval(text, &byText);
        const int16_t error = exprLastErrCode();
        EXPECT_EQ(code, exprRunPrepared(e, nullptr, nullptr, &prepared)) << text;
        EXPECT_EQ(byText, prepared) << text;
        EXPECT_EQ(error, exprLastErrCode()) << text;
    }
}
