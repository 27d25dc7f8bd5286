// Thin version: the status window's refresh from the active page view and
// the read-outs of a drag, until the status window lands.
#pragma once
#include <windows.h>
#include <cstdint>

void sbarRefresh();
void sbarRefreshMode();
// The read-outs of a drag (the page view's drag loops reach them through
// the workspace's shell hooks): the origin sizes are measured from (page
// units), the pointer's position (packed client pixels) and their clearing.
void sbarSetSizeOrigin(int32_t x, int32_t y);
void sbarClearSizeOrigin();
void sbarShowPos(LPARAM packed);
void sbarClearPos();
