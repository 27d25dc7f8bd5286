// Thin version: nothing is searched yet.
#include "rtdatabase/dvsearchthin.h"

int dvSearchColumn(HWND, const char*, const char*) { return 0; }
