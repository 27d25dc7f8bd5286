// Thin version: the utility menu opens nothing until object editing lands.
#include "editing/edutil.h"

void edUtilityMenu(HWND, POINT) {}
