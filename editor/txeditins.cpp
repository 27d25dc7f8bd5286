// Thin version: insertion and line fitting of the open edit until the
// in-place editor lands.
#include "editor/txeditins.h"
#include "editor/txedit.h"
#include "editor/txeditpos.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include <algorithm>

namespace {
int32_t g_width;
bool g_modified;
} // namespace

int32_t txEditWidth() { return g_width; }
void txSetEditWidth(int32_t width) { g_width = std::max<int32_t>(0, width); }
void txClearUndo() { txDropUndo(); }

bool txInsertAtCaret(const char* bytes, int32_t n)
{
    TxPos caret;
    txGetCaretPos(&caret);
    if (!caret.line || !bytes || n <= 0) return false;
    if (!txLineInsert(caret.line, caret.offset, bytes, n)) return false;
    txRefreshLines(caret.line, nullptr);
    return true;
}

void txSetCaretIndex(int32_t offset)
{
    TxPos p;
    if (txOffsetToPos(offset, &p)) txSetCaret(p.line, p.offset);
}

int32_t txCaretIndex()
{
    TxPos caret;
    txGetCaretPos(&caret);
    return caret.line ? txPosToOffset(&caret) : -1;
}

void txFitLineWidth()
{
    GmHandle line = txCurrentLine();
    if (!line) return;
    if (txEditWraps()) {
        txReflow(line, line);
        return;
    }
    // Measured on the same DC the text is laid out with, so the frame
    // matches what the page will show.
    HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
    if (!dc) return;
    int32_t width = 0;
    const int32_t len = txLineLen(line);
    {
        GmLock<TxLine> l(line);
        TxFmtState st = l->start;
        const char* s = txLineBytes(l.get());
        width = txExtentWidth(txMeasureLine(dc, s, len, &st, 0, nullptr));
    }
    txReleaseMeasureDC(nullptr, dc, txUseRefDC());
    if (width > g_width) g_width = width;
}

void txMarkModified() { g_modified = true; }
bool txIsModified() { return g_modified; }
void txClearModified() { g_modified = false; }
