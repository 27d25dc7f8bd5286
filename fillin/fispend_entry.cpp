// Thin version: no commands run and nothing is recalculated, until the
// box-event work lands.
#include "fillin/fispend_entry.h"

int ibRunEntryExit(HWND, const InputBoxRec*, int16_t, int32_t) { return 1; }
int ibRecalcAll(HWND) { return 1; }
