// Thin version: the DataView's remaining dialogs, imports, export and narrowing answer 0 until their own work lands.
#pragma once
#include <windows.h>

int dvImportXrc(HWND view);          // 3003
int dvImportFixed(HWND view);        // 3004
int dvImportDelimited(HWND view);    // 3005
int dvExport(HWND view);             // 3006
int dvRepairDb(HWND view);           // 3127
// The query view's commands and field display (3111-3116 and others).
int dvQueryCommand(HWND view, int id, LPARAM lp);
