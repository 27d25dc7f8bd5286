// Thin version: the cell commands of table edit mode whose handlers come with
// the later table work; each answers false (not done), so that the undo
// record made for it is dropped again.
#pragma once
#include <windows.h>

bool tbApplyCurColor(HWND view);
bool tbColorCmd(HWND view, int arg);
bool tbCopyRangeToClip(HWND view);
bool tbCutCells(HWND view);
bool tbPasteCells(HWND view);
bool tbDeleteCmd(HWND view);
bool tbCellsAlignCmd(HWND view, int arg);
bool tbCellsSizeDlg(HWND view);
bool tbCellsFontDlg(HWND view);
bool tbCellsBorderDlg(HWND view);
bool tbCellsNumberDlg(HWND view);
bool tbCellsAlignDlg(HWND view);
bool tbCellsToggleFocus(HWND view);
bool tbCellsDataTypeDlg(HWND view);
bool tbCellPropsDlg(HWND view);
bool tbCellEquationDlg(HWND view);
bool tbCellsEditOptDlg(HWND view);
bool tbEditFrameCmd(HWND view);
bool tbSwitchLeft(HWND view);
bool tbSwitchRight(HWND view);
bool tbSwitchUp(HWND view);
bool tbSwitchDown(HWND view);
bool tbColWidthCmd(HWND view);
bool tbRowHeightCmd(HWND view);
bool tbDefWidthCmd(HWND view);
bool tbDefHeightCmd(HWND view);
bool tbSetTabSequence(HWND view, int arg);
bool tbFillCmd(HWND view, int arg);
bool tbCellsSetEntry(HWND view, int arg);
bool tbCellsSetEditBit(HWND view, int arg);
bool tbDbInterfaceCmd(HWND view);
bool tbDataCommitCmd(HWND view);
bool tbRowFollowEdit(HWND view, LPARAM arg);
bool tbSpellCells(HWND view);
bool tbIndexCells(HWND view);
bool tbCellsSetSize(HWND view, LPARAM arg);
bool tbCellsSetFace(HWND view, LPARAM arg);
bool tbInsertCmd(HWND view);
bool rptbDeleteCmd(HWND view);
bool rptbStyleCmd(HWND view);
