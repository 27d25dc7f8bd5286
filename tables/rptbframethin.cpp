// Thin version: the report-table frame dialog, until the report tables land.
#include "tables/rptbframethin.h"

bool rptbFrameDlg(HWND, GmHandle, COLORREF*) { return false; }
