// Palettes as data: the palette file (*.pal), the 50-colour default
// palette, the palette kept between runs, the page palette a page can carry
// and the palette commands that replace the colour window's colours.
//
// Palette file, little-endian:
//   0   40  common file header, type word "PALETTE" (any version text)
//   40  4   int32 packet length L = 4n + 6 (its own 4 bytes, count, colours)
//   44  2   int16 n
//   46  4n  n COLORREF values (red in the low byte), in palette order
// A file holds exactly one packet and is 46 + 4n bytes long.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kPalDefaultCount = 50, kPalFileHead = 46, kPalPathMax = 260 };
extern const COLORREF kPalDefault[kPalDefaultCount];
extern const char kPalFilter[];   // the palette file dialogs' filter pairs

// A new block holding the default palette; the count through n.
GmHandle palGetDefault(int16_t* n);

// Writes beside the target and replaces it only when every write arrived,
// so a failed save leaves the old file. Answers 1, or 0 after reporting
// (create failures by the file layer, write failures as file error 6).
// confirm asks before overwriting an existing file.
int palWriteFile(const char* path, GmHandle colours, int16_t n, int confirm);
// A new colour block and its count, or none after reporting; a file of
// zero colours gives none without a message.
GmHandle palReadFile(const char* path, int16_t* n);
// The colours of one palette packet (length field included): a new block,
// none for zero colours. *bad is set when the count does not fit the packet.
GmHandle palColorsFromPacket(const uint8_t* packet, int32_t length, int16_t* n, bool* bad);

void palSetPath(const char* path);
const char* palCurrentPath();

int palSaveBarPalette(const char* path, int confirm);
int palOpenDialogRead(HWND owner, char* path, GmHandle* block, int16_t* n);
int palOpenIntoBar(HWND owner);
int palSaveBarAs(HWND owner);
int palResetBar(HWND owner);
// The colours a new colour window starts with: the palette file when it
// reads, else the default palette. A new block; the count through n.
GmHandle palLoadStartPalette(int16_t* n);
int palSaveAtExit(const char* path);

// A new page palette block from the colour window's colours (length through
// the out-argument); none and length 0 without colours.
GmHandle palBuildPagePalette(int32_t* length);
// Replaces the colour window's colours by the block's; 0 for no block or
// one whose count does not fit it.
int palApplyPagePalette(GmHandle pagePalette);
