// Thin version: cell indexing answers "not done" (false) and changes nothing,
// until the table menus land.
#pragma once
#include <windows.h>
#include <cstdint>

// Table menu.
bool tbIndexCells(HWND view);
