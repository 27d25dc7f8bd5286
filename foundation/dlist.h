// Delimited lists: items of text separated by one delimiter character chosen
// by the list's owner, in a block or in a plain string.
//
// A list built by dlAppend ends with the delimiter (Name|Date|); a typed or
// read list may lack it. Item 0 is the text before the first delimiter and
// item n starts after the n-th one. Counting, sorting and lookup treat empty
// items as absent. None is the empty list, and so is a block whose text is
// empty. Items are compared ignoring case, by the current locale.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Building and editing lists in blocks. Each answers the list's handle; on
// a memory failure (the allocator reports) the list is left as it was.
GmHandle dlAppend(GmHandle h, char delim, const char* item);        // item + delimiter at the end
GmHandle dlAppendUnique(GmHandle h, char delim, const char* item);  // only when not yet held
GmHandle dlPrepend(GmHandle h, char delim, const char* item);       // item + delimiter in front
GmHandle dlAppendDelim(GmHandle h, char delim);                     // always one more delimiter
// Removes the first item equal to `item` with the delimiter after it (a last
// item without one is cut off).
GmHandle dlRemove(GmHandle h, char delim, const char* item);
// dlRemove of every item of `other`; none stays none, and a none `other`
// removes nothing.
GmHandle dlRemoveItems(GmHandle h, GmHandle other, char delim);
// Keeps, in order, the items `other` also holds, joined without a trailing
// delimiter; stores their number and answers true when an item was dropped.
bool dlIntersect(GmHandle h, GmHandle other, char delim, int16_t* count);
// Appends other's text, with one delimiter between when the first list is not
// empty and does not end with one. A none first list answers a new copy of
// other's text; a none other answers h.
GmHandle dlJoin(GmHandle h, GmHandle other, char delim);
// Cuts the text at the start of item n (n = 0 empties it).
GmHandle dlTruncate(GmHandle h, char delim, int16_t n);
// Sorts the non-empty items, keeping a trailing delimiter when there was one.
// 1 when sorted; 0 for none, an empty text or no memory.
int dlSort(GmHandle h, char delim, bool ascending);
// qsort comparisons of two item pointers (char*), ignoring case.
int dlCmpAsc(const void* a, const void* b);
int dlCmpDesc(const void* a, const void* b);

// Reading lists.
int16_t dlCountItems(GmHandle h, char delim);
int16_t strCountItems(const char* text, char delim);     // non-empty items
int16_t dlItemLength(const char* text, char delim);      // length of item 0
// Item 1, null when there is no delimiter or nothing follows it.
const char* dlNext(const char* text, char delim);
// Item n (n = 0 answers the text); null when item n does not exist or would
// start at the end of the text.
const char* strItemAt(const char* text, char delim, int16_t n);
inline char* dlNext(char* text, char delim) { return const_cast<char*>(dlNext(static_cast<const char*>(text), delim)); }
inline char* strItemAt(char* text, char delim, int16_t n) { return const_cast<char*>(strItemAt(static_cast<const char*>(text), delim, n)); }
// Copy item 0 and terminate it (out must hold it; a null text gives "");
// the N form copies at most n characters (out holds n + 1).
void dlCopyItem(char* out, const char* text, char delim);
void dlCopyItemN(char* out, const char* text, char delim, int32_t n);
// Copy item n; true when it has at least one character.
bool strCopyItemAt(const char* text, char delim, int16_t n, char* out);
bool dlCopyItemAt(GmHandle h, char delim, int16_t n, char* out);
// New blocks the caller frees: item 0 of a text, item n of a list; none when
// the item is empty or absent.
GmHandle dlGetFirst(const char* text, char delim);
GmHandle dlGetItemAt(GmHandle h, char delim, int16_t n);
// Index of the first item equal to `item`, counting non-empty items; -1 when
// absent.
int16_t strItemIndex(const char* text, char delim, const char* item);
bool dlContainsI(const char* item, const char* text, char delim);
// New block of `count` pointers (char*) to items 0, 1, ... of the text, null
// past the last item; every delimiter of the text becomes a NUL. None for a
// count of 0 or less.
GmHandle dlSplitToArray(char* text, char delim, int16_t count);
// Adds every non-empty item to a list box; answers the number added.
int dlFillListBox(HWND listBox, const char* text, char delim);
// Moves the first item equal to `item` (ignoring case) to the end of the
// list, written as `item`; a missing item is appended.
GmHandle dlMoveToEnd(GmHandle h, char delim, const char* item);
