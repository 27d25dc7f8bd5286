// Objects embedded in text: symbol codes (bullets) and image codes.
//
// Symbol code, 7 bytes: 29, 5, 1, int16 bullet kind, 5, 30.
//
// Image code, n + 34 bytes for a file name of n characters:
//   0  29         1  L = n + 32      2  type 3
//   3  int32 payload length n + 29   7  int32 0
//  11  int32 horizontal margin      15  int32 vertical margin (page units)
//  19  int32 image width            23  int32 image height (page units)
//  27  int32 0                      31  file name and its NUL
//  n + 32  L                        n + 33  30
// L is one byte, so a name has at most 220 characters.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kTxSymbolCodeLen = 7, kTxImageFixed = 34, kTxImageNameAt = 31, kTxImageMargin = 40 };

int32_t txPutSymbolCode(char* buf, int16_t kind);
// A symbol code at p becomes the one (or two) bytes given and the rest of
// the string moves down; other object codes are left alone.
void txReplaceSymbol(char* p, char c);
void txReplaceSymbol2(char* p, char lead, char trail);

int32_t txImageCodeLen(const char* name);
// Writes the image code; answers its length's low byte.
int32_t txPutImageCode(char* buf, const char* name, int32_t hMargin, int32_t vMargin, int32_t width, int32_t height);
// New block holding the image code of a picture file (the caller frees it),
// sized at screen resolution and no wider than maxWidth; none for an empty
// or too long name (reported when asked to) or a file that cannot be read.
GmHandle txMakeImageCode(HWND window, const char* name, int32_t maxWidth, bool report);
// Copies the file name of an image code into buf (260 bytes); false and an
// empty buf for any other bytes or a damaged code.
bool txImageName(const char* code, char* buf);
// Draws the picture of an image code with its bottom on the baseline y and
// answers its room as txImageExtent does (0 when the name resolves to no
// path). A file that cannot be painted is reported once per path.
void txDrawImage(HDC dc, const char* code, int32_t x, int32_t y, int32_t* width, int32_t* height);
