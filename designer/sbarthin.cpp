// Thin version: there is no status window to refresh or to show a drag's
// read-outs yet.
#include "designer/sbarthin.h"

void sbarRefresh() {}
void sbarRefreshMode() {}
void sbarSetSizeOrigin(int32_t, int32_t) {}
void sbarClearSizeOrigin() {}
void sbarShowPos(LPARAM) {}
void sbarClearPos() {}
