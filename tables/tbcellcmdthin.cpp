// Thin version: the table cell commands answer "not done" until they land.
#include "tables/tbcellcmdthin.h"

bool tbIndexCells(HWND) { return false; }
