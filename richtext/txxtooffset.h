// Character position under an x of one line.
#pragma once
#include <windows.h>
#include <cstdint>
#include "richtext/txstate.h"

// Byte offset in the line of the character boundary nearest to x (measured
// from the line's left edge); 0 for an x before the line, the length for
// one beyond it. Codes are applied to the state as they pass.
int32_t txXToOffset(HDC dc, const char* line, int32_t len, TxFmtState* st, int32_t x, int tabCount,
                    const int32_t* stops);
