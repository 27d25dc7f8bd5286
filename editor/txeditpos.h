// Thin version: positions, line edits, the selection, format states at a
// position, line refresh and the one undo step of the open edit, as the
// format changes over an edited span need them, until the selection and
// typing of the editor land. Lines, the caret and the undo record are the
// open edit's own (editor/txedit.h, editor/txeditstate.h).
//
// A position is a line and a byte offset into the line's bytes (after its
// line-info code). Text offsets count the bytes of the lines before it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/txedit.h"
#include "editor/txreflow.h"
#include "foundation/gm.h"
#include "richtext/txstate.h"

// Offset from the start of the open edit's text; -1 for a line not in it.
int32_t txPosToOffset(const TxPos* pos);
// The position of a text offset (the end of the last line beyond the text);
// false without lines.
bool txOffsetToPos(int32_t offset, TxPos* pos);

// Inserts n bytes at the offset (the line block grows); false without
// memory, the line then unchanged. Deleting takes n bytes from the offset.
bool txLineInsert(GmHandle line, int32_t offset, const char* bytes, int32_t n);
void txLineDelete(GmHandle line, int32_t offset, int32_t n);

// The selection: start and end positions, the caret at one of them. An
// empty selection (start == end) is none.
void txSetSelection(const TxPos* start, const TxPos* end);
bool txGetSelection(TxPos* start, TxPos* end);
void txClearSelection();
// True when the caret lies at the selection's end.
bool txCaretAtSelEnd();

// The format state at a position: the line's start state with the codes
// before the offset applied.
void txStateAt(const TxPos* pos, TxFmtState* st);

// The one undo step. Kinds: 5 typing, 11 format change (saves the selected
// text). The saved text is a block the editor owns.
enum { kTxUndoTyping = 5, kTxUndoFormat = 11 };
bool txRecordUndo(int kind);
int txUndoKind();
GmHandle txUndoText();
int32_t txUndoCaret();
void txDropUndo();

// The selection and undo answers the menus and the edit's life use.
void txClearSel();
bool txHasSelection();
// An undo step is recorded and not held.
bool txCanUndo();
void txHoldUndo();
void txReleaseUndo();
// Unless held: frees the snapshot, kind 0, offsets -1; with grey the Undo
// button is greyed (also while held).
void txDropUndo(HWND window, bool grey);
