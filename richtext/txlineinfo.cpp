#include "richtext/txlineinfo.h"
#include "richtext/txcode.h"
#include <cstring>

bool txIsLineInfo(const char* p)
{
    return p && static_cast<unsigned char>(p[0]) == kTxCodeOpen && static_cast<unsigned char>(p[2]) == kTxLineInfo;
}

const char* txFindLineInfo(const char* s) { return s ? txFindKind(s, kTxLineInfo) : nullptr; }

char* txPutLineInfo(char* target, int32_t count)
{
    int16_t n = static_cast<int16_t>(count > kTxMaxLineBytes ? kTxMaxLineBytes : count < 0 ? 0 : count);
    target[0] = static_cast<char>(kTxCodeOpen);
    target[1] = 11;
    target[2] = static_cast<char>(kTxLineInfo);
    memcpy(target + 3, &n, 2);
    target[11] = 11;
    target[12] = static_cast<char>(kTxCodeClose);
    return target;
}

namespace {
// A count is 16-bit: a longer line keeps the largest count it can hold (the
// line splitter never reads past the text's end whatever the count says).
void setCount(char* code, int32_t count)
{
    int16_t n = static_cast<int16_t>(count > kTxMaxLineBytes ? kTxMaxLineBytes : count);
    memcpy(code + 3, &n, 2);
}
} // namespace

void txFixLineCounts(char* s)
{
    if (!s) return;
    char* prev = nullptr;
    for (char* c = txFindKind(s, kTxLineInfo); c; c = txFindKind(c + txCodeLen(c), kTxLineInfo)) {
        if (prev) setCount(prev, static_cast<int32_t>(c - (prev + kTxLineInfoLen)));
        prev = c;
    }
    if (prev) setCount(prev, txstrlen(prev + kTxLineInfoLen));
}
