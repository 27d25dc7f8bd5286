// Named settings under the program's registry key
// HKEY_CURRENT_USER\Software\Tallowmere\<product word>\<settings title>,
// e.g. ...\Quillvane Pro\Zolt Version 5.22, so that each program (and each
// version) keeps its own values. Every get and set opens the key path
// (creating what is missing) and closes it again; failures are silent.
//
// Strings are REG_SZ stored without their NUL and read with a 260-byte
// limit; integers are REG_DWORD; rectangles are "%d, %d, %d, %d" texts;
// integer lists are up to 10 integers parted by blanks and/or commas.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

enum { kCfgMaxText = 260, kCfgMaxInts = 10, kCfgKeyWord = 32 };

// The words of key levels 3 and 4 (at most 31 characters each). Until they
// are set, the product word is "Quillvane Pro" and the title is the
// message-box title with " Version 5.22".
void cfgSetKeyNames(const char* product, const char* title);
// Writes the full key path below HKEY_CURRENT_USER; false when it does not fit.
bool cfgKeyPath(char* out, size_t size);

// Copies the string value into out (kCfgMaxText bytes) and answers its
// stored length; 0 (out empty) when absent, not a string, empty, or too
// long for the buffer.
int16_t cfgGetStr(const char* name, char* out);
// Writes the text (no NUL stored); answers its length, 0 on failure.
int16_t cfgSetStr(const char* name, const char* text);
int32_t cfgGetInt(const char* name);        // 0 when absent or not an integer
bool cfgIntExists(const char* name);
bool cfgSetInt(const char* name, int32_t value);
// Exactly n integers (n <= 10); values before a bad token stay stored.
bool cfgGetIntList(const char* name, int32_t* out, int n);
// Four integers of a non-empty rectangle, moved onto the work area.
bool cfgParseRect(const char* text, RECT* out);
bool cfgFormatRect(char* out, const RECT* r);   // out holds kCfgMaxText bytes
bool cfgGetRect(const char* name, RECT* out);
bool cfgSetRect(const char* name, const RECT* r);
// Stores the drive and folder of the path.
int16_t cfgSetDirOf(const char* name, const char* path);
