// The least sizes of border drags: the tallest laid-out text of a row or a
// column of the edit table.
#include "tables/tbsize.h"
#include "foundation/refdc.h"
#include "richtext/txdraw.h"
#include "richtext/txformat.h"
#include "richtext/txmeasure.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbops.h"

namespace {
int32_t textHeight(HDC dc, int16_t c, int16_t r)
{
    TbCell cell;
    tbGetCellRec(&cell, c, r);
    tbUnlockCells();
    // A negative offset marks a cell with no text of its own, which adds nothing to the maximum.
    if (cell.textOffset < 0) return 0;
    GmHandle text = tbTextDup(c, r);
    int32_t h = 0;
    {
        GmLock<char> t(text);
        // A text that could not be copied or is empty leaves the height at 0.
        if (t && t.get()[0]) {
            TxFormat f;
            tbCellFormat(&f, &cell);
            h = txGetFormatExtent(dc, t.get(), &f);
        }
    }
    gmFree(text);
    return h;
}

// Measures each cell along one row or column and keeps the largest height. It returns 0 when there
// is no table or no device context to measure with.
int32_t largest(HWND view, bool row, int16_t index, bool withMargin)
{
    const TbHead* head = tbEditHead();
    if (!head) return 0;
    HDC dc = txGetMeasureDC(view, txUseRefDC());
    if (!dc) return 0;
    int32_t best = 0;
    // A row is walked across the columns and a column down the rows, so the count comes from the
    // other axis.
    const int16_t n = row ? head->columns : head->rows;
    for (int16_t i = 0; i < n; ++i) {
        const int32_t h = row ? textHeight(dc, i, index) : textHeight(dc, index, i);
        if (h > best) best = h;
    }
    // Released with the same txUseRefDC() choice it was obtained with, so that the two calls
    // match.
    txReleaseMeasureDC(view, dc, txUseRefDC());
    // The margin is added once to the maximum, not per cell: heights 12, 30 and 18 with a margin
    // of 4 give 34.
    return best + (withMargin ? tbTextMarginY() : 0);
}
}  // namespace

int32_t tbRowTextHeight(HWND view, int16_t row, bool withMargin) { return largest(view, true, row, withMargin); }

int32_t tbColTextHeight(HWND view, int16_t column, bool withMargin)
{
    return largest(view, false, column, withMargin);
}
