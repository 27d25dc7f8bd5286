// Carrying an equation over with a copied table cell.
#include <gtest/gtest.h>
#include <string>
#include "formlogic/expr.h"
#include "tests/formlogic/exprtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// Moves equation texts from one cell to another and checks the rewritten text. The relocate helper
// keeps the needed order of calls: exprRelocRefs lists the references for the source cell,
// exprRelocWrite builds the text for the target cell, and exprRelocFree ends the work after
// success and failure alike. The tests separate texts refused at listing from those whose moved
// references leave the sheet at writing.
struct Move {
    const char* text;
    int srcColumn, srcRow, dstColumn, dstRow;
    bool ok;
    const char* result;
};

// Relocates with limits of the whole sheet; "<none>" when the write fails.
std::string relocate(const char* text, int sc, int sr, int dc, int dr, bool* listed)
{
    *listed = exprRelocRefs(text, sc, sr, 255, 255);
    std::string out = "<none>";
    if (*listed) {
        GmHandle h = nullptr;
        if (exprRelocWrite(&h, dc, dr)) {
            out.clear();
            if (h) {
                GmLock<char> p(h);
                out = p.get();
            }
        }
        gmFree(h);
    }
    exprRelocFree();
    return out;
}
}  // namespace

TEST(EquationRelocation, ShiftsPlainCells)
{
    // The fill-in engine's lookups must not be asked.
    ExprTable table;
    table.anyCell = false;
    ExprTableGuard guard(&table);
    LeakCheck leaks;
    // Only the distance between source and target counts: going from column 3 to 4 turns A1 into
    // B1. Ranges and named fields stay as they are, so with 2 columns and 5 rows SUM(A1:A3)+B1
    // becomes SUM(A1:A3)+D6.
    const Move cases[] = {
        {"A1+B2", 0, 0, 1, 2, true, "B3+C4"},
        {"SUM(A1:A3)+B1", 0, 0, 2, 5, true, "SUM(A1:A3)+D6"},
        {"Z9", 0, 0, 1, 1, true, "AA10"},
        {"A1/B1", 0, 0, 1, 0, true, "B1/C1"},
        {"SQRT(A1-1)", 0, 0, 0, 1, true, "SQRT(A2-1)"},
        {"A1%B1 + LN(-1) + ASIN(B1+2)", 0, 0, 0, 1, true, "A2%B2+ LN(-1) + ASIN(B2+2)"},
        {"#TOTAL*A1", 3, 3, 4, 3, true, "#TOTAL*B1"},
        {",A1 + 1", 0, 0, 0, 1, true, ",A2+ 1"},
        {"  A1*2  ", 0, 0, 1, 0, true, "B1*2  "},   // the token's spaces go with it
        {"a1>b1", 0, 0, 0, 0, true, "A1>B1"},
        {"", 0, 0, 1, 1, true, ""},
        {"7", 0, 0, 1, 1, true, "7"},
        {"IV256", 255, 255, 0, 0, true, "A1"},
    };
    for (const Move& m : cases) {
        bool listed;
        EXPECT_EQ(relocate(m.text, m.srcColumn, m.srcRow, m.dstColumn, m.dstRow, &listed), m.result)
            << m.text;
        EXPECT_TRUE(listed) << m.text;
    }
    EXPECT_TRUE(table.cellLog.empty());
    EXPECT_TRUE(table.fieldLog.empty());
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(EquationRelocation, FailuresLeaveTheTextAlone)
{
    bool listed;
    EXPECT_EQ(relocate("A1", 1, 0, 0, 0, &listed), "<none>");   // column below 0
    EXPECT_TRUE(listed);
    EXPECT_EQ(relocate("IV1", 0, 0, 1, 0, &listed), "<none>");  // past the column limit
    EXPECT_EQ(relocate("A256", 0, 0, 0, 1, &listed), "<none>"); // past the row limit
    // A reference into a named table makes the listing refuse the whole text, even though B1 alone
    // could move.
    EXPECT_EQ(relocate("#T(A1)+B1", 0, 0, 1, 0, &listed), "<none>");
    EXPECT_FALSE(listed);
    EXPECT_EQ(relocate("#T(A1:B2)", 0, 0, 1, 0, &listed), "<none>");
    EXPECT_FALSE(listed);
    EXPECT_EQ(relocate("1+(2", 0, 0, 1, 0, &listed), "<none>");
    EXPECT_FALSE(listed);
    EXPECT_EQ(relocate("3\t+4", 0, 0, 1, 0, &listed), "<none>");
    EXPECT_FALSE(listed);
    // The made-up handle shows that a failed write sets it to null instead of leaving it.
    GmHandle h = reinterpret_cast<GmHandle>(1);
    EXPECT_FALSE(exprRelocWrite(&h, 0, 0));   // nothing listed
    EXPECT_EQ(h, nullptr);
}

TEST(EquationRelocation, NoCapOnReferences)
{
    // Ninety references, each moved one row down: all of them move.
    std::string text = "A1";
    std::string expected = "A2";
    for (int i = 2; i <= 90; ++i) {
        text += "+A" + std::to_string(i);
        expected += "+A" + std::to_string(i + 1);
    }
    // The same in groups of three inside parentheses.
    bool listed;
    std::string grouped, groupedExpected;
    // With i at 1, 4 and so on up to 88, thirty groups cover the same cells A1 to A90.
    for (int i = 1; i <= 90; i += 3) {
        if (i > 1) {
            grouped += "+";
            groupedExpected += "+";
        }
        grouped += "(A" + std::to_string(i) + "+A" + std::to_string(i + 1) + "+A" + std::to_string(i + 2) + ")";
        groupedExpected += "(A" + std::to_string(i + 1) + "+A" + std::to_string(i + 2) + "+A" +
                           std::to_string(i + 3) + ")";
    }
    EXPECT_EQ(relocate(text.c_str(), 0, 0, 0, 1, &listed), expected);
    EXPECT_EQ(relocate(grouped.c_str(), 0, 0, 0, 1, &listed), groupedExpected);
}
