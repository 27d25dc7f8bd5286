// The normalised cell range the cell commands walk: read from the
// selection, or from two corner cells, and visited row by row.
#pragma once
#include <cstdint>
#include "tables/tbblock.h"

struct TbCellRange {
    int16_t c0 = -1, r0 = -1, c1 = -1, r1 = -1;
    bool empty() const { return c0 < 0 || r0 < 0; }
    template <class Fn>
    void each(Fn fn) const
    {
        if (empty()) return;
        for (int16_t r = r0; r <= r1; ++r)
            for (int16_t c = c0; c <= c1; ++c) fn(c, r);
    }
};

// The selection's range; empty without a selection.
TbCellRange tbSelCellRange();
// The range of two corners, normalised over joins; empty when the first is
// no cell.
TbCellRange tbCornerRange(const TbCell* first, const TbCell* second);
// The cell's record (the default cell outside the table).
TbCell tbCellCopy(int16_t column, int16_t row);
// A copy of the cell's extra block head; false for a cell without one.
bool tbCellExtraHead(int16_t column, int16_t row, TbCellExtra* out);
// Rewrites the head of the cell's extra block, keeping its entries; false
// for a cell without one or when memory ran out.
bool tbPutExtraHead(int16_t column, int16_t row, const TbCellExtra& head);
