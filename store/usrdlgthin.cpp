// Thin version: the image file's edit dialog answers OK unchanged.
#include "store/usrdlgthin.h"

int usrImageFileDlg(HWND, GmHandle*) { return 1; }
