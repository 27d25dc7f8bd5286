// Keyed record lists: entries packed one after another inside a movable
// block, from a byte offset its owner chooses. Each entry is
// {int32 length including the 8-byte head, int32 key, data}; keys are single
// bits. The owner keeps a header {int32 key mask, int32 count, int32 byte
// length of the run} at another offset of the same block and, optionally,
// its own total length in the block's first int32.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct KlHead {
    int32_t length;   // the whole entry, this head included
    int32_t key;
};
struct KlOwnerHeader {
    int32_t mask;     // bit-or of the keys present
    int32_t count;
    int32_t length;   // bytes of the run
};
#pragma pack(pop)
static_assert(sizeof(KlHead) == 8, "entry head is 8 bytes");
static_assert(sizeof(KlOwnerHeader) == 12, "owner header is 12 bytes");

// The walkers stop at an entry shorter than its head (a damaged run).
const KlHead* klFind(const void* first, int32_t count, int32_t key);
const void* klFindData(const void* first, int32_t count, int32_t key);
// A new block with a copy of the entry's data; the caller frees it. None
// when the key is absent or its entry holds no data.
GmHandle klCopyData(const void* first, int32_t count, int32_t key);

// Removes the key's entry (count and length updated), then appends
// {length + 8, key, data} when data and a length are given. Answers the
// block, or none when the run does not lie inside the block or growing
// fails (then nothing has changed).
GmHandle klPut(GmHandle block, int32_t runOffset, int32_t* count, int32_t* length, const void* data,
               int32_t dataLength, int32_t key);
// klPut through the owner's header at headerOffset: the key's mask bit
// follows whether an entry was stored, and with keepTotal the block's
// leading int32 moves by the run's change.
GmHandle klPutInOwner(GmHandle block, bool keepTotal, int32_t headerOffset, int32_t runOffset,
                      const void* data, int32_t dataLength, int32_t key);
