// Reaching the input boxes: the per-page table of the fill-in state
// (PageBoxTable, one PageBoxEntry per page), each page's box array, and the
// release of an array with everything its boxes own. Every function answers
// 0, null or -1 when there is no state, no table or no such page; counts and
// indexes are checked against the blocks that hold them.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// Entries the table block holds.
int16_t fisTableCount(GmHandle table);
// Box array and count of page n of a table; none (count 0) without one.
GmHandle fisGetBoxList(GmHandle table, int16_t n, int16_t* count);
// The page's field map handle.
GmHandle fisTableGetMap(GmHandle table, int16_t n);
// The same through the window's table, and for its current page.
GmHandle fisGetPageBoxes(HWND w, int16_t n, int16_t* count);
GmHandle fisGetCurBoxes(HWND w, int16_t* count);
// Number of boxes of the current page; whether 0 <= n < that count.
int16_t ibCount(HWND w);
bool ibIsValid(HWND w, int16_t n);
// The current page's array locked (its first box) / unlocked again; box n
// of it (the array stays locked until ibUnlockList), null for an invalid n.
InputBoxRec* ibLockList(HWND w);
void ibUnlockList(HWND w);
InputBoxRec* ibLockBox(HWND w, int16_t n);
// While a page's equations run, the window's box table and current page
// are pinned: a pure evaluation cannot change either, and looking them up
// through the window for every box read costs more than the equations
// themselves. Scripts and formulas run unpinned (IbUnpinnedBoxes), since
// they may turn the page or rebuild the tables. True when this call pinned
// (or nested a pin of the same window); pass its answer to the unpin.
bool ibPinBoxes(HWND w);
void ibUnpinBoxes(HWND w, bool pinned);
class IbPinnedBoxes {
public:
    explicit IbPinnedBoxes(HWND w) : w_(w), pinned_(ibPinBoxes(w)) {}
    ~IbPinnedBoxes() { ibUnpinBoxes(w_, pinned_); }
    IbPinnedBoxes(const IbPinnedBoxes&) = delete;
    IbPinnedBoxes& operator=(const IbPinnedBoxes&) = delete;
private:
    HWND w_;
    bool pinned_;
};
// Box tables were replaced, a page turned or a box array freed: pins look
// their table and page up again.
void ibTablesChanged();
// Lifts the window's pin for its lifetime and pins the table and page
// found afterwards.
class IbUnpinnedBoxes {
public:
    explicit IbUnpinnedBoxes(HWND w);
    ~IbUnpinnedBoxes();
    IbUnpinnedBoxes(const IbUnpinnedBoxes&) = delete;
    IbUnpinnedBoxes& operator=(const IbUnpinnedBoxes&) = delete;
private:
    HWND w_;
    int was_;
};
// The same for any page p.
InputBoxRec* ibLockPageBox(HWND w, int16_t p, int16_t n);
void ibUnlockPageBoxes(HWND w, int16_t p);

// Frees every handle each box owns, destroys a child window that still
// exists, then frees the array.
void ibFreeList(GmHandle boxes, int16_t count);
// Clears every box's object handle (the page's objects were unloaded).
void ibClearObjects(GmHandle boxes, int16_t count);
bool ibIsHidden(const InputBoxRec* box);
// True for a table's head box (column and row 255); false for n out of range.
bool ibIsTableHead(GmHandle boxes, int16_t count, int16_t n);
// Frees a whole table: per page its field map, its boxes and its
// entry-reference list, then the table.
void fisFreePageTable(GmHandle table);
// Boxes an array block holds room for, at most count.
int16_t ibHeldCount(GmHandle boxes, int16_t count);
