// Sorting the entry cells of a table: the cell map, the sort area and its
// refusals, the value comparison, moving whole rows, and undoing it.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/ibrec.h"
#include "model/objtypes.h"
#include "rtdatabase/tbsort.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// A cell: column, row, data type and value written as in the tests of the
// report data ("" none, "#n" a short, else text).
struct Cell {
    // The numbers go into the cell's box unchanged. Cell i of a list becomes box i + 2, behind the
    // field and the head box.
    int16_t column, row, type;
    std::string value;
};

// Besides the forms named above, "-" gives a real block that holds no value, while "" gives no
// handle at all. The caller owns the result. "#2" skips the sign and becomes the short 2.
GmHandle valueOf(const std::string& s)
{
    if (s.empty()) return nullptr;
    if (s == "-") return rdbtest::blockOf(rdbtest::emptyBlock());
    if (s[0] == '#') return rdbtest::blockOf(rdbtest::shortBlock(static_cast<int16_t>(atoi(s.c_str() + 1))));
    return rdbtest::blockOf(rdbtest::textBlock(s));
}

// Turns a value back into the notation of valueOf(), so that expected cells can be written as
// strings. The kind is the 16-bit word at byte 4 and the data starts at byte 6; a kind other than
// 0 and 91 is read as text ending in a NUL.
std::string valueTextOf(GmHandle v)
{
    if (!v) return "";
    GmLock<uint8_t> p(v);
    int16_t kind;
    memcpy(&kind, p.get() + 4, 2);
    if (kind == 0) return "-";
    if (kind == 91) {
        int16_t n;
        memcpy(&n, p.get() + 6, 2);
        return "#" + std::to_string(n);
    }
    return reinterpret_cast<const char*>(p.get() + 6);
}

// Boxes: one field before the table, the head box, then the cells.
struct Boxes {
    explicit Boxes(const std::vector<Cell>& cells)
    {
        InputBoxRec field = {};
        field.kind = 41;
        field.column = field.row = 254;
        boxes.push_back(field);
        InputBoxRec head = {};
        head.kind = kObtTable;
        // Head and cells carry the same object value, which ties them to one table; the field
        // before them keeps null.
        head.object = reinterpret_cast<GmHandle>(this);
        head.column = head.row = 255;
        boxes.push_back(head);
        for (const Cell& c : cells) {
            // Starting from a copy of the head gives the cell the table's kind and object.
            InputBoxRec b = head;
            b.column = c.column;
            b.row = c.row;
            b.dataType = c.type;
            b.flags = kIbfSingleLine;
            // The box owns this handle until the destructor frees it. A copy of Boxes would free
            // it twice, so sortBoxes() takes a reference.
            b.value = valueOf(c.value);
            boxes.push_back(b);
        }
    }
    ~Boxes()
    {
        for (InputBoxRec& b : boxes) gmFree(b.value);
    }
    int16_t count() const { return static_cast<int16_t>(boxes.size()); }
    std::string at(size_t i) const { return valueTextOf(boxes[i].value); }
    std::vector<InputBoxRec> boxes;
};

// Map, area and sort in one go; the error code when refused.
int sortBoxes(Boxes& b, int16_t key, bool ascending, GmHandle* record)
{
    // The error code outlives a call, so it is cleared to make sure that a code read below comes
    // from this run.
    tbSortClearError();
    TbSortRec rec = {-1, -1, -1, -1, 0, 0, nullptr, 0, 0, 0};
    // The three calls need this order, as each works on what the one before put into rec. The
    // first refusal skips the rest and leaves its code. The argument 1 is the index of the head
    // box.
    bool ok = tbSortCellMap(b.boxes.data(), b.count(), 1, &rec) &&
              tbSortFindArea(b.boxes.data(), b.count(), key, &rec) &&
              tbSortApply(b.boxes.data(), b.count(), key, ascending, &rec, record);
    // The cell map is freed after success and refusal alike; the undo record is left to the
    // caller.
    gmFree(rec.cellMap);
    return ok ? 0 : tbSortError();
}
}  // namespace

TEST(TbSort, TextsAnyCaseBothWaysWithTheirRowsAndEmptiesLast)
{
    // Declared outside the inner block so that the boxes are gone before the leak count is read.
    LeakCheck leaks;
    {
        // Column 0 Item, column 1 Qty; rows 0 to 3 (row 2 has no item).
        Boxes b({{0, 0, 3, "b"}, {1, 0, 4, "#2"}, {0, 1, 3, "A"}, {1, 1, 4, "#1"},
                 {0, 2, 3, ""}, {1, 2, 4, "#9"}, {0, 3, 3, "c"}, {1, 3, 4, "#3"}});
        GmHandle record = nullptr;
        ASSERT_EQ(0, sortBoxes(b, 0, true, &record));
        // Case is ignored, so A comes before b, and each Qty travels with its item. The row
        // without an item, #9, moves from third place to last.
        EXPECT_EQ((std::vector<std::string>{"A", "#1", "b", "#2", "c", "#3", "", "#9"}),
                  (std::vector<std::string>{b.at(2), b.at(3), b.at(4), b.at(5), b.at(6), b.at(7), b.at(8), b.at(9)}));
        GmHandle again = nullptr;
        ASSERT_EQ(0, sortBoxes(b, 0, false, &again));
        // Descending reverses only the rows that have a key; the empty one stays last.
        EXPECT_EQ((std::vector<std::string>{"c", "#3", "b", "#2", "A", "#1", "", "#9"}),
                  (std::vector<std::string>{b.at(2), b.at(3), b.at(4), b.at(5), b.at(6), b.at(7), b.at(8), b.at(9)}));
        // Undo of the second sort brings back the first order.
        tbSortUndoBoxes(b.boxes.data(), b.count(), again);
        EXPECT_EQ((std::vector<std::string>{"A", "#1", "b", "#2", "c", "#3", "", "#9"}),
                  (std::vector<std::string>{b.at(2), b.at(3), b.at(4), b.at(5), b.at(6), b.at(7), b.at(8), b.at(9)}));
        // Undo steps go backwards: this record describes the first sort, so it fits only after the
        // second has been undone.
        tbSortUndoBoxes(b.boxes.data(), b.count(), record);
        EXPECT_EQ((std::vector<std::string>{"b", "#2", "A", "#1", "", "#9", "c", "#3"}),
                  (std::vector<std::string>{b.at(2), b.at(3), b.at(4), b.at(5), b.at(6), b.at(7), b.at(8), b.at(9)}));
        // The record: the area and the rows in their sorted order.
        {
            GmLock<uint8_t> p(record);
            TbSortRec head;
            memcpy(&head, p.get(), sizeof head);
            EXPECT_EQ(0, head.firstColumn);
            EXPECT_EQ(1, head.lastColumn);
            EXPECT_EQ(0, head.firstRow);
            EXPECT_EQ(3, head.lastRow);
            EXPECT_EQ(2, head.firstBox);
            // One pair for each of the four rows.
            EXPECT_EQ(4, head.pairCount);
            TbSortPair pairs[4];
            memcpy(pairs, p.get() + sizeof head, sizeof pairs);
            // Each pair tells which row now fills that place: A came from row 1, b from row 0, c
            // from row 3 and the empty one from row 2.
            EXPECT_EQ(1, pairs[0].row);
            EXPECT_EQ(0, pairs[1].row);
            EXPECT_EQ(3, pairs[2].row);
            EXPECT_EQ(2, pairs[3].row);
        }
        gmFree(record);
        gmFree(again);
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST(TbSort, EqualKeysAndEmptyBlocksKeepAStableTotalOrder)
{
    LeakCheck leaks;
    {
        // An empty block (kind 0) counts as missing: last both ways.
        Boxes b({{0, 0, 4, "-"}, {0, 1, 4, "#5"}, {0, 2, 4, ""}, {0, 3, 4, "#5"}, {0, 4, 4, "#1"}});
        b.boxes[3].dataType = b.boxes[5].dataType = 4;
        GmHandle r1 = nullptr, r2 = nullptr;
        ASSERT_EQ(0, sortBoxes(b, 0, true, &r1));
        EXPECT_EQ("#1", b.at(2));
        EXPECT_EQ("#5", b.at(3));
        EXPECT_EQ("#5", b.at(4));
        // An empty block and a missing value compare as equal, so either may come first.
        EXPECT_TRUE(b.at(5) == "-" || b.at(5).empty());
        EXPECT_TRUE(b.at(6) == "-" || b.at(6).empty());
        ASSERT_EQ(0, sortBoxes(b, 0, false, &r2));
        EXPECT_EQ("#5", b.at(2));
        EXPECT_EQ("#5", b.at(3));
        EXPECT_EQ("#1", b.at(4));
        gmFree(r1);
        gmFree(r2);
    }
    struct Case {
        std::string a, b;
        bool ascending;
        int want;
    };
    // A result of 1 puts a behind b. Missing values stay behind in both directions, and numbers
    // come before texts when ascending. #2 sorts before #10 because numbers are compared by value;
    // as text, 10 would come first.
    const Case cases[] = {
        {"", "#1", true, 1},   {"", "#1", false, 1},  {"#1", "", false, -1}, {"-", "#1", true, 1},
        {"-", "", true, 0},    {"a", "B", true, -1},  {"a", "B", false, 1},  {"#2", "#10", true, -1},
        {"b", "B", true, 0},   {"#3", "a", true, -1}, {"a", "#3", true, 1},
    };
    for (const Case& c : cases) {
        GmHandle a = valueOf(c.a), b = valueOf(c.b);
        EXPECT_EQ(c.want, tbSortCompareValues(a, b, c.ascending)) << c.a << " " << c.b << " " << c.ascending;
        gmFree(a);
        gmFree(b);
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST(TbSort, RefusalsHaveTheirCodesAndTexts)
{
    LeakCheck leaks;
    struct Case {
        std::vector<Cell> cells;
        int16_t key;
        int error;
        const char* text;
    };
    // The second case has no cell for column 1 in its second row, hence code 7. The last has cells
    // in column 0 only but asks for key 1, so no area is found.
    const Case cases[] = {
        {{{0, 0, 3, "a"}, {1, 0, 3, "b"}}, 0, 6, "Only one row.  No need to sort"},
        {{{0, 0, 3, "a"}, {1, 0, 3, "b"}, {0, 1, 3, "c"}}, 0, 7, "To sort, the cells in the rows must be uniform."},
        {{{0, 0, 3, "a"}, {0, 1, 4, "#1"}}, 0, 3, "Different data types in same column. Can not sort"},
        {{{0, 0, 14, "a"}, {0, 1, 14, "b"}}, 0, 4, "Can not sort Quillvane text objects"},
        {{{0, 0, 10, "a"}, {0, 1, 10, "b"}}, 0, 5, "Can not sort Quillvane objects"},
        {{{0, 1, 3, "a"}, {0, 2, 3, "b"}}, 1, 1, "No entry cells to sort"},
    };
    for (const Case& c : cases) {
        Boxes b(c.cells);
        GmHandle record = nullptr;
        EXPECT_EQ(c.error, sortBoxes(b, c.key, true, &record));
        // A refusal creates no record, so there is nothing to free here.
        EXPECT_EQ(nullptr, record);
        EXPECT_STREQ(c.text, tbSortErrorText(c.error));
        EXPECT_EQ("a", b.at(2));
    }
    // No case above produces code 2, so only its text is checked. 0 and 8 lie outside the codes
    // and have no text.
    EXPECT_STREQ("Non-entry cell in sort area.  Can not sort", tbSortErrorText(2));
    EXPECT_EQ(nullptr, tbSortErrorText(0));
    EXPECT_EQ(nullptr, tbSortErrorText(8));
    tbSortClearError();
    // A sortable type leaves the error code alone, while each refused type overwrites it.
    EXPECT_TRUE(tbSortableType(31));
    EXPECT_EQ(0, tbSortError());
    EXPECT_FALSE(tbSortableType(14));
    EXPECT_EQ(4, tbSortError());
    EXPECT_FALSE(tbSortableType(2));
    EXPECT_EQ(5, tbSortError());
    EXPECT_EQ(0, leaks.delta());
}

TEST(TbSort, ADamagedUndoRecordChangesNothing)
{
    LeakCheck leaks;
    {
    Boxes b({{0, 0, 3, "b"}, {0, 1, 3, "a"}});
    const uint8_t junk[30] = {0xFF, 0x7F, 0, 0, 0xFF, 0x7F, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    GmHandle r = gmFromBytes(junk, sizeof junk);
    tbSortUndoBoxes(b.boxes.data(), b.count(), r);
    // The cells are the evidence here: both must still be in their starting order.
    EXPECT_EQ("b", b.at(2));
    EXPECT_EQ("a", b.at(3));
    gmFree(r);
    }
    EXPECT_EQ(0, leaks.delta());
}
