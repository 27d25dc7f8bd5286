// Thin version: the table cell commands of the edit mode answer "not done"
// (false) and change nothing, until the table commands land.
#pragma once
#include <windows.h>
#include <cstdint>

// Table menu.
bool tbEditFrameCmd(HWND view);
bool tbSetTabSequence(HWND view, int sequence);
bool tbIndexCells(HWND view);
bool tbDbInterfaceCmd(HWND view);
bool tbDataCommitCmd(HWND view);
// Report tables: their Delete and Style.
bool rptbDeleteCmd(HWND view);
bool rptbStyleCmd(HWND view);
