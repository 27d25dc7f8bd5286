// Thin version: the data rows of a report table, drawn by the runtime's
// report output; the design program's counterpart draws nothing, until the
// report tables land.
#pragma once
#include <windows.h>
#include "model/obj.h"

void rptbDrawRows(HDC dc, ObjRec* table, ObjRec* rows);
