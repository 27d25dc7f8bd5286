// Thin version: cells of a range made entry cells (mode 1) or ordinary
// cells again (mode 6), without the question about their texts.
#pragma once
#include <windows.h>
#include "tables/tbblock.h"

int tbCellsMakeEntry(HWND view, const TbCell* first, const TbCell* second, int mode);
