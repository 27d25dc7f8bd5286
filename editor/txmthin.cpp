// Thin version: the text mode's menus are greyed.
#include "editor/txmthin.h"
#include "foundation/mnu.h"

void txmInitMenu(HWND, HMENU popup) { mnuEnableByPos(popup, nullptr, 0); }
