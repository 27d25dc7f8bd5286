// Thin version: every box is valid, no commands run and nothing is
// recalculated, until the validation and box-event work lands.
#include "fillin/fispend_entry.h"

bool ibValidate(HWND, const InputBoxRec*) { return true; }
int ibRunEntryExit(HWND, const InputBoxRec*, int16_t, int32_t) { return 1; }
int ibRecalcAll(HWND) { return 1; }
