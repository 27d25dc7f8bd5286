// The font commands on the selected cells of the edit table: the font
// chooser (460), the font size dialog (455), and the face (962) and size
// (961) boxes of the status window. A cell whose font changes loses every
// font code of its text, so that the cell font applies to the whole text.
// Without a selection each tells "You must select a cell or cells in order
// to change font" (972) and answers false; each answers whether it changed
// something (the size box: whether the range has a cell). The command router
// lays the texts out again afterwards.
#pragma once
#include <windows.h>

bool tbCellsFontDlg(HWND view);
// Only the height changes, as with the size box.
bool tbCellsSizeDlg(HWND view);
bool tbCellsSetFace(HWND view, const char* face);
// The size in points (a fraction allowed); empty, 0 or not a number changes
// nothing.
bool tbCellsSetSize(HWND view, const char* size);
