// Comparing database paths after full-path normalisation, and finding the
// DataView that shows a database.
#pragma once
#include <windows.h>

// True when both name the same file (full paths compared, case ignored).
bool dbSamePath(const char* a, const char* b);
// The open view (other than `except`) whose database is the file; none.
HWND dbViewShowing(const char* path, HWND except);
