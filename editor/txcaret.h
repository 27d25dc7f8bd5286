// The caret of the open edit: its place in the line list (a line and a
// byte offset), the system caret that shows it (2 device pixels thin across
// the text, as long as the text is high along it), and keeping it in view.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/txedit.h"
#include "foundation/gm.h"

// ---- the system caret ----
// Creates the caret at its size (device pixels) and places it; the caret
// exists from here until txDestroyCaret.
void txShowEditCaret(HWND window);
// Puts the caret where the caret line and offset say; 1 when the caret had
// to be made again (its height changed), 0 without a caret line.
int txPlaceCaret(HWND window);
int txPlaceCaretV(HWND window);
// Only while an edit is open and the caret exists.
void txHideCaret(HWND window);
void txShowCaret(HWND window);
void txDestroyCaret(HWND window);
// The system calls, traced in the data window while the trace switch is on.
void txCreateCaret(HWND window, HBITMAP bitmap, int32_t width, int32_t height);
void txSetCaretPoint(int32_t x, int32_t y);
int32_t txGetCaretHeight();
int32_t txGetCaretWidth();
// Page units: caret x and line top (horizontal), line left and caret y
// (vertical).
void txGetCaretXY(int32_t* x, int32_t* y);
// Places the caret and scrolls the window when it is out of view; 1 when it
// scrolled.
int txScrollToCaret(HWND window);

// ---- the caret's place ----
// Makes the line the caret line; none makes a new empty line with the base
// format (room for 81 bytes, measured, not linked). 0 without memory.
int txSetCaretLine(GmHandle line);
// An offset inside the caret line is taken, else the line's end; an offset
// of 0 goes past the paragraph codes that open the line. Answers the offset.
int32_t txSetCaretOffset(int32_t offset);
void txSetCaretAt(const TxPos* pos);
void txGetEndPos(TxPos* out);
void txResetCaret();
// The caret to the end of its line, before a final hard return; the offset.
int32_t txCaretToLineEnd();
int32_t txCaretPastLineEnd();
bool txIsCaretAtLineEnd();
bool txIsCaretAtTextEnd();
bool txIsCaretAtTextStart();
// One character forward or back (codes are one unit, double-byte
// characters two bytes); the new offset.
int32_t txCaretNextChar();
int32_t txCaretPrevChar();
// The caret as an offset from the start of the text, and back.
int32_t txGetCaretAbs();
void txSetCaretByOffset(int32_t offset);
// Walks forward from the position over *count bytes; a count that ends at
// the end of a line ending with a hard return goes on to the next line's
// start (on the last line: before the return).
void txAbsToPos(TxPos* pos, int32_t* count);
// The length of the paragraph codes (kinds 45 to 48) opening the line.
int32_t txParaCodesLen(GmHandle line);
