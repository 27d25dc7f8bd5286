// Navigation between cells.
#include "tables/tbnav.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"

namespace {
// Moves the selection from cell to cell and opens the text of the cell it reaches. The step
// functions start at the first corner of the selection, work out a target that wraps round the
// table, and pass it to arrive, which removes the old frame and calls tbGoToCell. The frame is a
// toggle: drawn before the selection changes it erases, drawn afterwards it shows the new cell.
TbCell recAt(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

void selectOne(int16_t c, int16_t r)
{
    const TbCell x = recAt(c, r);
    tbSelSet(&x, &x);
}

// Steps one place forward (+1) or back (-1) along `major` and wraps into the
// next or previous `minor` line; minorStep is the direction minor moves.
void wrapStep(int16_t* major, int16_t* minor, int16_t majorCount, int16_t minorCount, int step, int minorStep)
{
    *major = static_cast<int16_t>(*major + step);
    // In a table of 3 columns and 2 rows stepped along the rows, forward from column 2, row 0
    // gives column 3, which becomes column 0 of row 1.
    if (*major >= majorCount) {
        *major = 0;
        *minor = static_cast<int16_t>(*minor + minorStep);
    } else if (*major < 0) {
        *major = static_cast<int16_t>(majorCount - 1);
        *minor = static_cast<int16_t>(*minor + minorStep);
    } else {
        // No line was left, so minor stays.
        return;
    }
    // Both ends are checked because minorStep may run against step. From the last cell, forward
    // leads back to the first.
    if (*minor >= minorCount) *minor = 0;
    if (*minor < 0) *minor = static_cast<int16_t>(minorCount - 1);
}

// The first corner of the selection; false without one.
bool firstCorner(int16_t* c, int16_t* r)
{
    int16_t c1, r1;
    tbSelRange(c, r, &c1, &r1);
    // A negative column is taken as no selection.
    return *c >= 0;
}

void arrive(HWND view, int16_t c, int16_t r)
{
    if (!tbHasCurCell()) tbDrawSelFrame(view, nullptr);
    tbGoToCell(view, c, r);
}

void moveTab(HWND view, bool forward)
{
    const TbHead* h = tbEditHead();
    int16_t c, r;
    if (!h || !firstCorner(&c, &r)) return;
    // Bounds the search for an uncovered cell: after this many steps the position is back where it
    // began, so the loop ends even if every cell is covered.
    const int32_t cells = static_cast<int32_t>(h->columns) * h->rows;
    for (int32_t i = 0; i < cells; ++i) {
        tbTabStep(h, forward, &c, &r);
        if (!tbIsCovered(c, r)) break;
    }
    arrive(view, c, r);
}

void moveRow(HWND view, int step)
{
    const TbHead* h = tbEditHead();
    int16_t c, r;
    if (!h || !firstCorner(&c, &r)) return;
    r = static_cast<int16_t>(r + step);
    // Moving past either end comes out at the other end of the same column.
    if (r >= h->rows) r = 0;
    if (r < 0) r = static_cast<int16_t>(h->rows - 1);
    arrive(view, c, r);
}
}  // namespace

void tbTabStep(const TbHead* head, bool forward, int16_t* column, int16_t* row)
{
    if (!head || !column || !row || head->columns < 1 || head->rows < 1) return;
    const int step = forward ? 1 : -1;
    // With tabSeq 1 the column moves first and the row follows on a wrap; otherwise the row moves
    // first.
    if (head->tabSeq == 1) {
        wrapStep(column, row, head->columns, head->rows, step, step);
    } else if (head->flags & 0x80) {
        // Columns of vertical text run from right to left.
        wrapStep(row, column, head->rows, head->columns, step, -step);
    } else {
        wrapStep(row, column, head->rows, head->columns, step, step);
    }
}

void tbSelectCell(HWND view, int16_t column, int16_t row)
{
    if (!tbIsValidCell(column, row)) return;
    selectOne(column, row);
    tbDropCurCell(view);
    tbDrawSelFrame(view, nullptr);
}

void tbGoToCell(HWND view, int16_t column, int16_t row)
{
    if (!tbIsValidCell(column, row)) return;
    // The selection must be set first, as tbSelToCurCell takes the cell to open from it.
    selectOne(column, row);
    tbSelToCurCell(view);
    if (!tbHasCurCell()) tbDrawSelFrame(view, nullptr);
}

void tbNextCell(HWND view) { moveTab(view, true); }
void tbPrevCell(HWND view) { moveTab(view, false); }
void tbCellUp(HWND view) { moveRow(view, -1); }
void tbCellDown(HWND view) { moveRow(view, 1); }
