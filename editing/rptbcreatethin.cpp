// Thin version: report-table creation makes nothing.
#include "editing/rptbcreatethin.h"

GmHandle rptbCreateByDrag(HWND, LPARAM) { return nullptr; }
