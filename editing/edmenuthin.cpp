// Thin version: every item of the popup greyed.
#include "editing/edmenuthin.h"
#include "foundation/mnu.h"

void fillMenuInit(HWND, HMENU popup) { mnuEnableByPos(popup, nullptr, 0); }
