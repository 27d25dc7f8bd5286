// Thin version: the Define Shadow dialog answers Cancel until it lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Edits the page's shadow setting; non-zero on OK.
int shdDefineDlg(HWND view, GmHandle page);
