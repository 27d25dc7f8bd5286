// Thin until the other half of the editing work lands.
#include "editor/txcaret.h"
#include "editor/txedit.h"
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"
#include "editor/txhost.h"
#include "editor/txsel.h"
#include "editor/txtabs.h"
#include "editor/txtype.h"
#include "editor/txundo.h"

namespace {
// The selection as text offsets; -1 means none is kept. Offsets do not depend on line handles,
// unlike a TxPos.
int32_t g_selStart = -1, g_selEnd = -1;
}  // namespace

void txSelToOffsets()
{
    TxPos a, b;
    g_selStart = g_selEnd = -1;
    if (!txGetSelection(&a, &b)) return;
    g_selStart = txPosToOffset(&a);
    g_selEnd = txPosToOffset(&b);
}

void txSelFromOffsets()
{
    TxPos a, b;
    if (g_selStart >= 0 && g_selEnd >= 0 && txOffsetToPos(g_selStart, &a) && txOffsetToPos(g_selEnd, &b))
        txSetSelection(&a, &b);
    // The kept offsets serve once: they are dropped whether or not the selection could be set
    // again.
    g_selStart = g_selEnd = -1;
}

// Answers 1 on every path, also while undo is held and nothing is recorded. Ruler changes save the
// tab stops instead of recording the text.
int txUndoRecord(int16_t kind, GmHandle block)
{
    if (txIsUndoHeld()) return 1;
    if (kind == kTxUndoRulerH || kind == kTxUndoRulerV) {
        txSaveTabs();
        txSetUndoKind(kind);
        txHostEnableUndo(true);
        return 1;
    }
    gmFree(block);
    txRecordUndo(kind);
    return 1;
}

// With no selection both ends are stored as -1, which txRestoreUndoPos reads as an order to clear
// the selection.
void txSaveUndoPos()
{
    TxPos a, b;
    int32_t start = -1, end = -1;
    if (txGetSelection(&a, &b)) {
        start = txPosToOffset(&a);
        end = txPosToOffset(&b);
    }
    txStoreUndoOffsets(start, end, txGetCaretAbs());
}

void txRestoreUndoPos()
{
    int32_t start = -1, end = -1, caret = -1;
    txLoadUndoOffsets(&start, &end, &caret);
    TxPos a, b;
    if (start >= 0 && end >= 0 && txOffsetToPos(start, &a) && txOffsetToPos(end, &b)) txSetSelection(&a, &b);
    else txClearSelection();
    // The caret is restored by its own offset, independent of whether the selection came back.
    if (caret >= 0) txSetCaretByOffset(caret);
}

// Answers 0 without marking the text modified when there is no caret line or the insertion is
// refused; the line is measured only after the byte went in.
int16_t txTypeChar(HWND window, int16_t ch)
{
    if (!txGetCaretLine()) return 0;
    if (!txInsertCharAtCaret(static_cast<char>(ch))) return 0;
    txMeasureCaretLine();
    txMarkModified(window);
    return 1;
}
