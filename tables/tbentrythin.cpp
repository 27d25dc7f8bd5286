// Thin version: entry cells on or off over a range, no question asked.
#include "tables/tbentrythin.h"
#include <cstdint>
#include "tables/tbedit.h"
#include "tables/tbjoin.h"

int tbCellsMakeEntry(HWND, const TbCell* first, const TbCell* second, int mode)
{
    int16_t c0, r0, c1, r1;
    tbNormRange(first, second, &c0, &r0, &c1, &r1);
    if (c0 < 0 || (mode != 1 && mode != 6)) return 0;
    const TbHead* h = tbEditHead();
    for (int16_t r = r0; r <= r1; ++r)
        for (int16_t c = c0; c <= c1; ++c) {
            if (mode == 6) {
                // Only the extra block and the flags are reset; the text stays, and covered cells
                // are included.
                tbPutExtra(c, r, nullptr);
                tbCellAt(c, r)->editOpts = static_cast<int16_t>(h->defEditOpts);
                tbUnlockCells();
                continue;
            }
            if (tbIsCovered(c, r)) continue;
            tbPutText(c, r, "");
            // A cell that already has an extra block keeps it, so repeating mode 1 does not lose
            // its type or equation.
            if (tbExtraLength(c, r) == 0) {
                TbCellExtra x = {};
                x.dataType = 3;
                x.focus = 1;
                tbPutExtra(c, r, reinterpret_cast<const unsigned char*>(&x));
            }
            // The cell pointer is used for this one statement and unlocked before the next pool
            // change.
            tbCellAt(c, r)->editOpts &= ~1;
            tbUnlockCells();
        }
    return 1;
}
