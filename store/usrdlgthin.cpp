// Thin version: the object edit dialogs answer OK unchanged; nothing is inserted in user objects.
#include "store/usrdlgthin.h"

int usrEditDlg(HWND, GmHandle*) { return 1; }
int usrImageFileDlg(HWND, GmHandle*) { return 1; }
bool usrHasInserted(GmHandle) { return false; }
void usrRemoveInserted(GmHandle) {}
