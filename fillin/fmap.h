// Field maps: the description of one page's input boxes that a record
// database keeps in its identity block (FormID), one map per page after the
// 66-byte head of the form's database definition. All integers little-endian.
//
// PageFieldMap (kind 307):
//   0   int32  total length: 40 + for each entry 7 + the name's length
//   4   int16  307
//   6   32     zero
//   38  int16  number of entries
//   40  ...    one entry per box in box order: int16 data type, int32
//              number-format code, the object name and its NUL
// Runs of maps are walked by their own length words: each map is at least
// 40 bytes long and lies inside what is left of the run, and its entries and
// their NUL-ended names lie inside the map; from the first one that does not,
// the rest of the run counts as absent.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

enum : int16_t { kFmapKind = 307 };
const int32_t kFmapHeadSize = 40;

// Length of a map's block for the boxes (40 for no boxes).
int32_t fmapSizeOf(GmHandle boxes, int16_t count);
// A new map of the boxes; none without memory.
GmHandle fmapBuild(GmHandle boxes, int16_t count);
// Total length of the maps of a per-page table's pages (40 for a page the
// table has no entry for).
int32_t fmapSizeAll(GmHandle table, int16_t pages);
// Page n's map copied into buffer (room bytes); the bytes written, 0 when it
// could not be built or does not fit.
int32_t fmapWrite(void* buffer, int32_t room, GmHandle table, int16_t n);
// Length of the sound map at p (avail bytes readable), 0 when it is not one.
int32_t fmapCheck(const void* p, int32_t avail);
// True when both runs of n bytes describe the same fields: map by map the
// same entry count, entry by entry the same data type and names of the same
// length that are equal ignoring case. Number formats and the maps' length
// words are not compared. Each run is walked by its own length words up to
// its end or its first damaged map; runs with different numbers of maps
// differ.
bool fmapCompare(const void* a, const void* b, int32_t n);
// The entries of a map block: the count of a sound map, 0 otherwise.
int16_t fmapEntryCount(GmHandle map);
// The index of the first entry of a sound map whose name equals the name
// ignoring case, with its data type and number format; -1 when none, for an
// empty name and for a map that is not sound.
int16_t fmapFindName(GmHandle map, const char* name, int16_t* dataType, int32_t* format);
