// The pending error of a page window: errors found while the engine works on
// the boxes (a number into a text box, a field of the wrong kind in an
// equation, a refused entry) are collected as one text per window, each
// entry led by the "Location: " line of its box, and shown at the next point
// where the user can act on them.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// Records an error of box n: the string-table text of messageId and the two
// extra texts (empty or none left out). With a window the entry is added to
// the window's pending text and n becomes its error box; without one the
// text goes to the runtime's message log after "MainWin Err:\r\n".
void fisSetError(HWND w, int16_t n, int messageId, const char* text1, const char* text2);
// A new text (the caller frees it): the location line of box n, then the
// message text and the two extra texts, each on a line of its own. None
// without memory.
GmHandle fisErrorText(HWND w, int16_t n, int messageId, const char* text1, const char* text2);
// "Location: " and the name of box n of the current page, with " at cell:
// (column, row)" counted from 1 for a table cell; empty for an invalid n.
void ibLocationText(HWND w, int16_t n, char* out, size_t size);
// The same for a box the caller holds (locked, or not yet in the page's
// array); box null is no box.
void fisSetBoxError(HWND w, const InputBoxRec* box, int messageId, const char* text1, const char* text2);
void ibBoxLocationText(const InputBoxRec* box, char* out, size_t size);
// Shows the pending text in an error box and drops it; true when there was one.
bool fisShowLastError(HWND w);
// Drops the pending text unseen.
void fisClearLastError(HWND w);
