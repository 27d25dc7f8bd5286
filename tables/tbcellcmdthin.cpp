// Thin version: the table cell commands answer "not done" until they land.
#include "tables/tbcellcmdthin.h"

bool tbCellsAlignCmd(HWND, int) { return false; }
bool tbCellsBorderDlg(HWND) { return false; }
bool tbCellsNumberDlg(HWND) { return false; }
bool tbCellsAlignDlg(HWND) { return false; }
bool tbCellsToggleFocus(HWND) { return false; }
bool tbCellsDataTypeDlg(HWND) { return false; }
bool tbCellPropsDlg(HWND) { return false; }
bool tbCellEquationDlg(HWND) { return false; }
bool tbCellsEditOptDlg(HWND) { return false; }
bool tbCellsSetEntry(HWND, int) { return false; }
bool tbCellsSetEditBit(HWND, int) { return false; }
bool tbIndexCells(HWND) { return false; }
bool tbSpellCells(HWND) { return false; }
bool rptbDeleteCmd(HWND) { return false; }
bool rptbStyleCmd(HWND) { return false; }
