// Thin version: the selection highlight of the open edit draws nothing until
// the selection of the editor lands.
#pragma once
#include <windows.h>

// The selection inverted on the DC.
void txInvertSel(HDC dc);
// The span of a drag selection in progress inverted on the DC.
void txInvertDragSpan(HDC dc);
