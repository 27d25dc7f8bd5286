// Match Size (the edit palette's buttons 362, 363, 364): the members of the
// selected group or chain made as wide, as high or as large as the first of
// them in their order on the page.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kEdCmdSameWidth = 362, kEdCmdSameHeight = 363, kEdCmdSameSize = 364 };

// Whether member rectangles form a left-aligned column: their heights
// summed are smaller than the height of their union, and no left edge lies
// twice the horizontal snap step or more from the union's left.
bool edIsLeftColumn(const std::vector<PageRect>& members, int32_t snapX);
// The order in which the command visits the members (indexes): same width
// by tops for a left-aligned column, else by lefts; same height by tops;
// same size in reading order (model/obgeo.h).
std::vector<int> edSameSizeOrder(int cmd, const std::vector<GmHandle>& members, int32_t snapX);
// The command: in multiple selection the selection first becomes a chain.
// Refuses anything but a group or chain in selection mode with 994. True
// when a member changed.
bool edSameSizeCmd(HWND ws, GmHandle sel, int cmd);
bool edSameWidth(HWND ws, GmHandle sel);
bool edSameHeight(HWND ws, GmHandle sel);
bool edSameSize(HWND ws, GmHandle sel);
