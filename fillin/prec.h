// Page records: the values of one page's input boxes as one block, the form
// a record database stores them in. All integers little-endian.
//
// PageRecordBlock (kind 301):
//   0  int32  total length: 6 + the lengths of the value blocks that follow
//   4  int16  301
//   6  ...    one value block per input box, in the page's box order, each
//             in file layout; a box without a value gives {6, 0}
// A page without boxes has the record {6, 301}. A record image (RecordImage, kind 310)
// is {6 + the page records' lengths, 310} and the page record of every page.
//
// Readers walk records by their own length words and trust none of them:
// every value block and page record is at least 6 bytes long and lies
// inside what is left of its parent; from the first one that does not, the
// rest counts as absent.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

enum : int16_t { kPrecKind = 301, kPrecImageKind = 310 };

// Whether a box of the data type takes a stored value of the kind.
bool valFitsType(int16_t dataType, int16_t kind);
// The file-layout size of a box's value; 6 for a box without one; 0 for a
// value that has no file layout.
int32_t precValueSize(const InputBoxRec* box);
// 6 plus the file-layout sizes of the boxes' values (6 for an empty box);
// 6 for no array.
int32_t precSizeOf(GmHandle boxes, int16_t count);
// The sum of precSizeOf over the pages of a per-page table; a page the
// table has no entry for counts 6.
int32_t precSizeAll(GmHandle table, int16_t pages);
// A new page record of the boxes' values; none after "Failed to update page
// record" when a value cannot be put into file layout, or without memory.
GmHandle precBuild(GmHandle boxes, int16_t count);
// Page n's record copied into buffer (room bytes); the bytes written, 0 when
// it could not be built or does not fit.
int32_t precWrite(void* buffer, int32_t room, GmHandle table, int16_t n);
// Commits the values, then the current page's record.
GmHandle precBuildCurrent(HWND w);
// Length of the sound page record at rec (avail bytes readable); 0 when
// its head is not one (shorter than 6, kind not 301, longer than avail).
int32_t precRecordLength(const void* rec, int32_t avail);
// Puts the record's values into the boxes, box by box in order; boxes after
// the last block (or after the first block that is not sound) keep their
// values. Answers the record's length, 0 for a record that is not sound.
int32_t precLoad(GmHandle boxes, int16_t count, const void* rec, int32_t avail);
// precLoad for page n of the window's form, also when it is not the current
// page (its objects are loaded for the time of the load and unloaded again
// when the load brought them in). Answers the record's length.
int32_t precLoadPage(HWND w, int16_t n, const void* rec, int32_t avail);
// precLoadPage on a page record held in a block; 0 for no block.
int32_t precLoadPageBlock(HWND w, int16_t n, GmHandle block);
