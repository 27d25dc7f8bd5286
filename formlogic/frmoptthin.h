// Thin version: the form options sheet answers Cancel (0) and leaves the form.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Edits the form record (it may replace *form); non-zero on OK.
int frmOptionsSheet(HWND view, GmHandle* form);
