// Thin version: no note editing yet.
#include "editing/notethin.h"

int noteEdit(HWND, GmHandle) { return 0; }
