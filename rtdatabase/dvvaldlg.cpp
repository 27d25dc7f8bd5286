// The DataView's one-number dialogs: the width of columns in characters and
// the length of text sort keys.
#include "foundation/valdlg.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"

namespace {
// Each dialog copies its starting value out of the view, lets go of the DvRef while the user
// edits, and takes a new one to store the answer. Values are clamped before and after the edit, so
// an odd stored value cannot start out of range. A cancelled edit or a view that is gone by then
// returns 0.
int16_t clamp16(int32_t v, int16_t low, int16_t high) { return static_cast<int16_t>(v < low ? low : v > high ? high : v); }
}  // namespace

int dvColumnWidthDlg(HWND view)
{
    int32_t sel, charWidth, start;
    {
        DvRef d(view);
        if (!d || !d->dir) return 0;
        // -1 stands for no usable selection; the default width is then edited and applied to all
        // columns.
        sel = d->selColumn >= 0 && d->selColumn < d->columnCount ? d->selColumn : -1;
        // At least 1, since it is the divisor below: 85 pixels at 8 per character start as 10.
        charWidth = d->charWidth > 0 ? d->charWidth : 1;
        start = (sel >= 0 ? dvColumnWidth(d.get(), sel) : d->defaultWidth) / charWidth;
    }
    const int16_t step = 1, low = 2, high = 256;
    int16_t value = clamp16(start, low, high);
    const int16_t before = value;
    if (!dlgEditValue(view, "Column Width", "Characters", kValShort, &step, &low, &high, &value)) return 0;
    value = clamp16(value, low, high);
    // Writing an unchanged value would still alter widths, turning those 85 pixels into 80.
    if (value == before) return 1;
    {
        DvRef d(view);
        if (!d) return 0;
        const int32_t width = value * charWidth;
        if (sel >= 0) {
            GmLock<DvColumn> c(d->columns);
            // The column count is tested again because it may have changed during the dialog.
            if (c && sel < d->columnCount) c.get()[sel].width = width;
        } else {
            // Every column, and the columns added later.
            d->defaultWidth = width;
            GmLock<DvColumn> c(d->columns);
            for (int32_t i = 0; c && i < d->columnCount; ++i) c.get()[i].width = width;
        }
    }
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

int dvSortLengthDlg(HWND view)
{
    int16_t value;
    {
        DvRef d(view);
        if (!d) return 0;
        // An unset length starts at 64.
        value = clamp16(d->sortKeyLength > 0 ? d->sortKeyLength : 64, 1, 256);
    }
    const int16_t step = 1, low = 1, high = 256;
    if (!dlgEditValue(view, "Sort Option", "Max. number of characters", kValShort, &step, &low, &high, &value))
        return 0;
    DvRef d(view);
    if (!d) return 0;
    d->sortKeyLength = clamp16(value, low, high);
    return 1;
}
