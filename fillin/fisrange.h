// Box ranges: the input boxes of the current page that a dragged rectangle
// holds whole, kept by the fill-in state as one block. Their values can be
// cleared, copied, saved for undo and put back, and a block of table cells
// can swap its values with the row above or below it (the range follows).
//
// Range block:
//   0  int32     total length: 46 + 2 x count
//   4  int32[4]  bounding rectangle of the boxes (left, top, right, bottom)
//  20  int16     count of boxes
//  22  ...       reserved, zero
//  46  int16[]   box indexes, ascending as the page's array holds them
// Saved values: int16 count, then one value handle (32 bits) per box.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

#pragma pack(push, 1)
struct BoxRangeRec {
    int32_t length;
    int32_t rect[4];
    int16_t count;
    uint8_t reserved[24];
};
#pragma pack(pop)
static_assert(offsetof(BoxRangeRec, rect) == 4, "rectangle at 4");
static_assert(offsetof(BoxRangeRec, count) == 20, "count at 20");
static_assert(sizeof(BoxRangeRec) == 46, "indexes start at 46");

// The move bits of fisRangeMoves.
enum : uint16_t { kRangeMovesUp = 0x1, kRangeMovesDown = 0x2 };
// The kind of the list fisCopyRangeValues makes of several values.
enum : int16_t { kRangeValueList = 1025 };

// Makes the range of the current page's boxes lying inside rect (edges
// included); none inside frees any earlier range. True when a range was made.
bool fisSelectBoxes(HWND w, const PageRect* rect);
// True and the bounding rectangle when a range exists.
bool fisRangeRect(HWND w, PageRect* rect);
// The range's indexes (count entries); false without a range.
bool fisRangeBoxes(HWND w, int16_t* indexes, int16_t room, int16_t* count);
// The one-pixel blue frame of the range in not-xor mix: a second call
// removes it. On dc (page units) or, without one, a DC of the window; with
// a clip only when the frame meets it.
void fisDrawRangeFrame(HWND w, HDC dc, const PageRect* clip);
// True when a box of the range has a value.
bool fisRangeHasValue(HWND w);
// Repaints and frees the value of every box of the range; true.
bool fisClearRangeValues(HWND w);
// A copy of the one box's value, or a list of kind 1025 with one item per
// box (the empty block {6, 0} for an empty box); none without a range.
GmHandle fisCopyRangeValues(HWND w);
// Saved values of the range (see above); none without a range.
GmHandle fisSaveRangeValues(HWND w);
// Puts copies of the saved values back into the range's boxes, repainting
// them; the saved block stays the caller's. True when a range took them.
bool fisRestoreRangeValues(HWND w, GmHandle saved);
void fisFreeSavedValues(GmHandle saved);
// kRangeMovesUp / kRangeMovesDown as the block of cells allows; 0 without a
// range or for a range that is no block of table cells.
uint16_t fisRangeMoves(HWND w);
// The block's values swapped with the row above (below); the word of
// fisRangeMoves when moved, 0 otherwise.
uint16_t fisMoveRangeUp(HWND w);
uint16_t fisMoveRangeDown(HWND w);
