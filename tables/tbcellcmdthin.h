// Thin version: the table cell commands of the edit mode answer "not done"
// (false) and change nothing, until the table commands land.
#pragma once
#include <windows.h>
#include <cstdint>

// Field (cell) menu and the alignment tool buttons (420-426).
bool tbCellsAlignCmd(HWND view, int id);
bool tbCellsBorderDlg(HWND view);
bool tbCellsNumberDlg(HWND view);
bool tbCellsAlignDlg(HWND view);
bool tbCellsToggleFocus(HWND view);
bool tbCellsDataTypeDlg(HWND view);
bool tbCellPropsDlg(HWND view);
bool tbCellEquationDlg(HWND view);
bool tbCellsEditOptDlg(HWND view);
bool tbCellsSetEntry(HWND view, int how);
bool tbCellsSetEditBit(HWND view, int on);
// Table menu.
bool tbIndexCells(HWND view);
bool tbSpellCells(HWND view);
// Report tables: their Delete and Style.
bool rptbDeleteCmd(HWND view);
bool rptbStyleCmd(HWND view);
