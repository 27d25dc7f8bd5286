// Thin version: the object clipboard's format registration and its emptying at exit, until the object clipboard lands.
#pragma once
#include <windows.h>

// Registers the object format under the name (null or empty: "QZ32OBJFormat")
// and the rich-text format "QZ32Text", and keeps both ids; false when either
// registration failed.
bool clipInit(const char* name);
UINT clipObjFormat();    // 0 before clipInit
UINT clipTextFormat();
// Empties the clipboard only when it holds one of the two private formats:
// their data names records of this run that no later run can read back.
void clipEmptyOwn(HWND w);
