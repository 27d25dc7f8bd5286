// Operations on a page's design guides (the block's layout is in
// model/guideblk.h). The block forms take a locked block that these
// operations made or that the page's reader passed as sound
// (pgGetGuidesOf); the handle forms check the block against its handle's
// size first. Direction kGuideVert (1) means the vertical guides, any other
// value the horizontal ones. An index is valid from 0 to the direction's
// count less 1; any other index changes nothing.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/guideblk.h"

// A new empty block (38 bytes, no guides); none when memory runs out. The
// caller frees it.
GmHandle guideNew();
// Number of guides of the direction; 0 without a block.
int32_t guideCount(const GuideBlock* b, int dir);
// Position of guide i of the direction; 0 for an index out of range.
int32_t guideAt(const GuideBlock* b, int i, int dir);
// The first guide (in ascending order) with position - tol/2 <= value <=
// position + tol/2 (tol/2 cut towards zero): answers its index and sets
// *value to its position; -1 and *value unchanged when none.
int guideSnapX(const GuideBlock* b, int32_t* x, int32_t tol);
int guideSnapY(const GuideBlock* b, int32_t* y, int32_t tol);
// The same on a block handle; -1 without a block or for a damaged one.
int guideSnapXH(GmHandle block, int32_t* x, int32_t tol);
int guideSnapYH(GmHandle block, int32_t* y, int32_t tol);
// Adds a guide at pos, making a new block without one; a guide of the
// direction at exactly pos leaves the block as it was. *added (may be null)
// tells whether one was added. Answers the block; none when memory ran out,
// the block given (when there was one) then unchanged and still the caller's.
GmHandle guideAdd(GmHandle block, int32_t pos, int dir, int* added);
// Removes guide i; false for an index out of range.
bool guideDeleteAt(GuideBlock* b, int i, int dir);
// Removes the guide of the direction at exactly pos; false when none is.
bool guideDelete(GmHandle block, int32_t pos, int dir);
// Moves guide i to pos and sorts the direction again; false when it is
// already there or the index is out of range.
bool guideMove(GuideBlock* b, int i, int32_t pos, int dir);
// Draws the guides across rect (page units) with a dotted one-pixel pen of
// the colour; false without a block or without guides.
bool guideDraw(HDC dc, GmHandle block, const PageRect* rect, COLORREF colour);
// Snaps a page point of the view's current page to its guides: x to the
// first vertical guide and y to the first horizontal one within half the
// tolerance (6 screen pixels in page units along x, for both axes) on
// either side. Answers the horizontal guide's index in the high word and
// the vertical one's in the low word, each -1 (0xFFFF) for none; -1 when
// the page has no guides.
LONG guideSnapPoint(HWND view, PagePoint* pt);

// The context menu a right click on a guide opens in the selection mode.
// The program sets it; without one the click does nothing. at is the
// client point clicked, dir and index the guide under it.
typedef void (*GuidePopupFn)(HWND view, POINT at, int dir, int index);
GuidePopupFn guideSetPopup(GuidePopupFn fn);   // answers the one before
void guideShowPopup(HWND view, POINT at, int dir, int index);

// The page view's guide edits, with their undo steps (editing/udstep.h).
//
// Saved data of a guide dragged with the objects lying on it (undo kind 24):
//   +0  int32  length of the block     +4  int32  number of objects n
//   +8  int32  offset the objects moved (page units, along the direction)
//   +12 int16  direction               +14 int16  zero
//   +16 n object handles, then the guide block as it was before the drag
enum { kGuideMoveHead = 16 };
// Moves guide i of the current page to pos: records undo kind 23 (the old
// block), re-sorts, repaints the bands at the old and the new position and
// marks the form modified. False, and the step dropped, when the guide is
// already there or there is no such guide.
bool guideMove(HWND view, int i, int32_t pos, int dir);
// Records undo kind 24 from a copy of the old guide block (the step takes
// it), the objects moved with the guide and their offset. False when the
// step cannot be made.
bool guideRecordMoveUndo(HWND view, GmHandle guides, int32_t count, int dir, int32_t offset,
                         const GmHandle* objs);
// Stores a copy of the block as the current page's guides (none: the page
// has none) and repaints the whole page view.
void guideRestore(HWND view, GmHandle guides);
// Undoes kind 24 from its saved data: each moved object still on the page
// moves back by the offset and is repainted, and the old guides come back.
// False for data that does not hold together.
bool guideUndoMove(HWND view, GmHandle data);
