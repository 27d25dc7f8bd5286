// Thin version: the page entry and exit commands dialog answers Cancel until it lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Edits the page's entry and exit commands (the handle may change); non-zero on OK.
int pgInitDlg(HWND view, GmHandle* page);
