// Thin version: the Text Property dialog answers OK with the text unchanged until the text dialogs land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// The "tx_property" dialog on a text object; 1 on OK.
int txPropertyDlg(HWND ws, GmHandle obj);
