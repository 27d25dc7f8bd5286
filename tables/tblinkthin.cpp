// Thin version: a table's database link re-read and a linked record put into a row, until the table links land.
#include "tables/tblinkthin.h"

bool tbReloadLink(HWND, GmHandle) { return false; }
void tbApplyXfer(HWND, GmHandle, int16_t, GmHandle) {}
