// Thin version: the table's menu state, until the table menus land.
#pragma once
#include <windows.h>

void tbMenuInit(HWND view, HMENU popup);
