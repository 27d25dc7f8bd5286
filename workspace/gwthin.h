// Thin version: the thumbnail grid of a page file is a list of its page titles until the grid lands.
#pragma once
#include <windows.h>

// A grid of the pages of the page file inside the (static) window, which
// gets WM_COMMAND command when a page is double-clicked; none when the file
// gives no pages. columns and rows are the grid's shape.
HWND gwCreate(HWND window, int columns, int rows, int command, const char* path);
// The chosen (selected) page's index; -1 for none.
int gwGetChosen(HWND grid);
void gwDestroy(HWND grid);
