// Thin version: the Shuffle Items dialog answers Cancel until the full button-list helpers land.
#include "workspace/shufthin.h"

int shufShowDialog(HWND, const char*, GmHandle, char) { return 0; }
