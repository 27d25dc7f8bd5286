// Thin version: the caret line, caret, frame and painting of the edited
// text, until the layout of the edit lands. The caret line and offset are
// kept; nothing is drawn and no system caret is made.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Makes the line the caret line; none makes a new empty line with the base
// format (room for 81 bytes, measured, not linked). 0 without memory.
int txSetCaretLine(GmHandle line);
// The caret to the end of its line, before a final hard return; the offset.
int32_t txCaretToLineEnd();
void txResetCaret();
void txShowEditCaret(HWND window);
void txDestroyCaret(HWND window);
void txResetRedraw();
// Sets the frame; 1.
int txApplyFrameRect(HWND window, const RECT* rect);
// The rectangle the lines take in the frame (horizontal text from its top,
// vertical text from its left).
void txGetLinesRectEdit(RECT* out);
// Invalidates the edited object's area.
void txInvalidateEdit(HWND window, bool erase);
void txPaintEdit(HWND window, HDC dc, const RECT* update);
