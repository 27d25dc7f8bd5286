// Thin version: the form options sheet is cancelled at once.
#include "formlogic/frmoptthin.h"

int frmOptionsSheet(HWND, GmHandle*) { return 0; }
