// The Bullet command of the open edit.
#include "editor/txbullet.h"
#include "editor/txchooser.h"
#include "editor/txedit.h"
#include "editor/txredraw.h"
#include "editor/txeditstate.h"
#include "editor/txtype.h"
#include "editor/txundo.h"
#include "richtext/tximage.h"

int txInsertBullet(HWND window)
{
    if (!txGetEditObj()) return 0;
    int16_t kind = 0;
    if (!txBulletDlg(window, &kind) || kind <= 0) return 0;
    // The chooser ran a message loop: the edit may have ended meanwhile.
    if (!txGetEditObj()) return 0;
    char code[kTxSymbolCodeLen];
    const int32_t n = txPutSymbolCode(code, kind);
    txClearUndo();
    txUndoRecord(kTxUndoTyping, nullptr);
    GmHandle line = txGetCaretLine();
    TxPos caret;
    txGetCaretPos(&caret);
    if (!line || txInsertAtCaret(code, n) != n) {
        txDropUndo(window, 1);
        return 0;
    }
    txAddDirtyLines(caret.line, caret.line);
    txSetCaret(caret.line, caret.offset + n);
    txMeasureCaretLine();
    txFitCaretLine(window);
    txMarkModified(window);
    return 1;
}
