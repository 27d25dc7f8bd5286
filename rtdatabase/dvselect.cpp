// The DataView's selection (a column, a row or a cell, drawn inverted) and
// the keyboard.
#include "foundation/msg.h"
#include "rtdatabase/dvint.h"

namespace {
// The rectangles of the selection, inverted in place.
void invert(HWND view, HDC dc)
{
    DvRef d(view);
    if (!d) return;
    const RECT c = dvClientRect(view);
    RECT r = {0, 0, 0, 0};
    const int32_t col = d->selColumn, row = d->selRow;
    // Inverting the same rectangle twice restores the pixels, so this routine both draws and
    // removes a selection. It therefore relies on the scroll position being the same for both
    // calls.
    if (row < 0 && col == -1) return;
    if (row < 0) {
        if (col >= 0) {
            // A column scrolled off to the left has no place on screen; without this test its
            // inversion would land on something else.
            if (col < d->firstColumn) return;
            r.left = dvColumnLeft(d.get(), c, col);
            r.right = r.left + dvColumnWidth(d.get(), col);
            r.top = c.top;
            r.bottom = c.bottom;
        } else {
            // The name and time columns have negative codes and lie outside the scrolled columns,
            // so their place comes from their header rectangles, extended to the bottom of the
            // window.
            const RECT h = col == kDvNameSel ? dvNameHeaderRect(d.get(), c) : dvTimeHeaderRect(d.get(), c);
            r = {h.left, h.top, h.right, c.bottom};
        }
    } else if (col == -1) {
        if (row < d->firstRow) return;
        // Column 0 is used just for the row's top and bottom; the band spans the full client
        // width.
        const RECT cell = dvCellRect(d.get(), c, 0, row);
        r = {c.left, cell.top, c.right, cell.bottom};
    } else {
        // A cell in the name column passes even when the grid is scrolled sideways, while one in
        // the time column is never drawn.
        if ((col >= 0 && col < d->firstColumn) || col == kDvTimeSel || row < d->firstRow) return;
        r = dvCellRect(d.get(), c, col, row);
    }
    InvertRect(dc, &r);
}

// Also true when the view has no data, which makes the select functions below do nothing in that
// case.
bool holds(HWND view, int32_t col, int32_t row)
{
    DvRef d(view);
    return !d || (d->selColumn == col && d->selRow == row);
}
}  // namespace

void dvInvertSelection(HWND view, HDC dc)
{
    if (dc) {
        invert(view, dc);
        return;
    }
    HDC own = GetDC(view);
    invert(view, own);
    ReleaseDC(view, own);
}

namespace {
// Takes the old selection away, scrolls the new one into view (painting
// without a selection) and draws it.
void changeSelection(HWND view, int32_t column, int32_t row)
{
    // The old inversion must go before any scrolling, while its rectangle still matches the
    // screen; otherwise inverted pixels would be moved along.
    dvInvertSelection(view, nullptr);
    {
        DvRef d(view);
        if (!d) return;
        d->selColumn = -1;
        d->selRow = -1;
    }
    // Negative columns, which are no selection or the name and time columns, need no horizontal
    // scrolling.
    if (column >= 0) dvScrollToColumn(view, column);
    if (row >= 0) dvScrollToRow(view, row);
    // Paints the uncovered parts now, while no selection is recorded, so that the inversion at the
    // end falls on finished pixels.
    UpdateWindow(view);
    {
        DvRef d(view);
        if (!d) return;
        d->selColumn = column;
        d->selRow = row;
    }
    dvInvertSelection(view, nullptr);
}
}  // namespace

void dvSelectColumn(HWND view, int32_t column)
{
    if (!holds(view, column, -1)) changeSelection(view, column, -1);
}

void dvSelectRow(HWND view, int32_t row)
{
    if (!holds(view, -1, row)) changeSelection(view, -1, row);
}

void dvSelectCell(HWND view, int32_t column, int32_t row)
{
    if (!holds(view, column, row)) changeSelection(view, column, row);
}

// With nothing selected, holds already matches -1, -1 and the screen is not touched.
void dvClearSelection(HWND view) { dvSelectCell(view, -1, -1); }

void dvMoveSelection(HWND view, int command)
{
    // The state is copied out first because the select calls below change the selection and may
    // scroll the view.
    int32_t col, row, rows, cols, first, lastVisCol, lastVisRow;
    {
        DvRef d(view);
        if (!d || !d->dir) return;
        const RECT c = dvClientRect(view);
        col = d->selColumn;
        row = d->selRow;
        rows = d->rowCount;
        cols = d->columnCount;
        first = d->firstColumn;
        lastVisCol = dvLastVisibleColumn(d.get(), c);
        lastVisRow = dvLastVisibleRow(d.get(), c);
        // A short list does not fill the window: with 3 rows the last usable row is 2, whatever
        // the window could hold.
        if (lastVisRow >= rows) lastVisRow = rows - 1;
    }
    auto beep = [] { msgBeep(); };
    // Keeps the shape of the selection: with a row set, a cell moves to the neighbouring column;
    // without one, the whole column selection moves.
    auto moveColumn = [&](int32_t to) {
        if (row >= 0) dvSelectCell(view, to, row);
        else dvSelectColumn(view, to);
    };
    auto moveRow = [&](int32_t to) {
        if (col != -1) dvSelectCell(view, col, to);
        else dvSelectRow(view, to);
    };
    switch (command) {
    case 3020:   // previous column
        // Moving left from no column or from the name column goes to the last visible column. From
        // the time column it beeps.
        if (col == -1 || col == kDvNameSel) moveColumn(lastVisCol);
        else if (col == 0) beep();
        else if (col > 0) moveColumn(col - 1);
        else beep();
        break;
    case 3021:   // next column
        // Moving right runs from the time column to the name column, then to column 0 and onwards,
        // and beeps at the last column.
        if (col == -1) moveColumn(first);
        else if (col == kDvNameSel) moveColumn(0);
        else if (col == kDvTimeSel) moveColumn(kDvNameSel);
        else if (col + 1 >= cols) beep();
        else moveColumn(col + 1);
        break;
    case 3022:   // previous row
        if (row < 0) moveRow(lastVisRow);
        else if (row == 0) beep();
        else moveRow(row - 1);
        break;
    case 3023:   // next row
        // With no rows, row is -1 and row + 1 equals rows, so the next branch beeps.
        if (row < 0 && rows > 0) moveRow(0);
        else if (row + 1 >= rows) beep();
        else moveRow(row + 1);
        break;
    case 3024:   // first row
        // Going to the first or last row selects the whole row, even if a cell was selected
        // before.
        if (rows > 0) dvSelectRow(view, 0);
        else beep();
        break;
    case 3025:   // last row
        if (rows > 0) dvSelectRow(view, rows - 1);
        else beep();
        break;
    default: break;
    }
}

void dvOnKeyDown(HWND view, WPARAM key)
{
    switch (key) {
    // The page keys scroll the grid and leave the selection where it is, unlike the arrows, Home
    // and End.
    case VK_PRIOR: SendMessageA(view, WM_VSCROLL, SB_PAGEUP, 0); break;
    case VK_NEXT: SendMessageA(view, WM_VSCROLL, SB_PAGEDOWN, 0); break;
    case VK_HOME: dvCommand(view, 3024, 0); break;
    case VK_END: dvCommand(view, 3025, 0); break;
    case VK_LEFT: dvCommand(view, 3020, 0); break;
    case VK_RIGHT: dvCommand(view, 3021, 0); break;
    case VK_UP: dvCommand(view, 3022, 0); break;
    case VK_DOWN: dvCommand(view, 3023, 0); break;
    case VK_DELETE: SendMessageA(view, WM_COMMAND, 3010, 0); break;
    case VK_RETURN:
        // Enter needs a selected row or cell; a column selection alone has no record to act on.
        if (dvGetSelRow(view) >= 0) dvCommand(view, 3015, 0);
        break;
    case VK_ESCAPE: dvClearSelection(view); break;
    default: break;
    }
}

// Enter and Escape are taken on their key press; their characters do nothing.
void dvOnChar(HWND, WPARAM) {}
