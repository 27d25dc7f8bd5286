// The "Database Property" dialog of a record database.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Shows the dialog for the descriptor; nothing for none or while it is open.
void dbShowPropDlg(HWND owner, GmHandle lib);
