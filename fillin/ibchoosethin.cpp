// Thin version: choosing a value from a field's choice list chooses
// nothing until it is written.
#include "fillin/ibchoosethin.h"

int ibChooseFromList(HWND, int16_t) { return 0; }
