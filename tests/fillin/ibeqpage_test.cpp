// A page's prepared equations: prepared once and kept until an equation,
// the page or its boxes change; recalculating over them gives every value,
// message, beep and report entry that evaluating each field's text gives.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/ibaccess.h"
#include "fillin/ibeqpage.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "foundation/dw.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsview.h"

using namespace fistest;
using namespace ibtest;

namespace {
struct Field {
    const char* name;
    int16_t dataType;
    const char* equation;   // null: an entry field
    const char* typed;      // typed into an entry field; null leaves it empty
};

GmHandle objectOf(const Field& f, int row)
{
    if (!f.equation) return field(f.name, f.dataType, at(720, 480 * row));
    return withProp(field(f.name, f.dataType, at(720, 480 * row), kObtEquationField), kFpEquation, f.equation);
}

struct IbEqPage : PageBoxesTest {
    HWND show(const std::vector<Field>& fields)
    {
        std::vector<GmHandle> objects;
        for (size_t i = 0; i < fields.size(); ++i) objects.push_back(objectOf(fields[i], static_cast<int>(i)));
        HWND w = pageWindow(host, formOf({objects}));
        fisBuildPage(w, -1, false);
        for (size_t i = 0; i < fields.size(); ++i)
            if (!fields[i].equation && fields[i].typed) type(w, static_cast<int16_t>(i), fields[i].typed);
        return w;
    }
    static void type(HWND w, int16_t n, const char* text)
    {
        ASSERT_NE(-1, ibSetValueTextAt(w, n, text, static_cast<int32_t>(strlen(text)) + 1)) << text;
    }
    static std::string shown(HWND w, int16_t n)
    {
        GmHandle value = ibGetValue(w, n);
        if (!value) return "<none>";
        double d = 0;
        if (valKind(value) != kValText && valGetDouble(value, &d)) {
            char buf[64];
            snprintf(buf, sizeof buf, "%.17g", d);
            return buf;
        }
        return textOf(value);
    }
    static std::vector<std::string> values(HWND w)
    {
        std::vector<std::string> all;
        for (int16_t i = 0; i < ibCount(w); ++i) all.push_back(shown(w, i));
        return all;
    }
    static std::string report(HWND w)
    {
        HWND out = wsGetOutputWnd(w);
        if (!out) return "<no report>";
        GmHandle t = dwGetText(out);
        std::string s;
        if (t) {
            GmLock<char> p(t);
            s = p.get();
        }
        gmFree(t);
        return s;
    }
    // What one window told while it recalculated.
    struct Told {
        std::vector<std::string> values;
        std::string report;
        size_t boxes = 0, beeps = 0;
    };
    static Told recalc(HWND w, bool prepared)
    {
        MsgRecorder rec;
        if (prepared) ibRecalcAll(w);
        else ibRecalcByText(w, 0);
        Told t;
        t.values = values(w);
        t.report = report(w);
        t.boxes = rec.realBoxes();
        t.beeps = rec.beeps();
        return t;
    }
    // The same page in two windows: one recalculated over its prepared
    // equations, the other by the fields' texts; both twice (the second run
    // reads what the first computed).
    void expectAlike(const std::vector<Field>& fields, const std::string& what)
    {
        HWND byText = show(fields), prepared = show(fields);
        for (int run = 0; run < 2; ++run) {
            const Told a = recalc(byText, false), b = recalc(prepared, true);
            EXPECT_EQ(a.values, b.values) << what << " run " << run;
            EXPECT_EQ(a.report, b.report) << what << " run " << run;
            EXPECT_EQ(a.boxes, b.boxes) << what << " run " << run;
            EXPECT_EQ(a.beeps, b.beeps) << what << " run " << run;
        }
        EXPECT_EQ(1, ibPreparedCount(prepared)) << what;
        DestroyWindow(byText);
        DestroyWindow(prepared);
    }
};

// The object behind box n.
GmHandle objectAt(HWND w, int16_t n)
{
    const InputBoxRec* b = ibLockBox(w, n);
    GmHandle h = b ? b->object : nullptr;
    if (b) ibUnlockList(w);
    return h;
}
}  // namespace

TEST_F(IbEqPage, PreparedOnceUntilAnEquationOrThePageChanges)
{
    MsgRecorder rec;
    HWND w = show({{"Qty", 4, nullptr, "3"},
                   {"Price", 7, nullptr, "2.5"},
                   {"Total", 7, "#Qty*#Price", nullptr},
                   {"Tax", 7, "#Total*2", nullptr}});
    const struct {
        const char* step;
        const char* total;
        const char* tax;
        int prepared;
    } steps[] = {
        {"first", "7.5", "15", 1},
        {"again", "7.5", "15", 1},
        {"Qty 4", "10", "20", 1},
        {"Total's equation", "6.5", "13", 2},
        {"rebuilt", "4.5", "9", 3},
    };
    for (const auto& s : steps) {
        const std::string step = s.step;
        if (step == "Qty 4") type(w, 0, "4");
        if (step == "Total's equation") {
            GmHandle total = objectAt(w, 2);
            ASSERT_NE(nullptr, total);
            EXPECT_EQ(total, withProp(total, kFpEquation, "#Qty+#Price"));
        }
        if (step == "rebuilt") {
            fisBuildPage(w, -1, false);
            type(w, 0, "2");
            type(w, 1, "2.5");
        }
        EXPECT_EQ(1, ibRecalcAll(w));
        EXPECT_EQ(s.total, shown(w, 2)) << s.step;
        EXPECT_EQ(s.tax, shown(w, 3)) << s.step;
        EXPECT_EQ(s.prepared, ibPreparedCount(w)) << s.step;
    }
    EXPECT_EQ(0u, rec.count());
}

// Box order, data types and their rounding, truth values, the prefixes, and
// every failure: told and stored alike.
TEST_F(IbEqPage, PreparedRunsTellAndStoreAsTheTextsDo)
{
    const std::vector<Field> inputs = {{"A", 7, nullptr, "2.5"},
                                       {"B", 4, nullptr, "3"},
                                       {"Blank", 5, nullptr, nullptr},
                                       {"F", 6, nullptr, "1.25"},
                                       {"T", 3, nullptr, "t"}};
    const struct {
        const char* equation;
        int16_t dataType;
    } cases[] = {
        {"#A*#B", 7},
        {"#A*#B", 4},          // 7.5 rounded for a Short Integer
        {"#A/3", 6},           // a Float
        {"#A/3", 5},
        {"#B>2 && !(#A<1)", 7},
        {"MAX(#A,#B,#F)-MIN(#A,#F)", 7},
        {"SUM(#A,#B,#F)/AVERAGE(#A,#B)", 7},
        {",#Blank+#A", 7},     // empty counts as zero
        {",#Blank", 7},        // every field empty: empty
        {"\"x,#Blank+1", 7},
        {"#A/0", 7},           // division by zero
        {"#B%0", 7},
        {"SQRT(0-#A)", 7},
        {"#A+", 7},            // syntax
        {"#A #B", 7},          // missing operator
        {"(#A+1", 7},
        {"#Nowhere*2", 7},     // no such field
        {"#Blank+1", 7},       // no value
        {"#T+1", 7},           // not a number
        {"#Late+1", 7},        // a field computed after this one
        {"#A+B1", 7},          // a cell of no table
        {"SUM(A1:B2)", 7},
        {"#A*1e308*10", 7},
    };
    for (const auto& c : cases) {
        std::vector<Field> fields = inputs;
        fields.push_back({"E", c.dataType, c.equation, nullptr});
        fields.push_back({"Late", 7, "#A*4", nullptr});
        expectAlike(fields, c.equation);
    }
}

// Seeded random equations over the page's fields, each field's equation
// reading the others: the same values and the same tellings.
TEST_F(IbEqPage, SeededRandomEquationsRunAlike)
{
    std::mt19937 rng(1420);
    const char* const atoms[] = {"#A", "#B", "#Blank", "#F", "#T", "#E0", "#E2", "#Nowhere", "2", "0", "0.5", "B1"};
    const char* const joins[] = {"+", "-", "*", "/", "%", ">", "&&", " ", ","};
    const char* const wraps[] = {"SQRT(", "MAX(", "ABS(", "(", "LN(", "!("};
    const int16_t types[] = {7, 6, 5, 4};
    for (int round = 0; round < 12; ++round) {
        std::vector<Field> fields = {{"A", 7, nullptr, "2.5"},
                                     {"B", 4, nullptr, "-3"},
                                     {"Blank", 5, nullptr, nullptr},
                                     {"F", 6, nullptr, "1.25"},
                                     {"T", 3, nullptr, "t"}};
        static std::vector<std::string> texts;
        texts.clear();
        texts.reserve(4);
        for (int e = 0; e < 4; ++e) {
            std::string t = rng() % 6 == 0 ? "," : "";
            const int parts = 1 + static_cast<int>(rng() % 4);
            for (int p = 0; p < parts; ++p) {
                if (p) t += joins[rng() % (sizeof joins / sizeof *joins)];
                const bool wrap = rng() % 3 == 0;
                if (wrap) t += wraps[rng() % (sizeof wraps / sizeof *wraps)];
                t += atoms[rng() % (sizeof atoms / sizeof *atoms)];
                if (wrap && rng() % 5) t += ")";
            }
            texts.push_back(t);
        }
        static const char* const names[] = {"E0", "E1", "E2", "E3"};
        for (int e = 0; e < 4; ++e) fields.push_back({names[e], types[rng() % 4], texts[e].c_str(), nullptr});
        std::string what;
        for (const std::string& t : texts) what += t + " | ";
        expectAlike(fields, what);
    }
}
