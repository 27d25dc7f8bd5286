// Thin version: the DataView's database repair answers 0 until the database tools land.
#include "rtdatabase/dvcmdthin.h"

int dvRepairDb(HWND) { return 0; }
