// Thin version: cell indexing and the report-table Delete and Style answer "not done"
// (false) and change nothing, until the table menus and report tables land.
#pragma once
#include <windows.h>
#include <cstdint>

// Table menu.
bool tbIndexCells(HWND view);
// Report tables: their Delete and Style.
bool rptbDeleteCmd(HWND view);
bool rptbStyleCmd(HWND view);
