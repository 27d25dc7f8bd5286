// Typed blocks and packed lists: records kept, written and read as one unit.
//
// Typed block (little-endian, in a block and on file byte for byte):
//   0  int32  total length, these 6 header bytes included
//   4  int16  type code, chosen by the owner
//   6  ...    data
// It is a PrefixBuf whose data begins with the type code.
//
// Packed list, a typed block with a count:
//   0  int32  total length: the 8 header bytes and all items
//   4  int16  kind, set by the owner (0 for a list plAppend starts)
//   6  int16  count of items
//   8  ...    the items back to back, each starting with its own int32
//             length (those 4 bytes counted, so at least 4)
// The total length is 8 + the sum of the item lengths, and the count is the
// number of items; every operation here keeps that. The block may be larger
// than the total length. A list that comes from outside (a file, the
// clipboard) is checked with plValidate before anything walks it.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 2)
struct TypedBlock {
    int32_t length;
    int16_t type;
};
#pragma pack(pop)
static_assert(sizeof(TypedBlock) == 6, "typed block header is 6 bytes");
static_assert(offsetof(TypedBlock, length) == 0, "length at 0");
static_assert(offsetof(TypedBlock, type) == 4, "type code at 4");

struct PackedList {
    int32_t length;
    int16_t kind;
    int16_t count;
};
static_assert(sizeof(PackedList) == 8, "packed list header is 8 bytes");
static_assert(offsetof(PackedList, length) == 0, "total length at 0");
static_assert(offsetof(PackedList, kind) == 4, "kind at 4");
static_assert(offsetof(PackedList, count) == 6, "count at 6");

// True when the header fits the block (8 <= total length <= block size,
// count >= 0) and the count items, each at least 4 bytes, add up to exactly
// the total length.
bool plValidate(GmHandle list);

// Adds a copy of the item (its own length word must equal size) after the
// last one; none starts a new list of kind 0. Answers the list, or none when
// the item is malformed or growth failed: the caller's list is then kept as
// it was and still belongs to the caller.
GmHandle plAppend(GmHandle list, const void* item, int32_t size);
// Replaces item n by size bytes (size 0 deletes it); no item n leaves the list
// as it was. None for none, a malformed item or failed growth (list kept).
GmHandle plReplaceItem(GmHandle list, int16_t n, const void* item, int32_t size);
// The same with a length-prefixed block as the new item; none deletes item n.
GmHandle plReplaceItemBlock(GmHandle list, int16_t n, GmHandle item);
// Removes item n when it exists (the freed end is zeroed); answers the list.
GmHandle plDeleteItem(GmHandle list, int16_t n);
int16_t plGetCount(GmHandle list);                // 0 for none
void plSetKind(GmHandle list, int16_t kind);

// Item n of a locked list; null when n is out of range or the items before
// it do not fit within the total length.
unsigned char* plItemAt(void* list, int16_t n);
// Locks the list and answers item n, leaving it locked once for the caller
// to unlock; null, with the list unlocked, for none or no item n.
unsigned char* plLockItem(GmHandle list, int16_t n);
// New block the caller frees holding a copy of item n; none when absent.
GmHandle plCopyItem(GmHandle list, int16_t n);
// The start of the next item; null when the item's length is below 4, which
// no valid list holds.
unsigned char* plNextItem(void* item);
