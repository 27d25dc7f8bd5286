// Older names of positions, line edits, the selection, format states and the
// undo step of the open edit, kept for the relayout, span-command and
// picture-insert code: each answers through the selection (editor/txsel.h)
// and the undo step (editor/txundo.h).
//
// A position is a line and a byte offset into the line's bytes (after its
// line-info code). Text offsets count the bytes of the lines before it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/txedit.h"
#include "editor/txreflow.h"
#include "editor/txsel.h"
#include "editor/txundo.h"
#include "foundation/gm.h"
#include "richtext/txstate.h"

// Offset from the start of the open edit's text; -1 for a line not in it.
inline int32_t txPosToOffset(const TxPos* pos) { return pos ? txPosToOffset(*pos) : -1; }

// Inserts n bytes at the offset (the line block grows); false without
// memory, the line then unchanged. Deleting takes n bytes from the offset.
bool txLineInsert(GmHandle line, int32_t offset, const char* bytes, int32_t n);
void txLineDelete(GmHandle line, int32_t offset, int32_t n);

// The selection through txSetSel, txGetSelRange and txClearSel.
void txSetSelection(const TxPos* start, const TxPos* end);
bool txGetSelection(TxPos* start, TxPos* end);
void txClearSelection();
// True when the caret does not stand at the selection's start.
bool txCaretAtSelEnd();

// The format state at a position (txFmtStateAtPos).
void txStateAt(const TxPos* pos, TxFmtState* st);

// The undo step (txUndoRecord, txDropUndo) and what it holds.
bool txRecordUndo(int kind);
int txUndoKind();
GmHandle txUndoText();
int32_t txUndoCaret();
// txDropUndo on the edit window without greying.
void txDropUndo();
