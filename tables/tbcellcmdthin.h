// Thin version: the report-table Delete and Style answer "not done" (false) and
// change nothing, until the report tables land.
#pragma once
#include <windows.h>
#include <cstdint>

// Report tables: their Delete and Style.
bool rptbDeleteCmd(HWND view);
bool rptbStyleCmd(HWND view);
