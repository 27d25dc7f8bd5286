// Thin version: the calendar dialog answers OK unchanged.
#include "formlogic/fldeditdlgthin.h"

int clndrEditDlg(HWND, void*, int*) { return 1; }
