// Word and key scrambling of stored bytes.
#include "foundation/scr.h"
#include "foundation/cfg.h"
#include <cstring>

const char kScrDefaultBodyKey[] = "quillvane";

void scrXorWords(void* buf, int32_t n, uint16_t value)
{
    if (!buf || n < 2) return;
    unsigned char* p = static_cast<unsigned char*>(buf);
    const unsigned char lo = static_cast<unsigned char>(value & 0xFF);
    const unsigned char hi = static_cast<unsigned char>(value >> 8);
    // Byte-wise so that the words need no alignment: NOT and XOR act on
    // each byte of a little-endian word separately.
    for (int32_t i = 0; i + 1 < n; i += 2) {
        p[i] = static_cast<unsigned char>(~p[i] ^ lo);
        p[i + 1] = static_cast<unsigned char>(~p[i + 1] ^ hi);
    }
}

void scrXorKey(void* buf, int32_t n, const char* key)
{
    if (!buf || !key || !*key || n <= 0) return;
    unsigned char* p = static_cast<unsigned char*>(buf);
    const size_t k = strlen(key);
    for (int32_t i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(p[i] ^ ~static_cast<unsigned char>(key[i % k]));
}

int scrGetBodyKey(char* out)
{
    char value[kCfgMaxText];
    int n = cfgGetStr("BodyKey", value);
    if (n > 0 && n <= kScrMaxKey) {
        memcpy(out, value, static_cast<size_t>(n) + 1);
        return n;
    }
    strcpy(out, kScrDefaultBodyKey);
    return static_cast<int>(sizeof kScrDefaultBodyKey) - 1;
}
