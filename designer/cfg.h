// Named string settings under the program's registry key
// HKEY_CURRENT_USER\Software\Tallowmere\Quillvane Pro\<title> Version 5.22,
// so that each program (and each version) keeps its own values.
#pragma once
#include <cstddef>

enum { kCfgMaxText = 260 };   // bytes of a stored text, NUL included

// Writes the full key path below HKEY_CURRENT_USER; false when it does not fit.
bool cfgKeyPath(char* out, size_t size);
// Empties buf (kCfgMaxText bytes); when the key holds a string value of that
// name, copies it (cut to kCfgMaxText - 1 characters) and answers the bytes
// copied including the NUL (1 for an empty text); 0 when absent or not a string.
int cfgGetStr(const char* name, char* buf);
// Answers the text's length, 0 when the write failed.
int cfgSetStr(const char* name, const char* text);
