// A readable rendering of rich text for tracing: text bytes as they are,
// control bytes and codes as bracketed names with their values, a caret mark.
#pragma once
#include <cstdint>
#include "foundation/gm.h"
#include "richtext/txstate.h"

// New text block (the caller frees it) holding the dump; none without memory.
GmHandle txDumpText(const char* s, const TxFmtState* st, int32_t caret);
// The label of the attribute (object) code at p written into buf, which holds
// at least 300 bytes; its length, 0 when the code has no label.
int32_t txDumpCode(char* buf, const char* p);
int32_t txDumpObjCode(char* buf, const char* p);
