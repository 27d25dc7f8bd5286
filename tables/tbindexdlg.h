// The Indexing dialog ("sidx"): base value, increment, width, zero padding,
// prefix and suffix of the cell labels, with a sample of the first label
// kept up to date while the user types.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Runs the dialog on a copy of *format; on OK the copy goes back into the
// caller's block (grown as needed) with the current value set to the base.
// The Help button is hidden without a help keyword. Non-zero on OK; 0 on
// Cancel or when memory failed (the block then as it was).
int idxDlg(HWND owner, GmHandle* format, const char* helpKeyword);
// Reads the dialog's fields into the format block. A base value or an
// increment that is no signed number selects that field with the focus and
// answers false, as does a memory failure.
bool idxDlgRead(HWND dlg, GmHandle format);
// A signed decimal number in the 32-bit range between optional blanks.
bool idxParseLong(const char* text, int32_t* out);
