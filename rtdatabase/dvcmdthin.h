// The DataView's database repair: runs the "Repair Database" dialog.
#pragma once
#include <windows.h>

int dvRepairDb(HWND view);           // 3127
