// The one undo step of the open edit: which snapshot each kind of change
// takes, when a repeated change keeps its first snapshot, and how each kind
// is undone. A step is undone once; there is no redo.
//
// Kinds: 1 Delete, 5 typing in insert mode (also Enter, bullets, pictures
// at the caret), 6 typing in overwrite mode, 7 Backspace, 9 a format change
// at the caret, 10 a case change, 11 a format change of the selection, 12
// delete to the next word, 13 paragraph alignment or spacing, 14 and 15 the
// rulers, 30 clearing the text, 31 paste and composition, 50 the object's
// colours. Kinds 1 to 50 not listed are stored but undo nothing.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/txedit.h"
#include "foundation/gm.h"

enum : int16_t {
    kTxUndoDelete = 1, kTxUndoTyping = 5, kTxUndoOverwrite = 6, kTxUndoBackspace = 7, kTxUndoCaretFmt = 9,
    kTxUndoCase = 10, kTxUndoFormat = 11, kTxUndoDelWord = 12, kTxUndoPara = 13, kTxUndoRulerH = 14,
    kTxUndoRulerV = 15, kTxUndoClear = 30, kTxUndoPaste = 31, kTxUndoNone32 = 32, kTxUndoNone33 = 33,
    kTxUndoColours = 50,
};

// Records a step; the block is taken over only for kind 13. Always 1.
int txUndoRecord(int16_t kind, GmHandle block);
// Undoes the recorded step, then drops it; 0 when the kind is not undoable.
int txUndo(HWND window);
int txCanUndo();
int txIsTypingUndo();
// Unless held: frees the snapshot and the kind's bookkeeping, kind 0,
// offsets -1; with grey the Undo button is greyed (also while held).
int txDropUndo(HWND window, int grey);
// txDropUndo on the edit window without greying.
void txClearUndo();
void txHoldUndo();
void txReleaseUndo();
void txSaveUndoPos();
void txRestoreUndoPos();
void txGetUndoPos(int32_t* start, int32_t* end, int32_t* caret);

// Kind 13's bookkeeping: the line before and the line after the changed
// paragraphs, the paragraph code kind and whether the range end was moved
// back one line.
void txSetUndoParaLines(GmHandle before, GmHandle after, int16_t codeKind, int endMovedBack);

// The whole-text snapshot: every line's line-info code and text joined; none
// for an empty text.
GmHandle txWholeTextSnapshot();
