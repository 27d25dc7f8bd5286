// Thin version: no find window opens until finding lands.
#include "editor/txfind.h"

int txFindOpen(HWND) { return 0; }
int txFindNext(HWND) { return 0; }
void txFindClose() {}
