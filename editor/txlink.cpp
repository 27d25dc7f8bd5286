// Thin version: no link is made until links land.
#include "editor/txlink.h"

int txLinkCmd(HWND, int) { return 0; }
