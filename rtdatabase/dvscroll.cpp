// Scrolling the DataView grid: the scroll bars, line, page and thumb moves,
// and scrolling a row or column into view. Moves shorter than the window
// scroll the pixels and repaint only the uncovered band.
#include "rtdatabase/dvint.h"

namespace {
// Moves the grid's first visible row and column and keeps the scroll bars in step. Scroll messages
// and requests to show a given row or column are turned into a signed delta, which moveRows or
// moveColumns limits to the existing range, stores, and converts to pixels for scrollBand.
// dvScrollHome is the exception: it resets both positions directly and repaints the whole window.
int32_t clampTo(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Scrolls the band by dy pixels (down when positive), or repaints it when
// the distance exceeds it.
void scrollBand(HWND view, RECT band, int dx, int dy)
{
    // A nonzero dx selects the horizontal case, so a call moves along one axis. With a band 300
    // pixels high, dy = -32 scrolls the pixels, while dy = -300 leaves nothing to reuse and
    // repaints the band.
    const int extent = dx ? band.right - band.left : band.bottom - band.top;
    const int distance = dx ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    if (distance >= extent) InvalidateRect(view, &band, TRUE);
    else ScrollWindowEx(view, dx, dy, &band, &band, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
}

// The new first row after moving by delta rows.
void moveRows(HWND view, int32_t delta)
{
    int32_t dy = 0;
    RECT band;
    {
        DvRef d(view);
        if (!d || !d->dir) return;
        // Callers may pass any delta: from row 3, a delta of -5 stops at row 0. An empty list
        // gives the range 0 to 0.
        const int32_t top = clampTo(d->firstRow + delta, 0, d->rowCount > 0 ? d->rowCount - 1 : 0);
        if (top == d->firstRow) return;
        // Moving down the list shifts the pixels up: from row 3 to row 5 with 16-pixel rows, dy is
        // (3 - 5) * 16 = -32.
        dy = (d->firstRow - top) * d->rowHeight;
        d->firstRow = top;
        const RECT c = dvClientRect(view);
        // The band starts below the header, so the column titles stay in place while rows move.
        band = {c.left, c.top + d->headerHeight + 1, c.right, c.bottom};
    }
    // The selection is drawn inverted: it is repainted with the band.
    scrollBand(view, band, 0, dy);
    dvUpdateScrollBars(view);
}

void moveColumns(HWND view, int32_t delta)
{
    int32_t dx = 0;
    RECT band;
    {
        DvRef d(view);
        if (!d || !d->dir) return;
        const int32_t first = clampTo(d->firstColumn + delta, 0, d->columnCount > 0 ? d->columnCount - 1 : 0);
        if (first == d->firstColumn) return;
        // At most one of the two loops runs, depending on the direction. Column widths differ, so
        // the distance is summed: going from column 0 to 2 over widths 80 and 60 gives dx = -140,
        // and going back gives +140.
        for (int32_t i = first; i < d->firstColumn; ++i) dx += dvColumnWidth(d.get(), i);
        for (int32_t i = d->firstColumn; i < first; ++i) dx -= dvColumnWidth(d.get(), i);
        d->firstColumn = first;
        const RECT c = dvClientRect(view);
        // Unlike the row band, this one includes the header, since the titles move with their
        // columns. The fixed part at the left stays put.
        band = {c.left + dvFixedWidth(d.get()), c.top, c.right, c.bottom};
    }
    scrollBand(view, band, dx, 0);
    dvUpdateScrollBars(view);
}

// The 32-bit position of a released thumb.
int32_t thumbPos(HWND view, int bar)
{
    // The scroll message itself carries just 16 bits of position, which would wrap beyond 65535
    // rows; nTrackPos has the full value.
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS | SIF_POS;
    GetScrollInfo(view, bar, &si);
    return si.nTrackPos;
}
}  // namespace

void dvUpdateScrollBars(HWND view)
{
    DvRef d(view);
    if (!d) return;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // SIF_DISABLENOSCROLL greys out a bar that has nothing to scroll instead of removing it, so
    // the client area keeps its size.
    si.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = d->rowCount > 0 ? d->rowCount - 1 : 0;
    si.nPos = d->firstRow;
    SetScrollInfo(view, SB_VERT, &si, TRUE);
    si.nMax = d->columnCount > 0 ? d->columnCount - 1 : 0;
    si.nPos = d->firstColumn;
    SetScrollInfo(view, SB_HORZ, &si, TRUE);
}

void dvOnVScroll(HWND view, int code)
{
    int32_t delta = 0;
    {
        DvRef d(view);
        if (!d || !d->dir) return;
        const int32_t page = dvVisibleRows(d.get(), dvClientRect(view));
        switch (code) {
        case SB_LINEUP: delta = -1; break;
        case SB_LINEDOWN: delta = 1; break;
        case SB_PAGEUP: delta = -page; break;
        case SB_PAGEDOWN: delta = page; break;
        case SB_THUMBPOSITION: delta = thumbPos(view, SB_VERT) - d->firstRow; break;
        case SB_TOP: delta = -d->firstRow; break;
        // With no rows this gives a negative delta, which moveRows clamps back to 0.
        case SB_BOTTOM: delta = d->rowCount - 1 - d->firstRow; break;
        default: return;   // thumb tracking: applied on release
        }
    }
    moveRows(view, delta);
}

void dvOnHScroll(HWND view, int code)
{
    int32_t delta = 0;
    {
        DvRef d(view);
        if (!d || !d->dir) return;
        // A page is counted in columns currently visible, so its width in pixels varies with the
        // columns.
        const int32_t page = dvVisibleColumns(d.get(), dvClientRect(view));
        switch (code) {
        case SB_LINELEFT: delta = -1; break;
        case SB_LINERIGHT: delta = 1; break;
        case SB_PAGELEFT: delta = -page; break;
        case SB_PAGERIGHT: delta = page; break;
        case SB_THUMBPOSITION: delta = thumbPos(view, SB_HORZ) - d->firstColumn; break;
        case SB_LEFT: delta = -d->firstColumn; break;
        case SB_RIGHT: delta = d->columnCount - 1 - d->firstColumn; break;
        default: return;
        }
    }
    moveColumns(view, delta);
}

void dvScrollToColumn(HWND view, int32_t column)
{
    int32_t delta = 0;
    {
        DvRef d(view);
        if (!d || column < 0) return;
        const int32_t last = dvLastVisibleColumn(d.get(), dvClientRect(view));
        if (column < d->firstColumn) delta = column - d->firstColumn;
        else if (column > last) delta = column - last;
    }
    if (delta) moveColumns(view, delta);
}

void dvScrollToRow(HWND view, int32_t row)
{
    int32_t delta = 0;
    {
        DvRef d(view);
        if (!d || row < 0) return;
        // A row below the window moves just far enough to become the last visible one: with rows
        // 10 to 24 showing, row 30 gives a delta of 6 and rows 16 to 30 show. A row already
        // visible gives 0 and nothing moves.
        const int32_t last = dvLastVisibleRow(d.get(), dvClientRect(view));
        if (row < d->firstRow) delta = row - d->firstRow;
        else if (row > last) delta = row - last;
    }
    if (delta) moveRows(view, delta);
}

void dvScrollHome(HWND view)
{
    {
        DvRef d(view);
        if (!d || (d->firstColumn == 0 && d->firstRow == 0)) return;
        // Both axes may change at once, which scrollBand does not handle, hence the full repaint
        // below.
        d->firstColumn = d->firstRow = 0;
    }
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
}
