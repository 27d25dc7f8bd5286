// Thin version: formulas of the form's formula library answer 1.
#include "fillin/fispend_udll.h"

int fisCallUserFormula(HWND, int16_t, const char*) { return 1; }
