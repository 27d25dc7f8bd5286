// Character boxes of a text: one record per character (a double-byte
// character is one), as text fitted to curves and nodes places them.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "richtext/txstate.h"

#pragma pack(push, 1)
struct TxGlyph {
    int32_t left, top, right, bottom;   // its box
    int32_t offset;                     // byte offset of the character in the text
    int32_t length;                     // 2 for a double-byte character, else 1
    int32_t angle;                      // tenths of a degree
    int32_t x, y;                       // placement offset
};
#pragma pack(pop)
static_assert(sizeof(TxGlyph) == 36, "glyph record is 36 bytes");
static_assert(offsetof(TxGlyph, offset) == 16, "byte offset after the box");
static_assert(offsetof(TxGlyph, angle) == 24, "angle after the byte length");
static_assert(offsetof(TxGlyph, x) == 28, "placement offset last");

// Stores record i of the array, growing the block (made when *glyphs is
// none); false without memory, the array then as it was.
bool txGlyphPut(GmHandle* glyphs, int32_t i, const TxGlyph* g);
// New array (the caller frees it) of the characters of len bytes of text,
// measured with the state's font as the codes passing by change it: each box
// is (0, 0, advance width, height). Embedded objects are measured and get no
// box; control bytes get none. None (count 0) for no character or without
// memory.
GmHandle txCharBoxes(HDC dc, const char* text, int32_t len, TxFmtState* st, int32_t* count);
