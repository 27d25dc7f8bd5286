// Thin version: the report-table Delete and Style answer "not done" until they land.
#include "tables/tbcellcmdthin.h"

bool rptbDeleteCmd(HWND) { return false; }
bool rptbStyleCmd(HWND) { return false; }
