// Definition lines "name::value" as label specs and other named lists keep
// them. Two families match differently: strLookupDef by exact name,
// strFindDefLine ignoring case.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// New blocks the caller frees; none when empty or not found.
GmHandle strDefNames(const char* text, char delim);
GmHandle strLookupDef(const char* text, const char* name);
GmHandle strDefText(const char* text);
GmHandle strDefTextOf(GmHandle buffer);
GmHandle defChoose(HWND owner, const char* title, const char* text, bool plain, GmHandle* value);
void strListDefNames(HWND list, const char* text, char delim);
GmHandle strFindDefLine(const char* text, const char* name, char delim);
// Moves the value part to the start of the line; its length, 0 without "::".
int32_t strDefValue(char* line);
