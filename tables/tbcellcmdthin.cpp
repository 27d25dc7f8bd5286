// Thin version: the table cell commands answer "not done" until they land.
#include "tables/tbcellcmdthin.h"

bool tbEditFrameCmd(HWND) { return false; }
bool tbSetTabSequence(HWND, int) { return false; }
bool tbIndexCells(HWND) { return false; }
bool tbDbInterfaceCmd(HWND) { return false; }
bool tbDataCommitCmd(HWND) { return false; }
bool rptbDeleteCmd(HWND) { return false; }
bool rptbStyleCmd(HWND) { return false; }
