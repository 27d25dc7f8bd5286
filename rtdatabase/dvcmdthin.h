// Thin version: the DataView's database repair answers 0 until the database tools land.
#pragma once
#include <windows.h>

int dvRepairDb(HWND view);           // 3127
