// The rows-object drawer of report tables.
#include "tables/rptbrows.h"
#include "model/objtypes.h"

namespace {
// Null until a drawer is installed.
RptbRowsDrawer g_drawer;
}

RptbRowsDrawer rptbSetRowsDrawer(RptbRowsDrawer drawer)
{
    // The caller can keep the previous drawer and reinstall it later.
    RptbRowsDrawer old = g_drawer;
    g_drawer = drawer;
    return old;
}

void rptbDrawRows(HDC dc, ObjRec* table, ObjRec* rows)
{
    // Objects of another type are silently skipped.
    if (g_drawer && dc && table && rows && rows->type == kObtReportRows) g_drawer(dc, table, rows);
}
