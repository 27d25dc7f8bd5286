// Thin version: the DataView window of a database, until View Mode and the DataView land.
#include "runtime/dvthin.h"
int dvShowDb(HWND) { return 0; }
