// The Edit, table-editor text and "&Text" menus while text is edited in
// place, filled from the editor's state: which positions are enabled and
// which style items checked.
#include "tests/runtime/rwstest_util.h"
#include <initializer_list>
#include "runtime/rwseditmenu.h"

namespace {
// GetMenuState gives -1 for a position the menu lacks. Both bits are then set, so such a position
// reads as disabled.
bool enabledAt(HMENU m, int pos) { return (GetMenuState(m, static_cast<UINT>(pos), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0; }
// Here the same -1 would read as checked, so ask only for ids the menu holds.
bool checkedItem(HMENU m, int id) { return (GetMenuState(m, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0; }

std::string labelOf(HMENU m, int id)
{
    char text[64] = "";
    GetMenuStringA(m, static_cast<UINT>(id), text, sizeof text, MF_BYCOMMAND);
    return text;
}

// The "&Text" menu's 20 positions: Font, Size, Spacing, Normal, then the
// styles, then Bullet (15), Date and Time (16), Tab (17), Case (18), Spell (19).
HMENU textMenu()
{
    // The tests use these positions as plain numbers: 476 stands at 15, 237 at 16, 479 at 17, 485
    // at 18 and 720 at 19. Reordering the array breaks their expectations.
    const int ids[20] = {460, 455, 470, 474, 461, 463, 462, 468, 456, 457, 478, 477, 480, 481, 482,
                         476, 237, 479, 485, 720};
    HMENU m = CreatePopupMenu();
    for (int id : ids) AppendMenuA(m, MF_STRING, static_cast<UINT_PTR>(id), "item");
    return m;
}

// The table editor's popup: Undo, -, Cut, Copy, Paste, -, Delete, Insert, -, Select All, Clone.
HMENU insertMenu()
{
    // The "-" entries are ordinary string items here, with ids 901 to 903, and start enabled. The
    // false expected at positions 1, 5 and 8 therefore has to come from rwsFillInsertMenu.
    const int ids[11] = {200, 901, 201, 202, 203, 902, 205, 206, 903, 215, 216};
    HMENU m = CreatePopupMenu();
    for (int id : ids) AppendMenuA(m, MF_STRING, static_cast<UINT_PTR>(id), id == 206 ? "&Insert" : "item");
    return m;
}

RwsTxMenuState plain()
{
    RwsTxMenuState s = {};
    s.plainEdit = true;
    s.weight = 700;
    return s;
}
}  // namespace

TEST(RwsEditMenu, PlainEditEnablesOnlyDateTimeAndSpell)
{
    HMENU m = textMenu();
    rwsFillFormatMenu(m, plain());
    // Item 463 at position 5 is greyed by this rule and still checked below: weight 700 marks it
    // even in a plain edit.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(i == 16 || i == 19, enabledAt(m, i)) << i;
    EXPECT_TRUE(checkedItem(m, 463));
    DestroyMenu(m);
}

TEST(RwsEditMenu, RichEditEnablesByTheSelectionAndTheCell)
{
    struct Case {
        bool selection, cell;
        bool bullet, tab, cases;
    };
    // The expected columns follow the first two: bullet is the reverse of selection, tab the
    // reverse of cell, and cases equals selection. With both set, only cases is on.
    const Case cases[] = {
        {false, false, true, true, false},
        {true, false, false, true, true},
        {false, true, true, false, false},
        {true, true, false, false, true},
    };
    for (const Case& c : cases) {
        // A new menu for each row keeps the states of one fill from passing for the result of the
        // next.
        HMENU m = textMenu();
        RwsTxMenuState s = {};
        s.hasSelection = c.selection;
        s.cellEdit = c.cell;
        s.weight = 400;
        rwsFillFormatMenu(m, s);
        EXPECT_EQ(c.bullet, enabledAt(m, 15));
        EXPECT_TRUE(enabledAt(m, 16));
        EXPECT_EQ(c.tab, enabledAt(m, 17));
        EXPECT_EQ(c.cases, enabledAt(m, 18));
        EXPECT_TRUE(enabledAt(m, 19));
        for (int i = 0; i < 15; ++i) EXPECT_TRUE(enabledAt(m, i)) << i;
        DestroyMenu(m);
    }
}

TEST(RwsEditMenu, StyleChecksFollowTheFormat)
{
    HMENU m = textMenu();
    RwsTxMenuState s = {};
    // Weight 700 checks 463 and the 600 further down must not, so the limit lies above 600 and no
    // higher than 700.
    s.weight = 700;
    s.italic = s.strikeout = s.superscript = true;
    s.bkMode = 2;
    rwsFillFormatMenu(m, s);
    for (int id : {463, 461, 468, 456, 478}) EXPECT_TRUE(checkedItem(m, id)) << id;
    for (int id : {462, 457, 477}) EXPECT_FALSE(checkedItem(m, id)) << id;
    // The state starts over but the menu is the same, so the second fill must also take away the
    // checks set by the first.
    s = RwsTxMenuState{};
    s.weight = 600;
    s.underline = s.subscript = s.inverse = true;
    s.bkMode = 1;
    rwsFillFormatMenu(m, s);
    for (int id : {462, 457, 477}) EXPECT_TRUE(checkedItem(m, id)) << id;
    for (int id : {463, 461, 468, 456, 478}) EXPECT_FALSE(checkedItem(m, id)) << id;
    DestroyMenu(m);
}

TEST(RwsEditMenu, EditStatesTakeUndoSelectionAndClipboardText)
{
    struct Case {
        bool undo, selection, text;
        int16_t flags[5];
    };
    const Case cases[] = {
        {false, false, false, {0, 0, 0, 0, 0}},
        {true, false, false, {1, 0, 0, 0, 0}},
        {false, true, false, {0, 0, 1, 1, 0}},
        {false, false, true, {0, 0, 0, 0, 1}},
        {true, true, true, {1, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        RwsTxMenuState s = {};
        s.canUndo = c.undo;
        s.hasSelection = c.selection;
        s.clipboardText = c.text;
        // None of the expected flags is 9, so a slot that rwsEditStatesOf leaves unwritten fails
        // the comparison.
        int16_t f[kRwsEditStates] = {9, 9, 9, 9, 9};
        rwsEditStatesOf(s, f);
        for (int i = 0; i < kRwsEditStates; ++i) EXPECT_EQ(c.flags[i], f[i]) << i;
    }
}

TEST(RwsEditMenu, TableTextPopupOffersInsertImageOnlyForRichText)
{
    HMENU m = insertMenu();
    RwsTxMenuState s = plain();
    s.hasSelection = true;
    rwsFillInsertMenu(m, s);
    const bool plainOn[11] = {false, false, true, true, false, false, false, false, false, true, false};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(plainOn[i], enabledAt(m, i)) << i;
    EXPECT_EQ("&Insert", labelOf(m, 206));
    // The same menu is filled again for rich text, so Cut and Copy must go off as well as Undo,
    // Paste and Insert come on. Select All at position 9 stays on in both fills.
    s.plainEdit = false;
    s.hasSelection = false;
    s.canUndo = s.clipboardText = true;
    rwsFillInsertMenu(m, s);
    const bool richOn[11] = {true, false, false, false, true, false, false, true, false, true, false};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(richOn[i], enabledAt(m, i)) << i;
    EXPECT_EQ("&Insert Image...", labelOf(m, 206));
    DestroyMenu(m);
}
