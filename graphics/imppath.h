// The import's remembered last path: read from the settings at start, kept
// after each import through the File menu, written back at exit.
#pragma once
#include <cstddef>

// Keeps a copy (null clears it); false when the path does not fit 260
// characters, and the path in force stays.
bool impSetLastPath(const char* path);
// Copies the path into out (260 bytes); its length, 0 when none.
size_t impGetLastPath(char* out);
