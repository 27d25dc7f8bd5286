// Thin version: the base-page commands, until the base-page commands land.
#pragma once
#include <windows.h>

// 0 (nothing done).
LRESULT bpCommand(HWND view, int id, LPARAM lp);
