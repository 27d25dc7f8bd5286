// Thin version: the DataView's remaining dialogs, imports, export and narrowing answer 0 until their own work lands.
#include "rtdatabase/dvcmdthin.h"

int dvImportXrc(HWND) { return 0; }
int dvImportFixed(HWND) { return 0; }
int dvImportDelimited(HWND) { return 0; }
int dvExport(HWND) { return 0; }
int dvRepairDb(HWND) { return 0; }
int dvQueryCommand(HWND, int, LPARAM) { return 0; }
