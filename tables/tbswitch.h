// Switching the selected block of cells with its neighbouring column or
// row: the block moves one place, the column (row) it moves over goes to its
// other side. Each answers true when the block moved; the moved block is
// then selected and the table's undo step (the opposite switch) recorded.
#pragma once
#include <windows.h>

bool tbSwitchLeft(HWND view);
bool tbSwitchRight(HWND view);
bool tbSwitchUp(HWND view);
bool tbSwitchDown(HWND view);
