// Thin version: the report tables of a form rebuilt from its fields after an import, until the report tables at run time land.
#pragma once
#include <windows.h>

// Repaints the page window; the tables themselves are not rebuilt yet.
void rptbRebuildViews(HWND page);
