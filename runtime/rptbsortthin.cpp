// Thin version: restoring a report table's row order does nothing yet.
#include "runtime/rptbsortthin.h"

void rptbRestoreOrder(HWND, GmHandle) {}
