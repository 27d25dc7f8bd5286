// Thin version: the page entry and exit commands dialog answers Cancel until it lands.
#include "formlogic/pginitthin.h"

int pgInitDlg(HWND, GmHandle*) { return 0; }
