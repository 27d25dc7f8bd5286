// Thin version: no selection highlight yet.
#include "editor/txselthin.h"

void txInvertSel(HDC) {}
void txInvertDragSpan(HDC) {}
