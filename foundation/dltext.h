// Internal to the delimited-list files: reading a list's text from its block
// and walking its items.
#pragma once
#include <cstring>
#include "foundation/gm.h"

// Length of a block's text, read no further than the block: 0 for none, -1
// for a block without a terminating NUL (treated as no list).
inline int32_t dlTextLength(GmHandle h)
{
    uint32_t size = gmSize(h);
    if (size == 0) return 0;
    GmLock<char> p(h);
    size_t n = strnlen(p.get(), size);
    return n < size ? static_cast<int32_t>(n) : -1;
}

// Calls f(start, length) for every item of text[0, len), empty ones
// included, until f answers false. A trailing delimiter opens no item.
template <class F>
void dlForEachItem(const char* text, int32_t len, char delim, F f)
{
    int32_t start = 0;
    while (start < len) {
        int32_t end = start;
        while (end < len && text[end] != delim) ++end;
        if (!f(start, end - start)) return;
        start = end + 1;
    }
}
