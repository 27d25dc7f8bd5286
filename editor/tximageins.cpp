// The insert-image command of the open text edit.
#include "editor/tximageins.h"
#include "graphics/imglinkdlg.h"
#include "richtext/tximage.h"
#include "editor/txedit.h"
#include "editor/txeditins.h"
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"
#include "foundation/img.h"

// Asks for a picture, turns its name into code bytes and puts them in at the caret, which then
// moves past them. A cancelled dialog, a missing code or an incomplete insertion answers false.
bool txInsertImage(HWND window)
{
    char name[260] = "";
    if (!imgFileLinkDlgEx(window, nullptr, name, nullptr, nullptr, nullptr, 1)) return false;
    GmHandle code = txMakeImageCode(window, name, txEditWidth(), true);
    if (!code) return false;
    bool inserted;
    TxPos caret;
    txGetCaretPos(&caret);
    {
        // The inner scope ends the lock before gmFree releases the block.
        GmLock<char> c(code);
        const int32_t n = txImageCodeLen(name);
        txClearUndo();
        txRecordUndo(kTxUndoTyping);
        const int32_t at = txCaretIndex();
        inserted = txInsertAtCaret(c.get(), n) == n;
        if (inserted) {
            txRefreshLines(caret.line, nullptr);
            txSetCaretIndex(at + n);
        }
    }
    gmFree(code);
    if (!inserted) return false;
    txFitLineWidth();
    txMarkModified(window);
    return true;
}
