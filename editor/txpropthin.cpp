// Thin version: the Text Property dialog answers OK unchanged.
#include "editor/txpropthin.h"

int txPropertyDlg(HWND, GmHandle) { return 1; }
