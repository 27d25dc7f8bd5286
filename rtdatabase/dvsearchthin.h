// Thin version: the DataView's search by data match, until the narrowing of
// DataView windows lands; nothing is searched.
#pragma once
#include <windows.h>

// Shows only the records of the view's database whose column equals the
// text; 1 when searched.
int dvSearchColumn(HWND view, const char* column, const char* text);
