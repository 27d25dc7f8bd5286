// Thin version: the label text mode does not open.
#include "editor/txmodethin.h"

int txBeginEdit(HWND, GmHandle, int, int16_t) { return 0; }
