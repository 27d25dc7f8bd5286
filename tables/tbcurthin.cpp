// Thin version: current-cell calls, until the in-place cell editing lands.
#include "tables/tbcurthin.h"

void tbFlushCellEdit() {}
void tbEndCellEdit(HWND) {}
void tbBeginCellEdit(HWND, int16_t, int16_t) {}
void tbMoveCellEdit(HWND) {}
bool tbIsCellEditing() { return false; }
