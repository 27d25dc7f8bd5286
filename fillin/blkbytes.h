// The length-led blocks of a record (page records, field maps): unaligned
// words read from their bytes, and a built block handed out to a buffer.
#pragma once
#include <cstdint>
#include <cstring>
#include "foundation/gm.h"

namespace blkbytes {

inline int32_t get32(const unsigned char* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

inline int16_t get16(const unsigned char* p)
{
    int16_t v;
    memcpy(&v, p, 2);
    return v;
}

// Copies a block whose first long is its own length into buffer when it fits
// in room, frees the block and answers the bytes written (0 when it did not fit
// or there was no block).
inline int32_t copyOut(GmHandle block, void* buffer, int32_t room)
{
    if (!block) return 0;
    int32_t len = 0;
    {
        GmLock<unsigned char> p(block);
        len = get32(p.get());
        if (len >= 0 && len <= room) memcpy(buffer, p.get(), static_cast<size_t>(len));
        else len = 0;
    }
    gmFree(block);
    return len;
}

}  // namespace blkbytes
