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

namespace {
int32_t g_width;
} // namespace

int32_t txEditWidth() { return g_width; }
void txSetEditWidth(int32_t width) { g_width = std::max<int32_t>(0, width); }

void txSetCaretIndex(int32_t offset) { txSetCaretByOffset(offset); }

int32_t txCaretIndex() { return txGetCaretAbs(); }

void txFitLineWidth()
{
    GmHandle line = txGetCaretLine();
    if (!line) return;
    if (txEditWraps()) {
        txReflow(line, line);
        return;
    }
    // The width the thin editor breaks at follows the widest caret line, as
    // measured on the DC the text is laid out with.
    HDC dc = txGetEditMeasureDC();
    if (dc) {
        int32_t width = 0;
        const int32_t len = txLineLen(line);
        {
            GmLock<TxLine> l(line);
            TxFmtState st = l->start;
            const char* s = txLineBytes(l.get());
            width = txExtentWidth(txMeasureLine(dc, s, len, &st, 0, nullptr));
        }
        txReleaseEditMeasureDC(dc);
        if (width > g_width) g_width = width;
    }
    if (txGetEditObj()) txFitCaretLine(txGetEditWnd());
}
