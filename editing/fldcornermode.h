// Command 524, Change Corner: the rounded frame corner of an entry, list,
// equation or type-51 field edited on the page. A mode of the page view
// (31) in which the corner tool works on a temporary rounded rectangle laid
// over the field; every change goes into the field's packed corner (height
// in the high 16 bits, width in the low 16 bits). Module state, UI thread
// only; one corner edit at a time.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum : int16_t { kFldCornerMode = 31 };
enum { kFldCmdCorner = 524 };

// Starts the edit on the field; other types, none, a running corner edit
// or no memory for the temporary shape: nothing. 1 when the mode started.
int fldCornerEdit(HWND view, GmHandle field);
LRESULT CALLBACK fldCornerProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// Writes the temporary shape's corner into the field and lays the field
// out again (the field's record is re-linked when it moved).
void fldCornerStore(HWND view);
// Stores, leaves the mode and frees the temporary shape; the field becomes
// the current object (keepSelection) or is selected in selection mode.
void fldCornerEnd(HWND view, int16_t keepSelection);
// The field being edited; none outside the mode.
GmHandle fldCornerField();
