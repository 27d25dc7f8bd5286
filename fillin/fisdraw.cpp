// Thin version: the form's own drawing is always printed and no values are drawn, as in the design program, until the fill-in engine's drawing lands.
#include "fillin/fisdraw.h"

int fisPrintsForm(HWND) { return 1; }

void fisDrawValues(HWND, HDC, GmHandle, int, const PageRect*) {}
