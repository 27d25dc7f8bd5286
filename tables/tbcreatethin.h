// Thin version: table creation does nothing until the table tools land.
#pragma once
#include <windows.h>
#include <cstdint>

// Starts table (45) or report-table (54) creation on the page view.
void tbCreate(HWND ws, int16_t kind);
