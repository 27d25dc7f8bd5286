/*
 * Pins down how field type numbers map to names, classes, value kinds, date styles and default
 * formats, and how the named types appear in a combo box. The name lookup, the table and the combo
 * share one set of sixteen rows, so adding or moving a row changes the expectations of several
 * tests together. The class tests scan a range of numbers rather than sampling a few. The combo
 * tests fill first, then select or read back through the parent window and control id.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "formlogic/fldvaluetype.h"

TEST(FieldTypes, NamesOfTableRowsAndTheStateType)
{
    // The result tells whether the type is a row of the table, not whether it has a name: 101 is
    // given its text but answers false. Types with neither a row nor a name get an empty string.
    struct Case {
        int16_t type;
        const char* name;
        bool row;
    } cases[] = {{110, "Rating", true},         {101, "State (1 or 0)", false},
                 {2, "", false},                {8, "Time", true},
                 {14, "QZ Text", true},         {19, "Date (dd/mm/yyyy)", true},
                 {23, "Text (File Name)", true}, {0, "", false},
                 {-5, "", false}};
    for (const Case& c : cases) {
        // The buffer starts as "junk" to show that it is overwritten even when the answer is
        // false.
        char out[64] = "junk";
        EXPECT_EQ(fldTypeName(c.type, out), c.row) << c.type;
        EXPECT_STREQ(out, c.name);
    }
    // The scan finds sixteen accepted types between -10 and 299, and the loop after it accepts
    // these sixteen, so together they rule out any other in that range. That loop also shows that
    // a null buffer is allowed when only the answer is wanted.
    const int16_t rows[] = {8, 9, 15, 18, 16, 19, 4, 5, 7, 3, 14, 10, 11, 12, 23, 110};
    int n = 0;
    for (int16_t t = -10; t < 300; ++t) {
        char out[64];
        n += fldTypeName(t, out) ? 1 : 0;
    }
    EXPECT_EQ(n, 16);
    for (int16_t t : rows) EXPECT_TRUE(fldTypeName(t, nullptr)) << t;
}

TEST(FieldTypes, ClassesByTheirIds)
{
    // Joins the accepted numbers from -2 to 260 into one string, so a single comparison catches
    // both a missing type and an extra one.
    auto ids = [](bool (*pred)(int16_t)) {
        std::string s;
        for (int16_t t = -2; t <= 260; ++t)
            if (pred(t)) s += std::to_string(t) + " ";
        return s;
    };
    EXPECT_EQ(ids(fldIsNumericType), "4 5 6 7 101 110 111 112 ");
    EXPECT_EQ(ids(fldIsObjectType), "10 11 12 ");
    EXPECT_EQ(ids(fldIsDateType), "9 15 16 17 18 19 60 61 ");
    EXPECT_EQ(ids(fldIsFormattedDateType), "15 16 18 19 60 61 ");
    EXPECT_EQ(ids(fldIsSqlDateTime), "60 61 ");
    EXPECT_EQ(ids(fldIsStringType), "3 8 9 12 13 15 16 18 19 20 21 22 23 31 50 60 61 ");
    // These are the numeric and string types together with 14 and 17, which belong to neither
    // class. Type 12 is an object type and still counts as a value, while 10 and 11 do not.
    EXPECT_EQ(ids(fldIsValueType),
              "3 4 5 6 7 8 9 12 13 14 15 16 17 18 19 20 21 22 23 31 50 60 61 101 110 111 112 ");
    EXPECT_TRUE(fldIsValueType(14));
    EXPECT_FALSE(fldIsValueType(10));
}

TEST(FieldTypes, ValueKindsStylesAndFormats)
{
    // A style of -1 means the type has no date style. Being a date type is not enough to get one:
    // 17 has neither a kind nor a style, and 60 and 61 share kind 300 with the styled dates but
    // have no style. Of those two, only 60 has a format of its own.
    struct Case {
        int16_t type, kind, style, format;
    } cases[] = {{8, 300, -1, 0},   {101, 91, -1, 0},  {201, 0, -1, 0},  {1, 91, -1, 0},
                 {4, 91, -1, 1},    {5, 92, -1, 1},    {100, 92, -1, 0}, {6, 93, -1, 515},
                 {7, 94, -1, 515},  {10, 83, -1, 8},   {11, 60, -1, 8},  {12, 300, -1, 8},
                 {14, 40, -1, 0},   {111, 553, -1, 0}, {112, 554, -1, 0}, {200, 140, -1, 0},
                 {9, 300, 1, 0},    {15, 300, 2, 0},   {16, 300, 3, 0},  {18, 300, 25, 0},
                 {19, 300, 26, 0},  {17, 0, -1, 0},    {60, 300, -1, 25}, {61, 300, -1, 0},
                 {0, 0, -1, 0},     {-1, 0, -1, 0},    {110, 91, -1, 0}, {2, 0, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(fldTypeToValueKind(c.type), c.kind) << c.type;
        EXPECT_EQ(fldDateStyle(c.type), c.style) << c.type;
        EXPECT_EQ(fldDefaultFormat(c.type), c.format) << c.type;
    }
}

TEST(FieldTypes, SqlDateAndTimeChecksAcceptEverything)
{
    // Neither the text nor the second argument matters: garbage and an empty string pass as a real
    // date does.
    for (const char* t : {"", "2001-02-03", "garbage", "25:99"}) {
        EXPECT_EQ(fldCheckSqlDate(t, 0), 1);
        EXPECT_EQ(fldCheckSqlTime(t, 7), 1);
    }
}

namespace {
// A plain window holding one drop-down list with id 100, like a dialog's.
struct TypeComboHost {
    HWND parent = nullptr;
    HWND combo = nullptr;
    TypeComboHost()
    {
        parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0,
                                200, 200, parent, reinterpret_cast<HMENU>(100),
                                GetModuleHandleA(nullptr), nullptr);
    }
    ~TypeComboHost() { DestroyWindow(parent); }
    int selected() const { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
    std::string item(int i) const
    {
        char buf[80] = "";
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
};
}  // namespace

TEST(FieldTypes, TableOfSixteenNames)
{
    int16_t n = 0;
    // The count is optional and repeated calls return the same pointer, so callers share one table
    // and must not free it.
    const IdTextItem* t = fldTypeTable(&n);
    ASSERT_EQ(n, 16);
    EXPECT_EQ(t[0].id, 8);
    EXPECT_STREQ(t[0].text, "Time");
    EXPECT_EQ(t[10].id, 14);
    EXPECT_STREQ(t[10].text, "QZ Text");
    EXPECT_EQ(t[15].id, 110);
    EXPECT_STREQ(t[15].text, "Rating");
    EXPECT_EQ(fldTypeTable(nullptr), t);
}

TEST(FieldTypes, ComboSelectsTheRowOfTheType)
{
    // The row is the place in the table, not the type: the table begins 8, 9, 15, 18, 16, 19, so
    // type 19 selects row 5. Type 101 has a name but no row, so nothing is selected and 0 is read
    // back.
    struct Case {
        int16_t type;
        int row;   // -1: nothing selected
        int16_t readBack;
    } cases[] = {{19, 5, 19}, {8, 0, 8}, {110, 15, 110}, {14, 10, 14}, {15, 2, 15}, {18, 3, 18}, {16, 4, 16},
                 {11, 12, 11}, {12, 13, 12}, {3, 9, 3}, {23, 14, 23}, {101, -1, 0}, {2, -1, 0}};
    for (const Case& c : cases) {
        TypeComboHost h;
        ASSERT_TRUE(h.combo);
        EXPECT_EQ(fldFillTypeCombo(h.parent, 100, c.type), c.row) << c.type;
        EXPECT_EQ(SendMessageA(h.combo, CB_GETCOUNT, 0, 0), 16);
        EXPECT_EQ(h.item(0), "Time");
        EXPECT_EQ(h.item(4), "Date (dd/mm/yy)");
        EXPECT_EQ(h.selected(), c.row);
        EXPECT_EQ(fldGetTypeCombo(h.parent, 100), c.readBack);
    }
    TypeComboHost h;
    fldFillTypeCombo(h.parent, 100, 3);
    EXPECT_EQ(h.selected(), 9);
    // Moves the selection without filling again, so the rows from the fill above must still be
    // there.
    fldSelectTypeCombo(h.parent, 100, 12);
    EXPECT_EQ(h.selected(), 13);
    EXPECT_EQ(fldGetTypeCombo(h.parent, 100), 12);
    // A type without a row clears the selection; row 13 from the step before must not linger and
    // be read back as 12.
    fldSelectTypeCombo(h.parent, 100, 17);   // a date type without a name
    EXPECT_EQ(h.selected(), -1);
    EXPECT_EQ(fldGetTypeCombo(h.parent, 100), 0);
    EXPECT_EQ(fldFillTypeCombo(h.parent, 999, 3), -1);   // no such control
    EXPECT_EQ(fldGetTypeCombo(h.parent, 999), 0);
}
