// The open edit's lines: checked, counted and dumped for tracing.
#include "editor/txlinecheck.h"
#include "editor/txedit.h"
#include "foundation/dw.h"
#include "richtext/txcode.h"
#include "richtext/txdump.h"
#include "richtext/txlineinfo.h"
#include "richtext/txnorm.h"
#include <cstring>

// Runs txCheckText over a line's stored text, in which a line-info code comes before the bytes,
// and goes on only if it passes. For tracing, txCaretLineDump hands over a handle that the caller
// must free, as txTraceCaretLine does. The checks store the counted bytes back into the line-info
// code.
GmHandle txCaretLineDump()
{
    TxPos caret;
    txGetCaretPos(&caret);
    GmHandle line = txGetCaretLine();
    if (!line) return nullptr;
    GmLock<TxLine> l(line);
    char* text = txLineText(l.get());
    if (txCheckText(text, txLineRoom(line)) < 0) return nullptr;
    const char* bytes = txIsLineInfo(text) ? text + kTxLineInfoLen : text;
    return txDumpText(bytes, &l->start, caret.line == line ? caret.offset : -1);
}

void txTraceCaretLine()
{
    // Goes to the "Data" window; nowhere while it is closed.
    GmHandle dump = txCaretLineDump();
    if (!dump) return;
    {
        GmLock<char> p(dump);
        if (p) dwTrace(p.get());
    }
    // The block above has ended, so the lock is released before the handle is freed.
    gmFree(dump);
}

bool txCheckLine(GmHandle line, bool normalize)
{
    GmLock<TxLine> l(line);
    if (!l) return false;
    char* text = txLineText(l.get());
    int32_t n = txCheckText(text, txLineRoom(line));
    if (n < kTxLineInfoLen || !txIsLineInfo(text)) return false;
    int32_t count = n - kTxLineInfoLen;
    if (normalize) {
        // The format state goes in by pointer, so a copy keeps l->start unchanged.
        TxFmtState st = l->start;
        count = txNormalizeCodes(text + kTxLineInfoLen, &st);
    }
    // The stored count leaves out the line-info code itself and must fit 16 bits.
    int16_t c = static_cast<int16_t>(count > kTxMaxLineBytes ? kTxMaxLineBytes : count);
    memcpy(&l->info.n, &c, 2);
    return true;
}

bool txCheckLines()
{
    // Stops at the first line that fails; the lines before it already have their counts stored.
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h))
        if (!txCheckLine(h, false)) return false;
    return true;
}
