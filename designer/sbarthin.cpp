// Thin version: there is no status window to refresh yet.
#include "designer/sbarthin.h"

void sbarRefresh() {}
void sbarRefreshMode() {}
