// Thin version: the shape handle modes do not start.
#include "editing/shpmodethin.h"

int rrEnterEdit(HWND, GmHandle) { return 0; }
int arcEnterEdit(HWND, GmHandle) { return 0; }
int dimEnterEdit(HWND, GmHandle) { return 0; }
int cubeEnterEdit(HWND, GmHandle) { return 0; }
