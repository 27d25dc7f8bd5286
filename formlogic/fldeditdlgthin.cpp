// Thin version: the field object dialogs answer OK unchanged.
#include "formlogic/fldeditdlgthin.h"

int btnDefineDlg(HWND, GmHandle*, int) { return 1; }
int entRefDlg(HWND, GmHandle*) { return 1; }

uint16_t fldAlignDlg(HWND, uint16_t) { return 0; }
