// Thin version: every item of the popup greyed.
#include "editing/edmenuthin.h"
#include "foundation/mnu.h"

void epMenuInitEdit(HWND, HMENU popup) { mnuEnableByPos(popup, nullptr, 0); }
