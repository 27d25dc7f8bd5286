// Thin version: the DataView window of a database, until View Mode and the DataView land.
#pragma once
#include <windows.h>
int dvShowDb(HWND view);
