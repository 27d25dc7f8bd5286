// Thin version: caret line, frame and painting of the edited text.
#include "editor/txlayoutthin.h"
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "model/obdraw.h"

// Works on the open edit's shared state: the caret line and offset, the frame, and the line list,
// whose extent is summed anew on each request. Both ways of placing the caret here end in
// txSetCaret. The calls for showing the caret, resetting the redraw and painting do nothing.
int txSetCaretLine(GmHandle line)
{
    if (!line) {
        TxFmtState base;
        txGetFmtState(&base, kTxFmtBase);
        line = txNewLine(nullptr, 0, &base);
        if (!line || !txGrowLine(line, 81)) {
            gmFree(line);
            return 0;
        }
        txMeasureEditLine(line, &base);
    }
    // The offset is kept only when the line already is the caret line; on another line the caret
    // starts at 0.
    txSetCaret(line, line == txGetCaretLine() ? txGetCaretOffset() : 0);
    return 1;
}

int32_t txCaretToLineEnd()
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    int32_t n = txLineLen(line);
    {
        GmLock<TxLine> l(line);
        // For "ab" and a hard return the length is 3 and the caret goes to 2.
        if (n > 0 && txLineBytes(l.get())[n - 1] == kTxReturn) --n;
    }
    txSetCaret(line, n);
    return n;
}

void txResetCaret() { txSetCaret(nullptr, 0); }
void txShowEditCaret(HWND) {}

void txDestroyCaret(HWND)
{
    if (txGetCaretExists()) DestroyCaret();
    txSetCaretExists(false);
}

void txResetRedraw() {}

int txApplyFrameRect(HWND, const RECT* rect)
{
    txSetFrameRect(rect);
    return 1;
}

void txGetLinesRectEdit(RECT* out)
{
    if (!out) return;
    txGetFrameRect(out);
    int32_t total = 0;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) total += txLineHeight(h);
    // Lines of vertical text stand side by side, so their summed heights give a width.
    if (txIsVerticalEdit()) out->right = out->left + total;
    else out->bottom = out->top + total;
}

void txInvalidateEdit(HWND window, bool erase)
{
    if (window && txGetEditObj()) obInvalidateEx(window, txGetEditObj(), erase);
}

void txPaintEdit(HWND, HDC, const RECT*) {}
