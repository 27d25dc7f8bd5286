// Older names of the edit's text width, the caret as a text offset and
// fitting the edited line to the frame, kept for the picture-insert code.
// Inserting at the caret is editor/txtype.h's txInsertRich; the undo step
// is editor/txundo.h's.
#pragma once
#include <cstdint>
#include "editor/txreflow.h"
#include "editor/txundo.h"

// Puts the caret at a text offset (the end beyond the text).
void txSetCaretIndex(int32_t offset);
// Caret as a text offset; -1 without an open edit.
int32_t txCaretIndex();
// The typing's line fit (txFitCaretLine) on the edit window.
void txFitLineWidth();
