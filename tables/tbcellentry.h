// The entry-cell commands on the selected cells of the edit table: entry
// on (677) or off (678), number format (520), data type (526), focus (523)
// and all properties of the first cell (527). Every handler works on the
// normalised selection (covered cells of joins included) and answers
// whether it changed something; without a selection, or on Cancel, nothing
// changes and the answer is false. A changing handler marks the form
// modified and repaints the selection.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "tables/tbblock.h"

enum { kTbEntryOn = 1, kTbEntryOff = 6 };
// Extra blocks of new entry cells: rich-text entry, taking the focus.
const int16_t kTbNewEntryType = 3, kTbComputedType = 7;
const int16_t kTbFocusTakes = 1, kTbFocusSkips = 2;

// On: asks once (973, OK/Cancel) when a selected cell holds text, then
// clears the texts; cells without an extra block get a new one. Off:
// refused while a cell text is open. Then the current cell follows the
// selection.
bool tbCellsSetEntry(HWND view, int mode);
// The same on the range of two corners, without touching the current cell
// or the selection: on, every cell not covered by a join loses its text and
// a cell without an extra block gets {type 3, focus 1} and a single-line
// edit word (entry cells keep theirs); off, every cell loses its extra
// block and takes the table's default edit word. 0 when refused by Cancel
// or for an empty range or another mode, else 1.
int tbCellsMakeEntry(HWND view, const TbCell* first, const TbCell* second, int mode);

// "Number" format of the first cell (0 for an ordinary cell); OK gives it
// to every selected entry cell.
bool tbCellsNumberDlg(HWND view);
// "Cell DataType" on the first cell's type; OK: tbCellsSetDataType.
bool tbCellsDataTypeDlg(HWND view);
// Every entry cell of the range takes the type, or 7 when it has an
// equation; a changed type brings the type's default display format, a
// numeric type the edit word adjusted for it. True when a cell changed.
bool tbCellsSetDataType(const TbCell* first, const TbCell* second, int16_t type);

// The focus flag of the range: the first entry cell's (row by row) that is
// 1 or 2, else 1.
int16_t tbCellsFocusState(const TbCell* first, const TbCell* second);
// Every entry cell takes the flag, one with an equation always 2; true
// when a flag changed.
bool tbCellsSetFocus(const TbCell* first, const TbCell* second, int16_t flag);
// State 2 turns every entry cell to 1, anything else to 2.
bool tbCellsToggleFocus(HWND view);

// The "entrycell" dialog ("rptbdatacell" in report tables) on the first
// cell; OK takes alignment, edit word and font from the dialog and builds
// the cell's extra block anew (a plain cell becomes an entry cell).
bool tbCellPropsDlg(HWND view);

// The first cell's extra block copied, or the table's empty one; the
// caller frees it. None without memory.
GmHandle tbCellExtraOrDefault(int16_t column, int16_t row);
// After a change of the cell's extra block: an open text of the cell
// closes when it became an entry cell; the cell is repainted and the form
// marked modified.
void tbCellExtraChanged(HWND view, int16_t column, int16_t row);
