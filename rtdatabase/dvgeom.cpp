// The DataView grid's geometry: regions of the client rectangle, cells,
// visible rows and columns, hit tests. Column order from the left: record
// number, record time (flag 0x0004), record name (flag 0x0002), then the
// data columns from firstColumn on.
#include <cstring>
#include "rtdatabase/dvint.h"

// Works out where the grid's parts lie, from the sizes and scroll position in the instance and a
// client rectangle given by the caller. The width of the fixed strip on the left is the base for
// the headers, the data area, the cells and the column hit tests, so drawing and mouse handling
// share one layout. Nothing here changes the instance. Hit tests answer -1 for a miss.
int32_t dvFixedWidth(const DvInstance* d)
{
    // A hidden column keeps its stored width but adds nothing. Widths of 40, 90 and 120 for
    // number, time and name give 250, or 160 with the time column off.
    int32_t f = d->numberWidth;
    if (d->flags & kDvTimeColumn) f += d->timeWidth;
    if (d->flags & kDvNameColumn) f += d->nameWidth;
    return f;
}

RECT dvCornerRect(const DvInstance* d, const RECT& c)
{
    return {c.left, c.top, c.left + d->numberWidth, c.top + d->headerHeight};
}

RECT dvTimeHeaderRect(const DvInstance* d, const RECT& c)
{
    // Computed whether or not the time column is shown, so the caller has to test the flag; the
    // same goes for the name header.
    const LONG left = c.left + d->numberWidth;
    return {left, c.top, left + d->timeWidth, c.top + d->headerHeight};
}

RECT dvNameHeaderRect(const DvInstance* d, const RECT& c)
{
    LONG left = c.left + d->numberWidth;
    // The name column moves left when the time column is hidden: with widths 40 and 90 it starts
    // at 130 or at 40.
    if (d->flags & kDvTimeColumn) left += d->timeWidth;
    return {left, c.top, left + d->nameWidth, c.top + d->headerHeight};
}

RECT dvDataHeaderRect(const DvInstance* d, const RECT& c)
{
    return {c.left + dvFixedWidth(d), c.top, c.right, c.top + d->headerHeight};
}

RECT dvFixedStripRect(const DvInstance* d, const RECT& c)
{
    return {c.left, c.top + d->headerHeight, c.left + dvFixedWidth(d), c.bottom};
}

RECT dvDataRect(const DvInstance* d, const RECT& c)
{
    // In a client area narrower than the fixed strip, left ends up beyond right.
    return {c.left + dvFixedWidth(d), c.top + d->headerHeight, c.right, c.bottom};
}

int32_t dvColumnWidth(const DvInstance* d, int32_t column)
{
    // A missing column, or one the block does not reach, has width 0, so the sums below need no
    // test of their own.
    if (column < 0 || column >= d->columnCount || gmSize(d->columns) < static_cast<uint32_t>(column + 1) * kDvColumnSize)
        return 0;
    GmLock<DvColumn> c(d->columns);
    return c ? c.get()[column].width : 0;
}

int32_t dvColumnLeft(const DvInstance* d, const RECT& c, int32_t column)
{
    int32_t x = c.left + dvFixedWidth(d);
    // Columns before firstColumn get positions left of the data area. With the base at 250,
    // firstColumn 2 and widths 50, 60, 70, 80, column 4 starts at 400 and column 0 at 140.
    if (column >= d->firstColumn)
        for (int32_t i = d->firstColumn; i < column; ++i) x += dvColumnWidth(d, i);
    else
        for (int32_t i = column; i < d->firstColumn; ++i) x -= dvColumnWidth(d, i);
    return x;
}

RECT dvCellRect(const DvInstance* d, const RECT& c, int32_t column, int32_t row)
{
    RECT r;
    // The name column does not scroll sideways, so its left and right come from its header instead
    // of the column widths.
    if (column == kDvNameSel) {
        const RECT h = dvNameHeaderRect(d, c);
        r.left = h.left;
        r.right = h.right;
    } else {
        r.left = dvColumnLeft(d, c, column);
        r.right = r.left + dvColumnWidth(d, column);
    }
    // With a header of 20, rows of 18 and firstRow 10, row 12 starts at 56. Rows above firstRow
    // get a top that lies higher than the data area.
    r.top = c.top + d->headerHeight + (row - d->firstRow) * d->rowHeight;
    r.bottom = r.top + d->rowHeight;
    return r;
}

int32_t dvVisibleRows(const DvInstance* d, const RECT& c)
{
    const RECT a = dvDataRect(d, c);
    // Counts whole rows only: a height of 100 with rows of 18 gives 5. A row height of 0 must not
    // reach the division.
    return d->rowHeight > 0 && a.bottom > a.top ? (a.bottom - a.top) / d->rowHeight : 0;
}

int32_t dvVisibleColumns(const DvInstance* d, const RECT& c)
{
    int32_t n = 0;
    int32_t x = c.left + dvFixedWidth(d);
    // Counts a column that is cut off at the right edge too, and the result is at least 1 even
    // without columns.
    for (int32_t i = d->firstColumn; i < d->columnCount && x < c.right; ++i) {
        ++n;
        x += dvColumnWidth(d, i);
    }
    return n < 1 ? 1 : n;
}

int32_t dvLastVisibleColumn(const DvInstance* d, const RECT& c)
{
    int32_t x = c.left + dvFixedWidth(d);
    int32_t last = d->firstColumn;
    for (int32_t i = d->firstColumn; i < d->columnCount; ++i) {
        x += dvColumnWidth(d, i);
        // Unlike dvVisibleColumns, a cut-off column does not count. With the base at 250, three
        // columns of 100 and the edge at 500, the second is the last one here, while the count
        // there is 3.
        if (x > c.right) return last;
        last = i;
    }
    // Reached when every remaining column fits; without columns it gives firstColumn instead of an
    // index below it.
    return d->columnCount - 1 < d->firstColumn ? d->firstColumn : d->columnCount - 1;
}

int32_t dvLastVisibleRow(const DvInstance* d, const RECT& c)
{
    const int32_t last = d->firstRow + dvVisibleRows(d, c) - 1;
    // At least firstRow, even if no whole row fits. The result is not held to rowCount, so it can
    // lie past the last record.
    return last < d->firstRow ? d->firstRow : last;
}

int32_t dvHitColumn(const DvInstance* d, const RECT& c, int32_t x)
{
    int32_t left = c.left + dvFixedWidth(d);
    if (x < left) return -1;
    for (int32_t i = d->firstColumn; i < d->columnCount && left < c.right; ++i) {
        const int32_t right = left + dvColumnWidth(d, i);
        // The right edge belongs to the next column, so no position hits two columns.
        if (x >= left && x < right) return i;
        left = right;
    }
    return -1;
}

int32_t dvHitColumnEdge(const DvInstance* d, const RECT& c, int32_t x)
{
    int32_t right = c.left + dvFixedWidth(d);
    for (int32_t i = d->firstColumn; i < d->columnCount && right < c.right; ++i) {
        right += dvColumnWidth(d, i);
        // Finds the column whose right edge is near x. Where two edges are both in reach, the left
        // column wins.
        if (x >= right - kDvEdgeSlop && x <= right + kDvEdgeSlop) return i;
    }
    return -1;
}

int32_t dvHitRow(const DvInstance* d, const RECT& c, int32_t y)
{
    const int32_t top = c.top + d->headerHeight;
    if (y < top || d->rowHeight <= 0) return -1;
    // The reverse of dvCellRect: with a header of 20, rows of 18 and firstRow 10, y 56 gives row
    // 12. Space below the last record is a miss.
    const int32_t row = d->firstRow + (y - top) / d->rowHeight;
    return row < d->rowCount ? row : -1;
}

bool dvIsRowVisible(const DvInstance* d, const RECT& c, int32_t row)
{
    // Includes the row after the whole ones, which may be partly shown: from firstRow 10 with 5
    // whole rows, row 15 still counts.
    return row >= d->firstRow && row <= d->firstRow + dvVisibleRows(d, c);
}

bool dvIsColumnVisible(const DvInstance* d, const RECT& c, int32_t column)
{
    // Stricter than the row test: a column cut off at the right counts as not visible, unless it
    // is firstColumn.
    return column >= d->firstColumn && column <= dvLastVisibleColumn(d, c);
}

RECT dvClientRect(HWND view)
{
    // Stays all zero if the window gives no rectangle.
    RECT c = {0, 0, 0, 0};
    GetClientRect(view, &c);
    return c;
}

int32_t dvDragWidth(int32_t left, int32_t minWidth, int32_t clientRight, int32_t x)
{
    if (x > clientRight) x = clientRight;
    // Applied last, so the minimum wins over the client edge: left 480, minimum 30, edge 500 and x
    // 600 give 500, then 510, a width of 30.
    if (x < left + minWidth) x = left + minWidth;
    return x - left;
}
