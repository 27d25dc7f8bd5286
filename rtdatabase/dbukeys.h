// Key lists of the database utilities: the key texts of one text field over
// all valid records of a database, each with the record's LibHdr slot and
// file offset, so that a key chosen later is read back with one more read.
//
// Key list (PackedList, a movable block), little-endian:
//   +0  u32  total length, this head included
//   +4  i16  kind 0
//   +6  i16  number of items
//   +8  ...  the items (DbuKeyItem), each right after the previous one
// Readers trust no length: an item shorter than 14 bytes, reaching past the
// list, or without a NUL inside it ends the list there.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct DbuListHead {
    uint32_t total;
    int16_t kind;
    int16_t count;
};
struct DbuKeyItem {
    uint32_t size;     // 13 + key length
    int32_t index;     // LibHdr slot of the record
    int32_t offset;    // file offset of the record
    char key[1];       // NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(DbuListHead) == 8, "key list head is 8 bytes");
static_assert(offsetof(DbuListHead, count) == 6, "item count at 6");
static_assert(offsetof(DbuKeyItem, index) == 4, "slot index at 4");
static_assert(offsetof(DbuKeyItem, offset) == 8, "record offset at 8");
static_assert(offsetof(DbuKeyItem, key) == 12, "key text at 12");

enum { kDbuItemFixed = 13, kDbuListMax = 32767 };

// The key list of the valid records (slot order) whose key field holds a
// non-empty text; with a filter field name and value only the records whose
// filter field block equals the value block byte for byte. A filter name
// without a value block is checked (-1 when it is not a field) but filters
// nothing. Null when there is no key or on error (error word: 6061 for an
// unknown key field, 6060 for a key field of no text type, -1 for an unknown
// filter field, 6054 for an unreadable LibHdr). The FormID (when asked) and
// the modification time of the path come with a list. Duplicate keys are all
// listed; lists stop at 32767 items, the most the count word holds.
GmHandle dbuCreateKeyData(const char* path, const char* keyName, const char* filterName, GmHandle filterValue,
                          GmHandle* formId, int32_t* fileTime);
GmHandle dbuGetKeyList(const char* path, const char* keyName, GmHandle* formId, int32_t* fileTime);
// Number of items of a list (its count word, bounded by what the list holds).
int32_t dbuKeyCount(GmHandle list);
// Size, index and offset of the first item whose key equals the text, case
// ignored (key[0] of *out set to NUL); false when none or the text is empty.
bool dbuFindKeyItem(GmHandle list, const char* key, DbuKeyItem* out);
// The record at the item's offset (reporting read errors); its entry name
// (32 bytes) and the database's FormID when asked. Null when the item's slot
// is not one of the LibHdr or its offset lies outside the file.
GmHandle dbuReadKeyRecord(const char* path, const DbuKeyItem* item, char* name, GmHandle* formId);
// The key texts in list order, each followed by the delimiter (a new text
// block; an empty text for an empty list, null for none).
GmHandle dbuKeyListText(GmHandle list, char delim);
GmHandle dbuFilteredKeyText(HWND w, const char* path, const char* keyName, const char* filterName,
                            GmHandle filterValue, char delim);
// The text of the given list, else of the database's key list.
GmHandle dbuKeyText(HWND w, const char* path, const char* keyName, GmHandle list, char delim);
// The "Select a Record" list of the keys (the given list, else the
// database's), starting on the initial key; the image of the chosen key's
// record, null on Cancel or without keys.
GmHandle dbuPickRecordByKey(HWND w, const char* path, const char* keyName, GmHandle list, const char* initial);
