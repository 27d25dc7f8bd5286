// Which table commands the menus offer: the enable arrays of the Edit, Text,
// Field and Table popups and of the Switch and Fill sub-menus, by position,
// for a table or report table that is edited or selected as an object, read
// from the edit table and its cell selection. Pure functions of the state
// record; the caller fills undo and paste, which live above this floor.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "foundation/gm.h"

// Positions of the popups whose items are set by position.
enum {
    kTbMenuEditItems = 11,
    kTbMenuFieldItems = 12,
    kTbMenuTableItems = 17,
    kTbMenuDirItems = 4,
    kTbMenuTextSpell = 18,
};

// What the menus are told about the table.
struct TbMenuState {
    bool editing = false;   // in table edit mode; false: selected as an object
    bool report = false;    // a report table
    int frameKind = 0;      // low byte of the frame word; 3 rounded
    int tabSeq = -1;        // 1 along the rows, 0 down the columns, -1 no table
    int columns = 0, rows = 0;
    // The cell selection (edit mode only).
    uint16_t shape = 0;     // kTbSel* flags, 0 without a selection
    bool valid = false;     // the first corner is a cell of the table
    int firstColumn = -1, firstRow = -1, lastColumn = -1, lastRow = -1;
    bool joined = false;    // the first corner is a joined cell
    bool oneJoin = false;   // the selection is exactly one joined range
    bool allEntry = false;  // every uncovered selected cell is an entry cell
    bool anchorEntry = false;
    int focusFlag = 0;      // the range's focus flag (1 takes the focus)
    bool cellEdited = false;
    // Filled by the caller.
    bool undo = false;      // an undo step is available
    bool paste = false;     // the clipboard holds cells to paste
};

// The state of the edit table and its selection; false (and the record
// untouched) when no table is edited.
bool tbMenuReadEdit(TbMenuState* out);
// The state of a table or report table object; false for anything else.
bool tbMenuReadObj(GmHandle obj, TbMenuState* out);

bool tbMenuSingle(const TbMenuState& s);
// Edit popup, 11 positions (cell text closed; with an open text the editor's
// state comes first and tbMenuEditOverText turns the table's items on).
std::vector<int16_t> tbMenuEditFlags(const TbMenuState& s);
// Text popup of n positions: Font, Size, Character Spacing and Spell with a
// selection, the rest greyed (cell text closed).
std::vector<int16_t> tbMenuTextFlags(const TbMenuState& s, int n);
// Field popup, its first 12 positions.
std::vector<int16_t> tbMenuFieldFlags(const TbMenuState& s);
// Whether Set Focus is checked, given the Field flags.
bool tbMenuFocusChecked(const TbMenuState& s, const std::vector<int16_t>& field);
// Table popup, 17 positions.
std::vector<int16_t> tbMenuTableFlags(const TbMenuState& s);
// Switch (635-638) and Fill (673-676): Left, Right, Up, Down.
std::vector<int16_t> tbMenuSwitchFlags(const TbMenuState& s);
std::vector<int16_t> tbMenuFillFlags(const TbMenuState& s);
// Whether item 671 is on and then reads "&Unjoin".
bool tbMenuJoinOn(const TbMenuState& s);
// Whether item 205 reads "&Delete..." while a cell text is open.
bool tbMenuDeleteDots(const TbMenuState& s);

// The table's tool-bar state in edit mode: while a cell text is open paste
// on, cut and copy off; otherwise paste when the clipboard holds cells, cut
// and copy with a selection. All off outside table edit.
void tbEditState(HWND view, bool* cut, bool* copy, bool* paste);
