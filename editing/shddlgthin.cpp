// Thin version: the Define Shadow dialog answers Cancel until it lands.
#include "editing/shddlgthin.h"

int shdDefineDlg(HWND, GmHandle) { return 0; }
