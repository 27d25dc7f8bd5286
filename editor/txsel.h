// The selection of the open edit: text positions and their order, the one
// selection with its highlight (inverted on the window's DC, never
// repainted), selecting by drag, by Shift with the navigation keys, by
// word and by command.
//
// A position's offset counts bytes of the line's rich text (codes with all
// their bytes, a final hard return included). An absolute offset adds the
// byte counts of the lines before it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/txedit.h"
#include "foundation/gm.h"
#include "richtext/txstate.h"

// ---- positions ----
// -1, 0 or 1 in text order (line index first, then offset).
int txComparePos(TxPos a, TxPos b);
// Absolute offset; -1 for a line not in the text.
int32_t txPosToOffset(TxPos pos);
// The position of an absolute offset: an offset at the end of a line that
// ends in a hard return lands at the start of the next line; beyond the
// text a new empty line is appended and the position is its start. A
// negative offset is the text start. 0 only without lines.
int txOffsetToPos(int32_t offset, TxPos* pos);

// ---- the selection ----
// Both ends in text order; Cut and Copy follow whether it is empty.
void txSetSel(TxPos start, TxPos end);
void txClearSel();
int txHasSelection();
// 1 and the ends in text order, or 0 with both cleared.
int txGetSelRange(TxPos* start, TxPos* end);
// Absolute offsets smaller first; -1, -1 and 0 without a selection.
int txGetSelOffsets(int32_t* min, int32_t* max);
// The selected rich text normalised; none when nothing is selected.
GmHandle txGetSelText();
// The format at the selection start with every character attribute turned
// off that an off-code inside the selection turns off.
void txGetSelFormat(TxFmtState* out);
int txSelHasOtherFace(TxPos start, TxPos end);
int txSelHasOtherSize(TxPos start, TxPos end);
// 1 when the caret stands at the selection start.
int txCaretAtSelStart();
void txSetCaretAtSelStart(int on);
void txSelectAll(HWND window);
void txSelectWord(HWND window, TxPos pos);
// Inverts the highlight back and clears the selection.
void txHideSel(HWND window);
// The DC may be none: the window's page DC is taken for the call.
void txInvertSel(HWND window, HDC dc);
void txInvertRange(HWND window, HDC dc, TxPos a, TxPos b);
void txInvertDragSpan(HWND window, HDC dc);
void txEraseSelOverhang(HWND window, HDC dc);
void txGetSelBounds(HWND window, RECT* out);
// Both ends as (first line, absolute offset) and back, around a reflow.
void txSelToOffsets();
void txSelFromOffsets();
// The mouse loop of a drag selection from the anchor.
void txDragSelect(HWND window, TxPos anchor);
// Shift with keys 33 to 40.
void txExtendSel(HWND window, int vkey);
// Scrolls the caret into the part of the window above a dialog; 1 when it
// scrolled.
int txShowRange(HWND window, HWND dialog, TxPos pos);
// Forward over n characters (codes skipped, object codes no character); 1
// when found, else the text end and 0.
int txPosOfChar(HWND window, TxPos* pos, int n);

// ---- what the highlight is made of (tests) ----
// The rectangles of the highlight between two positions in text order,
// page units; at most `max`, the count answered.
int txRangeRects(TxPos a, TxPos b, RECT* out, int max);
// The cached rectangles' count (0 without a cache).
int txSelCacheCount();
// The drag points of a drag in progress.
void txGetDragPoints(TxPos* anchor, TxPos* moving);
