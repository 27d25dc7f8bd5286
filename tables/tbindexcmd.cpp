// The Indexing command: the visiting order of the selected cells and the
// labels written into them.
#include "tables/tbindexcmd.h"
#include <cstring>
#include "foundation/msg.h"
#include "tables/tbcellrange.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbindex.h"
#include "tables/tbindexdlg.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"
#include "tables/tbshared.h"

namespace {
enum { kIdsSelectCells = 1770 };
const char kHelpKeyword[] = "Table Cell Indexing";
const uint8_t kVerticalText = 0x80;

// Visits the range in the table's tab order: along the rows when the tab
// sequence goes that way; otherwise down the columns, from the last column
// backwards in a vertical-text table. Stops when fn answers false.
template <class Fn>
bool visit(const TbCellRange& g, const TbHead& h, Fn fn)
{
    if (h.tabSeq) {
        for (int16_t r = g.r0; r <= g.r1; ++r)
            for (int16_t c = g.c0; c <= g.c1; ++c)
                if (!fn(c, r)) return false;
        return true;
    }
    const bool rightToLeft = (h.flags & kVerticalText) != 0;
    for (int16_t i = 0; i <= g.c1 - g.c0; ++i) {
        const int16_t c = rightToLeft ? g.c1 - i : g.c0 + i;
        for (int16_t r = g.r0; r <= g.r1; ++r)
            if (!fn(c, r)) return false;
    }
    return true;
}

bool labelCell(GmHandle format, int16_t c, int16_t r)
{
    if (tbIsCovered(c, r) || tbCellIsEntry(c, r)) return true;
    GmHandle label = idxFormatNew(format, idxGetValue(format));
    if (!label) return false;
    int32_t n;
    {
        GmLock<char> p(label);
        n = static_cast<int32_t>(strlen(p.get()));
        tbPutText(c, r, p.get());
    }
    gmFree(label);
    // The pool keeps the old text when it could not grow.
    if (tbTextLength(c, r) != (n ? n + 1 : 0)) return false;
    idxStep(format, true);
    return true;
}

}  // namespace

bool tbIndexRange(GmHandle format)
{
    const TbHead* h = tbEditHead();
    const TbCellRange g = tbSelCellRange();
    if (!h || g.empty() || !idxIsSound(format)) return false;
    const TbHead head = *h;
    return visit(g, head, [&](int16_t c, int16_t r) { return labelCell(format, c, r); });
}

bool tbIndexCells(HWND view)
{
    TbCell a, e;
    if (!tbEditHead()) return false;
    if (!tbSelGet(&a, &e)) {
        msgMessageId(view, kIdsSelectCells, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    GmHandle format = idxNew();
    if (!format) return false;
    if (!idxDlg(view, &format, kHelpKeyword)) {
        gmFree(format);
        return false;
    }
    // The dialog ran a message loop: the table or its selection may be gone.
    if (!tbEditHead() || !tbSelGet(&a, &e)) {
        gmFree(format);
        return false;
    }
    // An open cell's text goes into its cell first, so that the step keeps it.
    if (tbHasCurCell()) tbEndCellEdit(view);
    bool done = tbUndoRecord(view, kTbUdCells);
    if (done && !tbIndexRange(format)) {
        if (tbUndoPending()) tbUndo(view);
        tbUndoClear();
        done = false;
    }
    gmFree(format);
    if (tbSelGet(&a, &e)) tbReflow(view, &a, &e);
    tbSelToCurCell(view);
    tbInvalidateSel(view, true);
    if (done) setModified(view);
    return done;
}
