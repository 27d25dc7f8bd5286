// Thin version: the status window's refresh from the active page view,
// until the status window lands.
#pragma once

void sbarRefresh();
void sbarRefreshMode();
