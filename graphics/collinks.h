// Column links of a table's database interface: which database field feeds
// which table column. One 46-byte record per column, kept in column order
// as a packed list (the data of the interface record's tag-8 entry, stored
// byte for byte in page files):
//   list: +0 int32 total length 8 + 46 n, +4 int16 kind 0, +6 int16 count n,
//         +8 the n records, each record's length word its item length
//   record: see ColLinkRec below.
// The editing works on a flat array instead: records back to back, record i
// at 46 i, no head; its count travels beside it.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct ColLinkRec {
    int32_t length;        // 46; doubles as the item length in the list
    int16_t minusOne;      // -1 in every record written
    int16_t column;        // table column from 0
    char field[32];        // database field, NUL-terminated; zeros when unlinked
    int32_t typeInfo;      // the field's type information, 0 when unknown
    int16_t typeExtra;     // the field's width, 0 when unknown
};
#pragma pack(pop)
static_assert(sizeof(ColLinkRec) == 46, "column link is 46 bytes");
static_assert(offsetof(ColLinkRec, minusOne) == 4, "link marker at 4");
static_assert(offsetof(ColLinkRec, column) == 6, "link column at 6");
static_assert(offsetof(ColLinkRec, field) == 8, "link field name at 8");
static_assert(offsetof(ColLinkRec, typeInfo) == 40, "link type at 40");
static_assert(offsetof(ColLinkRec, typeExtra) == 44, "link width at 44");

enum {
    kColLinkSize = 46,
    kColLinkListHead = 8,
    kColLinkTag = 8,
    // The entry's 16-bit data length holds at most this many records.
    kColLinksMax = 712,
};

// The default record of column c: length 46, -1, c, every other byte 0.
ColLinkRec dbiDefaultColLink(int16_t column);

// A new array (the caller frees it) of the list's records, their first 46
// bytes each; `count` always receives the number of records, 0 with no
// array. The walk ends at the list's count, at its total length, at the
// block's end and at the first item shorter than a record; each copied
// field name is NUL-terminated. None for none, an empty or damaged head, or
// no memory.
GmHandle dbiColLinksToArray(GmHandle list, int32_t* count);
// A new list (the caller frees it) of the array's first n records, copied
// unchanged; none for no array, n of 0 or less, n above kColLinksMax, an
// array shorter than n records, or no memory.
GmHandle dbiArrayToColLinks(GmHandle array, int32_t n);
