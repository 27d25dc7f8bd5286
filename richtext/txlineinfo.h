// Line-info codes: the 13-byte attribute code (kind 100) in front of every
// line of laid-out text, and the helpers that keep their counts right.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TxLineInfo {
    uint8_t open;      // 27
    uint8_t len;       // 11
    uint8_t kind;      // 100
    int16_t n;         // bytes of the line after the code, its hard return included
    int16_t nBLO;      // baseline offset from the top of the line
    uint16_t W;        // width without the starting indent and trailing blanks
    uint16_t H;        // height of the line
    uint8_t len2;      // 11
    uint8_t close;     // 28
};
#pragma pack(pop)
static_assert(sizeof(TxLineInfo) == 13, "line-info code is 13 bytes");
static_assert(offsetof(TxLineInfo, n) == 3, "count at 3");
static_assert(offsetof(TxLineInfo, nBLO) == 5, "baseline at 5");
static_assert(offsetof(TxLineInfo, W) == 7, "width at 7");
static_assert(offsetof(TxLineInfo, H) == 9, "height at 9");
static_assert(offsetof(TxLineInfo, len2) == 11, "trailing length at 11");

enum { kTxLineInfoLen = 13, kTxMaxLineBytes = 32767 };

bool txIsLineInfo(const char* p);
const char* txFindLineInfo(const char* s);
// Writes 27, 11, 100, the count and the closing 11, 28; the six bytes of
// baseline, width and height are left as they are. Answers the target.
char* txPutLineInfo(char* target, int32_t count);
// Rewrites the count of every line-info code from the bytes that now follow
// it up to the next one (the last one: to the end of the text).
void txFixLineCounts(char* s);
