// Thin version: the import's remembered last path, until picture import lands.
#pragma once
#include <cstddef>

// Keeps a copy (null clears it); false when the path does not fit 260
// characters, and the path in force stays.
bool impSetLastPath(const char* path);
// Copies the path into out (260 bytes); its length, 0 when none.
size_t impGetLastPath(char* out);
