// Older names of the text width, the caret as an offset and line fitting
// of the open edit.
#include "editor/txeditins.h"
#include "editor/txcaret.h"
#include "editor/txedit.h"
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"
#include "editor/txtype.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include <algorithm>

void txSetCaretIndex(int32_t offset) { txSetCaretByOffset(offset); }

int32_t txCaretIndex() { return txGetCaretAbs(); }

void txFitLineWidth()
{
    GmHandle line = txGetCaretLine();
    if (!line) return;
    // An edit of an object: the typing's own fit re-wraps a fixed frame or
    // widens a growing one.
    if (txGetEditObj()) {
        txFitCaretLine(txGetEditWnd());
        return;
    }
    if (txEditWraps()) {
        txReflow(line, line);
        return;
    }
    // Measured on the same DC the text is laid out with, so the frame
    // matches what the page will show.
    HDC dc = txGetEditMeasureDC();
    if (!dc) return;
    int32_t width = 0;
    const int32_t len = txLineLen(line);
    {
        GmLock<TxLine> l(line);
        TxFmtState st = l->start;
        const char* s = txLineBytes(l.get());
        width = txExtentWidth(txMeasureLine(dc, s, len, &st, 0, nullptr));
    }
    txReleaseEditMeasureDC(dc);
    if (width > txEditWidth()) txSetEditWidth(width);
}
