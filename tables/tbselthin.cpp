// Thin version: the cell selection store, until the table edit mode lands.
#include "tables/tbselthin.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"

namespace {
// Stores the selection as two corner records and a flag. tbSelSet normalises the corners over
// joined cells before storing them, and tbSelGet fetches the records again from the table at the
// stored positions. tbSelRange builds on tbSelGet and answers -1 four times when there is no
// selection.
TbCell g_anchor, g_end;
bool g_set = false;
}  // namespace

void tbSelReset()
{
    tbDefaultCell(&g_anchor);
    tbDefaultCell(&g_end);
    g_set = false;
}

void tbSelSet(const TbCell* anchor, const TbCell* end)
{
    tbSelReset();
    if (!anchor || !tbIsValidRec(anchor)) return;
    const TbCell* e = end && tbIsValidRec(end) ? end : anchor;
    int16_t c0, r0, c1, r1;
    tbNormRange(anchor, e, &c0, &r0, &c1, &r1);
    // The store was reset above, so a range that cannot be normalised leaves it empty.
    if (c0 < 0) return;
    tbGetCellRec(&g_anchor, c0, r0);
    tbGetCellRec(&g_end, c1, r1);
    // The place bytes are set from the normalised range because tbSelGet later finds the cells by
    // them.
    g_anchor.column = static_cast<uint8_t>(c0);
    g_anchor.row = static_cast<uint8_t>(r0);
    g_end.column = static_cast<uint8_t>(c1);
    g_end.row = static_cast<uint8_t>(r1);
    tbUnlockCells();
    g_set = true;
}

bool tbSelGet(TbCell* anchor, TbCell* end)
{
    if (!g_set || !tbIsValidRec(&g_anchor)) return false;
    if (anchor) {
        tbGetCellRec(anchor, g_anchor.column, g_anchor.row);
        anchor->column = g_anchor.column;
        anchor->row = g_anchor.row;
    }
    if (end) {
        // An end that is no longer valid falls back to the anchor.
        const TbCell& e = tbIsValidRec(&g_end) ? g_end : g_anchor;
        tbGetCellRec(end, e.column, e.row);
        end->column = e.column;
        end->row = e.row;
    }
    tbUnlockCells();
    return true;
}

// Unlike the corners of tbSelGet, all four results are written without a null test, so each
// pointer must be given.
void tbSelRange(int16_t* firstColumn, int16_t* firstRow, int16_t* lastColumn, int16_t* lastRow)
{
    TbCell a, e;
    if (!tbSelGet(&a, &e)) {
        *firstColumn = *firstRow = *lastColumn = *lastRow = -1;
        return;
    }
    tbNormRange(&a, &e, firstColumn, firstRow, lastColumn, lastRow);
}
