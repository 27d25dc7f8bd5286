// The "dbmerge" dialog: choosing a database to merge into a view's.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Non-zero when records were merged into the target.
int dbMergeDlg(HWND owner, GmHandle target);
