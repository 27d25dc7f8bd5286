// Thin version: report-table data rows, until the report tables land.
#include "tables/rptbthin.h"

void rptbDrawRows(HDC, ObjRec*, ObjRec*) {}
