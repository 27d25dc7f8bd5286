// The range the cell commands walk, and the heads of cells' extra blocks.
#include "tables/tbcellrange.h"
#include <cstring>
#include "foundation/gm.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tables/tbsel.h"

// Turns the selection or two corner cells into a column and row range, and copies cell records and
// extra block heads out so that callers hold no lock. A range with a negative start is reset to -1
// throughout, so walking it visits nothing. tbPutExtraHead changes a head through a duplicate of
// the block.
TbCellRange tbSelCellRange()
{
    TbCellRange r;
    tbSelRange(&r.c0, &r.r0, &r.c1, &r.r1);
    if (r.empty()) r = TbCellRange{};
    return r;
}

TbCellRange tbCornerRange(const TbCell* first, const TbCell* second)
{
    TbCellRange r;
    tbNormRange(first, second, &r.c0, &r.r0, &r.c1, &r.r1);
    if (r.empty()) r = TbCellRange{};
    return r;
}

TbCell tbCellCopy(int16_t column, int16_t row)
{
    TbCell c;
    tbGetCellRec(&c, column, row);
    tbUnlockCells();
    return c;
}

bool tbCellExtraHead(int16_t column, int16_t row, TbCellExtra* out)
{
    const unsigned char* x = tbExtraAt(column, row);
    if (x && out) memcpy(out, x, sizeof *out);
    tbUnlockExtras();
    tbUnlockCells();
    // The block is already unlocked here, so x may only be compared with null, not read.
    return x != nullptr;
}

bool tbPutExtraHead(int16_t column, int16_t row, const TbCellExtra& head)
{
    GmHandle x = tbExtraDup(column, row);
    tbUnlockCells();
    if (!x) return false;
    {
        GmLock<unsigned char> p(x);
        TbCellExtra old;
        memcpy(&old, p.get(), sizeof old);
        TbCellExtra fresh = head;
        // The entries stay: their count, length and presence mask with them.
        fresh.mask = old.mask;
        fresh.count = old.count;
        fresh.bytes = old.bytes;
        // Only the head's bytes are overwritten; the entries behind it in the duplicate go back as
        // they were.
        memcpy(p.get(), &fresh, sizeof fresh);
        tbPutExtra(column, row, p.get());
    }
    tbUnlockCells();
    gmFree(x);
    return true;
}
