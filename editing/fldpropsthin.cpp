// Thin version: the entry field property dialog of the field-properties mode shows nothing until it lands.
#include "editing/fldpropsthin.h"

int edFieldPropsDlg(HWND, GmHandle) { return 0; }
