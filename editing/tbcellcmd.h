// The cell commands of table edit mode that need object editing, the
// equation editor or the text editor: the alignment tool buttons, the
// equation of the first selected cell and the spell check of cell texts.
// Without a selection (the spell check: without cells holding text) each
// answers false and changes nothing.
#pragma once
#include <windows.h>

// 420 left, 421 right, 422 top, 423 bottom, 424 horizontal centre, 425
// vertical centre, 426 centre: the first cell's alignment turned by the
// command goes to every selected cell.
bool tbCellsAlignCmd(HWND view, int command);
// "Enter Equation" on the first cell's equation; OK makes the cell an entry
// cell (type 7 when it has an equation). True on OK.
bool tbCellEquationDlg(HWND view);
// Each cell with text in the selection (the whole table without one), row
// by row, is opened and spell checked; the selection is kept. True when a
// cell was checked.
bool tbSpellCells(HWND view);
