// Thin version: inserting at the caret, the edit's text width, fitting the
// edited line to the frame and the changed mark, until the in-place editor
// lands.
#pragma once
#include <cstdint>

// The width the open edit breaks its text at (page units); 0 when none.
int32_t txEditWidth();
void txSetEditWidth(int32_t width);
// Drops the pending undo data of the open edit.
void txClearUndo();
// Inserts n bytes at the caret (lines after it refreshed); false without
// memory or without an open edit, nothing then inserted.
bool txInsertAtCaret(const char* bytes, int32_t n);
// Puts the caret at a text offset (the end beyond the text).
void txSetCaretIndex(int32_t offset);
// Caret as a text offset; -1 without an open edit.
int32_t txCaretIndex();
// The edited line against the frame: re-broken when the edit wraps, else the
// frame widened to the line when the line has grown wider.
void txFitLineWidth();
void txMarkModified();
bool txIsModified();
void txClearModified();
