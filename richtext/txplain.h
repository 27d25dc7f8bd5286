// Conversions between rich text, laid-out text and plain text: visible
// characters, plain lines to laid-out text, line-info upkeep, wrapping a
// plain string, typed point sizes and Unicode clipboard text.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "richtext/txstate.h"

struct TxFormat;

bool txIsAsciiText(const char* s);
// Plain text arriving from outside (imports, CF_TEXT, fields) in place:
// form feed becomes a hard return, every other control byte but tab, line
// feed and return a blank, so no user byte can open a code.
void txSanitizePlain(char* s);
// New laid-out text (the caller frees it), none for an empty text.
GmHandle txFromBrokenLines(const char* s);
int32_t txCountVisible(const char* s, bool addLF);
int32_t txCountVisibleChars(const char* s);
// Copies the visible characters into target, which holds targetSize bytes;
// none (and nothing written) when they do not fit with their NUL.
char* txToVisible(char* target, int32_t targetSize, const char* s, bool addLF);
char* txToVisibleText(char* target, int32_t targetSize, const char* s);
char* txToVisibleN(char* target, const char* s, int32_t n);
// New block, none for an empty string.
GmHandle txCrToCrLf(const char* s);
void txMeasureLineCodes(HDC dc, char* s, TxFmtState* st, int tabCount, const int32_t* stops);
// New block with the plain string broken for the width by soft line ends.
GmHandle txWrapText(HDC dc, int32_t width, const char* s, const TxFormat* fmt);
int32_t txParsePointSize(const char* s);
GmHandle txWideToAnsi(const wchar_t* ws, int charSet);
