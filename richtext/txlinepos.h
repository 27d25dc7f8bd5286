// Positions inside one line of rich text: break search for fitted text, x to
// byte offset and back, the re-measuring walk of stored lines, snapping an
// offset to the unit that holds it, and the bound of a turned text frame.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "richtext/txstate.h"

// After the last break chance that still fits the width; none when the whole
// text fits. The state is left as at the answer.
const char* txFindBreak(HDC dc, const char* text, TxFmtState* st, int32_t width, int tabCount, const int32_t* stops);
// Packed extent (width low, height high) of a stored line for its line-info
// code: plain extents, trailing blanks not counted.
int32_t txMeasureLineRuns(HDC dc, const char* line, int32_t len, TxFmtState* st, int tabCount, const int32_t* stops);
// Byte offset of the unit boundary nearest to x (0 below the line, len
// beyond it).
int32_t txXToOffset(HDC dc, const char* line, int32_t len, TxFmtState* st, int32_t x, int tabCount,
                    const int32_t* stops);
// x of the position len bytes into the line.
int32_t txOffsetToX(HDC dc, const char* line, int32_t len, TxFmtState* st, int tabCount, const int32_t* stops);
// The offset when it lies between units, else the start of the character,
// code or object code that holds it.
int32_t txSnapToChar(const char* text, const TxFmtState* st, int32_t offset);
// The rectangle becomes the bound of itself turned about its centre by minus
// the angle (tenths of a degree).
void txRotateBound(PageRect* rect, int16_t angle);
