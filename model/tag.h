// Tagged property lists: optional properties of a record, each an entry
// named by one bit of a 32-bit tag word, stored back to back without a
// terminator:
//   +0 int32 tag   +4 int16 n   +6 n data bytes      (n + 6 bytes, unaligned)
// The owner keeps a header (TagListHead) with the presence mask, the entry
// count and the list's byte length; the entries usually fill the owner's
// block from their offset to its end.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

struct TagListHead {
    uint32_t mask;    // OR of the tags present
    int16_t count;    // number of entries
    int16_t bytes;    // sum of n + 6 over the entries
};
static_assert(sizeof(TagListHead) == 8, "tagged-list header is 8 bytes");

enum {
    kTagEntryHead = 6,        // tag word and length word in front of the data
    kTagListMaxBytes = 32767, // lists and their offsets are 16-bit signed
    kTagEntryMaxData = kTagListMaxBytes - kTagEntryHead,
};

// Finds operate on a pointer into a locked block and answer pointers into it;
// the caller keeps the block locked while it uses the answer.
unsigned char* tagFind(const void* first, int count, uint32_t tag);
unsigned char* tagFindData(const void* first, int count, uint32_t tag);
int16_t tagFindLen(const void* first, int count, uint32_t tag);
// Answers a new block holding a copy of the entry's data; the caller frees it.
GmHandle tagFindDup(const void* first, int count, uint32_t tag);

// Removes the tag's entry, then appends a new one when n > 0 (with no data
// pointer it only removes). Takes an unlocked block (or none) and answers the
// block, none when a stand-alone list (offset 0) became empty or when growth
// failed; on a failure nothing has changed and the caller keeps its handle.
GmHandle tagReplace(GmHandle h, int32_t listOffset, int16_t* count, int16_t* bytes,
                    const void* data, int16_t n, uint32_t tag);
// tagReplace on a list whose header lives in the same block, then brings the
// header (and with adjustLength the int32 record length at offset 0) up to
// date. Answers the block, none on failure with the block unchanged.
GmHandle tagSetInRec(GmHandle h, bool adjustLength, int32_t headOffset, int32_t entriesOffset,
                     const void* data, int16_t n, uint32_t tag);

// Field properties: mask at type data +80, count at +84, entries from +100.
unsigned char* fldGetProp(const void* typeData, uint32_t tag);
int16_t fldGetPropLen(const void* typeData, uint32_t tag);

// What the header of a list of count entries should say.
int32_t tagListBytes(const void* first, int count);
uint32_t tagListMask(const void* first, int count);

// Checks a list read from outside before anything walks it: the entries lie
// within the avail bytes from first, each has n >= 1, their sizes add up to
// the byte length given, the mask is the OR of their tags and no tag occurs
// twice. A list that fails is damaged and must be refused.
bool tagListValid(const void* first, int32_t avail, int count, int32_t bytes, uint32_t mask);
