// Thin version: only the fill-pattern library's file name, until the pattern library lands.
#pragma once
#include <cstddef>

// Null (or an empty text) names "qzptn.evl"; false when the path does not fit
// MAX_PATH, and the name in force stays.
bool ptnSetLibPath(const char* path);
// Copies the name into out (MAX_PATH bytes); its length, 0 when none is set.
size_t ptnGetLibPath(char* out);
void ptnFreeLibPath();
