/*
 * Steps through length-prefixed entries, stopping at the first that does not fit, and notes the
 * first match and the bytes passed.
 */
#include "model/keyent.h"
#include <cstring>

bool keyEntriesWalk(const unsigned char* first, int32_t room, int32_t count, int64_t want, int32_t* at,
                    int32_t* n, int32_t* used)
{
    if (at) *at = -1;
    if (used) *used = 0;
    if (!first || count < 0 || room < 0) return false;
    int32_t pos = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (room - pos < kKeyEntryHead) return false;
        int32_t len;
        uint32_t key;
        memcpy(&len, first + pos, 4);
        memcpy(&key, first + pos + 4, 4);
        // A length below 8 could stall the walk or turn it back; comparing with room - pos avoids
        // overflowing pos + len.
        if (len < kKeyEntryHead || len > room - pos) return false;
        if (at && *at < 0 && want >= 0 && key == static_cast<uint32_t>(want)) {
            *at = pos;
            if (n) *n = len - kKeyEntryHead;
        }
        pos += len;
        if (used) *used = pos;
    }
    return true;
}
