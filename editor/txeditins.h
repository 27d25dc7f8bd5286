// Thin version: the edit's text width, the caret as a text offset and
// fitting the edited line to the frame, until the typing and paragraphs of
// the editor land. Inserting at the caret is editor/txedit.h's
// txInsertAtCaret; the changed mark is the edit state's (txMarkModified).
#pragma once
#include <cstdint>
#include "editor/txreflow.h"

// Drops the pending undo data of the open edit.
void txClearUndo();
// Puts the caret at a text offset (the end beyond the text).
void txSetCaretIndex(int32_t offset);
// Caret as a text offset; -1 without an open edit.
int32_t txCaretIndex();
// The edited line against the frame: re-broken when the edit wraps, else the
// frame widened to the line when the line has grown wider.
void txFitLineWidth();
