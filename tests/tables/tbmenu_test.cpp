// The table menus' enable arrays by position, read from a real edit table
// and its selection (a table of selections), then from state records for
// report tables, tables selected as objects and an open cell text; and the
// tool-bar state of table edit mode.
#include "tests/tables/tbcelltest.h"
#include "tables/tbmenu.h"

namespace {
std::string shown(const std::vector<int16_t>& f)
{
    std::string s;
    for (int16_t v : f) s += v ? '1' : '0';
    return s;
}

// Three columns, four rows; A1 joined over B1; C3 an entry cell, C4 an
// entry cell with an equation.
TbSpec sampleSpec()
{
    TbSpec s;
    s.joins = {{0, 0, 2, 1}};
    s.entries = {{2, 2, ""}, {2, 3, "A4+B4"}};
    return s;
}

struct Sel {
    int c0, r0, c1, r1;   // -1: no selection
};

struct Expected {
    const char* what;
    Sel sel;
    // Edit: Undo, -, Cut, Copy, Paste, -, Delete, Insert, -, Select All, Clone.
    const char* edit;
    // Field: Align, Border, Edit Option, Data Type, Number, Equation, Focus,
    // -, All Properties, -, Corner, Height.
    const char* field;
    // Table: Frame, Corner, Tab Sequence, -, Width, Height, Insert, -,
    // Switch, Fill, Clear, Join, Indexing, Set Entry, -, Database, Commit.
    const char* table;
    const char* switches;   // Left, Right, Up, Down
    const char* fill;
    bool unjoin, focus;
};

const Expected kCases[] = {
    {"one plain cell B2", {1, 1, 1, 1}, "00010011010", "110000000000", "10101110101011011", "1111", "0000", false,
     false},
    {"the joined cell A1", {0, 0, 1, 0}, "00110011010", "110000000000", "10101100101111011", "0101", "1100", true,
     false},
    {"the whole table", {0, 0, 2, 3}, "00110001010", "110000000000", "10101100011111011", "0000", "1111", false,
     false},
    {"the entry cells C3:C4", {2, 2, 2, 3}, "00110000010", "111110100000", "10101100111111011", "1010", "0011", false,
     true},
    {"the equation cell C4", {2, 3, 2, 3}, "00010011010", "111111101000", "10101110101011011", "1010", "0000", false,
     true},
    {"column B, widened over the join", {1, 0, 1, 3}, "00110011010", "110000000000", "10101100111111011", "0100",
     "1111", false, false},
    {"nothing", {-1, -1, -1, -1}, "00000000010", "000000000000", "10101100000000011", "0000", "0000", false, false},
};
}  // namespace

TEST_F(TbCellTest, MenuArraysFollowTheSelection)
{
    open(sampleSpec());
    for (const Expected& c : kCases) {
        if (c.sel.c0 < 0)
            tbSelReset();
        else
            select(c.sel.c0, c.sel.r0, c.sel.c1, c.sel.r1);
        TbMenuState s;
        ASSERT_TRUE(tbMenuReadEdit(&s)) << c.what;
        EXPECT_TRUE(s.editing);
        EXPECT_FALSE(s.report);
        EXPECT_EQ(shown(tbMenuEditFlags(s)), c.edit) << c.what;
        const std::vector<int16_t> field = tbMenuFieldFlags(s);
        EXPECT_EQ(shown(field), c.field) << c.what;
        EXPECT_EQ(shown(tbMenuTableFlags(s)), c.table) << c.what;
        EXPECT_EQ(shown(tbMenuSwitchFlags(s)), c.switches) << c.what;
        EXPECT_EQ(shown(tbMenuFillFlags(s)), c.fill) << c.what;
        EXPECT_EQ(tbMenuJoinOn(s) && s.oneJoin, c.unjoin) << c.what;
        EXPECT_EQ(tbMenuFocusChecked(s, field), c.focus) << c.what;
    }
}

TEST_F(TbCellTest, MenuStateReadsTheHeaderAndNothingWithoutAnEditTable)
{
    TbSpec spec = sampleSpec();
    spec.frameStyle = 0x0103;
    open(spec);
    TbMenuState s;
    ASSERT_TRUE(tbMenuReadEdit(&s));
    EXPECT_EQ(s.columns, 3);
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(s.frameKind, 3);
    EXPECT_FALSE(s.cellEdited);
    // A rounded frame lights Edit Corner.
    select(1, 1, 1, 1);
    ASSERT_TRUE(tbMenuReadEdit(&s));
    EXPECT_EQ(shown(tbMenuTableFlags(s)), "11101110101011011");
    // One cell open for typing: Field's Equation and All Properties wait.
    select(2, 3, 2, 3);
    ASSERT_TRUE(tbBeginCellEdit(view, 1, 1));
    ASSERT_TRUE(tbMenuReadEdit(&s));
    EXPECT_TRUE(s.cellEdited);
    EXPECT_EQ(shown(tbMenuFieldFlags(s)), "111110100000");
    tbEndCellEdit(view);
    tbCloseEdit();
    s = TbMenuState();
    s.columns = 7;
    EXPECT_FALSE(tbMenuReadEdit(&s));
    EXPECT_EQ(s.columns, 7);
}

TEST_F(TbCellTest, ReportTablesInEditMode)
{
    TbSpec spec;
    spec.type = 54;
    spec.rows = 2;
    spec.entries = {{0, 1, ""}, {1, 1, ""}, {2, 1, ""}};
    open(spec);
    const struct {
        const char* what;
        Sel sel;
        const char* field;
        const char* table;
        const char* switches;
        const char* fill;
    } cases[] = {
        // Report tables: Align, Number for entry cells, All Properties for
        // one; no Tab Sequence, Insert, Join, Indexing, Set Entry, Commit.
        {"A1:B2", {0, 0, 1, 1}, "100000000000", "10001100111000010", "0100", "1100"},
        {"B2, an entry cell", {1, 1, 1, 1}, "100010001000", "10001100101000010", "1100", "0000"},
        {"A2:C2, the entry row", {0, 1, 2, 1}, "100010000000", "10001100111000010", "0000", "1100"},
    };
    for (const auto& c : cases) {
        select(c.sel.c0, c.sel.r0, c.sel.c1, c.sel.r1);
        TbMenuState s;
        ASSERT_TRUE(tbMenuReadEdit(&s)) << c.what;
        EXPECT_TRUE(s.report) << c.what;
        EXPECT_EQ(shown(tbMenuFieldFlags(s)), c.field) << c.what;
        EXPECT_EQ(shown(tbMenuTableFlags(s)), c.table) << c.what;
        EXPECT_EQ(shown(tbMenuSwitchFlags(s)), c.switches) << c.what;
        EXPECT_EQ(shown(tbMenuFillFlags(s)), c.fill) << c.what;
    }
}

TEST(TbMenuFlags, TablesSelectedAsObjects)
{
    const struct {
        const char* what;
        int16_t type, frame;
        const char* field;
        const char* table;
    } cases[] = {
        {"table", 45, 0, "111000000000", "10101100000000011"},
        {"table, rounded", 45, 3, "111000000000", "11101100000000011"},
        {"report table", 54, 1, "100000000000", "10000000000000010"},
        {"report table, rounded", 54, 3, "100000000000", "11000000000000010"},
    };
    for (const auto& c : cases) {
        TbSpec spec;
        spec.type = c.type;
        spec.frameStyle = c.frame;
        GmHandle t = tbMakeTable(spec);
        TbMenuState s;
        ASSERT_TRUE(tbMenuReadObj(t, &s)) << c.what;
        gmFree(t);
        EXPECT_FALSE(s.editing);
        EXPECT_EQ(shown(tbMenuFieldFlags(s)), c.field) << c.what;
        EXPECT_EQ(shown(tbMenuTableFlags(s)), c.table) << c.what;
        // Switch and Fill act on cells only while the table is edited.
        EXPECT_EQ(shown(tbMenuSwitchFlags(s)), "0000") << c.what;
        EXPECT_EQ(shown(tbMenuFillFlags(s)), "0000") << c.what;
    }
    TbMenuState none;
    EXPECT_FALSE(tbMenuReadObj(nullptr, &none));
}

TEST(TbMenuFlags, SwitchAtTheCornersOfAPlainTable)
{
    // One cell of a 3 x 4 table without joins: Left, Right, Up, Down.
    const struct {
        int c, r;
        const char* switches;
    } cases[] = {{0, 0, "0101"}, {2, 0, "1001"}, {0, 3, "0110"}, {2, 3, "1010"}, {1, 2, "1111"}};
    for (const auto& c : cases) {
        TbMenuState s;
        s.editing = true;
        s.columns = 3;
        s.rows = 4;
        s.shape = 1;
        s.valid = true;
        s.firstColumn = s.lastColumn = c.c;
        s.firstRow = s.lastRow = c.r;
        EXPECT_EQ(shown(tbMenuSwitchFlags(s)), c.switches) << c.c << "," << c.r;
        EXPECT_EQ(shown(tbMenuFillFlags(s)), "0000") << c.c << "," << c.r;
        s.report = true;
        EXPECT_EQ(shown(tbMenuSwitchFlags(s)).substr(2), "00") << c.c << "," << c.r;
    }
}

TEST(TbMenuFlags, TextPopupAndTheEditMenusUndoAndPaste)
{
    TbMenuState s;
    s.editing = true;
    // Font, Size, Character Spacing and Spell, only with a selection.
    EXPECT_EQ(shown(tbMenuTextFlags(s, 21)), "000000000000000000000");
    s.shape = 1;
    s.valid = true;
    EXPECT_EQ(shown(tbMenuTextFlags(s, 21)), "111000000000000000100");
    EXPECT_EQ(shown(tbMenuTextFlags(s, 2)), "11");
    s.undo = s.paste = true;
    EXPECT_EQ(shown(tbMenuEditFlags(s)), "10011011010");
    // Paste goes only into a selection.
    s.shape = 0;
    s.valid = false;
    EXPECT_EQ(shown(tbMenuEditFlags(s)), "10000000010");
    s.columns = 2;
    s.rows = 2;
    EXPECT_TRUE(tbMenuDeleteDots(s));
    s.rows = 1;
    EXPECT_FALSE(tbMenuDeleteDots(s));
}

TEST_F(TbCellTest, ToolBarStateWhileACellIsEdited)
{
    bool cut = true, copy = true, paste = true;
    tbEditState(view, &cut, &copy, &paste);
    EXPECT_FALSE(cut || copy || paste) << "no edit table";
    open(sampleSpec());
    tbSelReset();
    tbEditState(view, &cut, &copy, &paste);
    EXPECT_FALSE(cut);
    EXPECT_FALSE(copy);
    select(0, 1, 1, 2);
    tbEditState(view, &cut, &copy, &paste);
    EXPECT_TRUE(cut);
    EXPECT_TRUE(copy);
    ASSERT_TRUE(tbBeginCellEdit(view, 1, 1));
    tbEditState(view, &cut, &copy, &paste);
    EXPECT_FALSE(cut);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(paste);
    tbEditState(view, nullptr, nullptr, nullptr);
}
