// Thin version: no bullet is inserted until bullets land.
#include "editor/txbullet.h"

int txInsertBullet(HWND) { return 0; }
