// Byte units of a line's rich text, shared by the line-list modules: a code
// is one unit with all its bytes, every other byte a unit of its own.
#pragma once
#include <cstdint>
#include "richtext/txcode.h"

inline unsigned char txByteAt(const char* s, int32_t i = 0) { return static_cast<unsigned char>(s[i]); }

inline int32_t txUnitLen(const char* p)
{
    const unsigned char b = txByteAt(p);
    if (b == kTxCodeOpen) return txCodeLen(p);
    if (b == kTxObjOpen) return txObjCodeLen(p);
    return 1;
}

// The largest unit boundary at or below n bytes of s (s holds at least n
// bytes before its NUL, or its NUL comes first).
inline int32_t txUnitFloor(const char* s, int32_t n)
{
    int32_t at = 0;
    while (at < n && txByteAt(s, at)) {
        const int32_t u = txUnitLen(s + at);
        if (u <= 0 || at + u > n) break;
        at += u;
    }
    return at;
}
