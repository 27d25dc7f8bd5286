// The data rows of a report table on a laid-out or printed page: a rows
// object (type 142) hung on the table. The table drawing calls
// rptbDrawRows; the runtime installs the drawer at start, and without one
// (the design program, which drops rows objects) nothing is drawn.
#pragma once
#include <windows.h>
#include "model/obj.h"

typedef void (*RptbRowsDrawer)(HDC dc, ObjRec* table, ObjRec* rows);
// Installs the drawer; null removes it. Answers the previous one.
RptbRowsDrawer rptbSetRowsDrawer(RptbRowsDrawer drawer);
// Draws the rows object's whole rows into the table's data rectangle.
void rptbDrawRows(HDC dc, ObjRec* table, ObjRec* rows);
