// Thin version: one column or row in or out of the edit table.
#include "tables/tblinesthin.h"
#include <cstring>
#include "tables/tbedit.h"
#include "tables/tbjoin.h"

namespace {
// Inserts or deletes one column or row of the edit table in place. insertLine and deleteLine serve
// both directions through a bool, which the four exported functions fix. Each reads the old counts
// from the head, shifts the width or height array, lets moveCells repack the cells, stores the new
// counts and ends with tbFixJoins and tbCalcExtent. Storage grows before anything moves on an
// insert, and shrinks after the move on a delete.
TbCell blankFrom(const TbCell* t)
{
    TbCell c;
    if (t)
        c = *t;
    else
        tbDefaultCell(&c);
    tbResetCell(&c);
    return c;
}

// Rebuilds the cell array for one more (or one fewer) column or row at the
// index; the array already has room for the larger of the two shapes.
void moveCells(TbCell* cells, int16_t oldC, int16_t oldR, int16_t newC, int16_t newR, bool column, int16_t index,
               const TbCell& blank)
{
    // Growing moves cells to equal or higher places, so the walk runs backwards and overwrites no
    // cell still to be read. Inserting column 1 into 2 x 2 cells takes old place 3 to place 5.
    if (newC * newR > oldC * oldR) {
        for (int32_t r = newR - 1; r >= 0; --r)
            for (int32_t c = newC - 1; c >= 0; --c) {
                const int32_t at = r * newC + c;
                if (column ? c == index : r == index) {
                    cells[at] = blank;
                    continue;
                }
                const int32_t oc = column && c > index ? c - 1 : c, orow = !column && r > index ? r - 1 : r;
                cells[at] = cells[orow * oldC + oc];
            }
        return;
    }
    // Shrinking moves cells to equal or lower places, so this walk runs forwards.
    for (int32_t r = 0; r < newR; ++r)
        for (int32_t c = 0; c < newC; ++c) {
            const int32_t oc = column && c >= index ? c + 1 : c, orow = !column && r >= index ? r + 1 : r;
            cells[r * newC + c] = cells[orow * oldC + oc];
        }
}

bool insertLine(bool column, int16_t index, const TbCell* t)
{
    TbHead* h = tbEditHead();
    if (!h) return false;
    const int16_t C = h->columns, R = h->rows;
    const int16_t n = column ? C : R;
    // An index equal to the count is allowed and appends after the last line.
    if (index < 0 || index > n || n >= kTbMaxCount) return false;
    const int16_t newC = column ? C + 1 : C, newR = column ? R : R + 1;
    // Room for n + 1 lengths must exist first, because the memmove below writes one entry past the
    // old end.
    if (!(column ? tbResizeWidths(n + 1) : tbResizeHeights(n + 1))) return false;
    if (!tbResizeCells(newC * newR * kTbCellSize)) return false;
    int32_t* v = column ? tbEditWidths() : tbEditHeights();
    memmove(v + index + 1, v + index, 4 * static_cast<size_t>(n - index));
    v[index] = column ? h->defColWidth : h->defRowHeight;
    h->columns = newC;
    h->rows = newR;
    h->cellBytes = newC * newR * kTbCellSize;
    TbCell* cells = tbCellAt(0, 0);
    moveCells(cells, C, R, newC, newR, column, index, blankFrom(t));
    tbUnlockCells();
    tbFixJoins();
    tbCalcExtent();
    return true;
}

int deleteLine(bool column, int16_t index)
{
    TbHead* h = tbEditHead();
    if (!h) return 1;
    const int16_t C = h->columns, R = h->rows;
    const int16_t n = column ? C : R;
    // The last remaining column or row is kept; a refusal returns 1 too.
    if (index < 0 || index >= n || n <= 1) return 1;
    // Texts and extra blocks go first, while positions still address the old layout.
    for (int16_t k = 0; k < (column ? R : C); ++k) {
        const int16_t c = column ? index : k, r = column ? k : index;
        tbPutText(c, r, "");
        tbPutExtra(c, r, nullptr);
    }
    int32_t* v = column ? tbEditWidths() : tbEditHeights();
    memmove(v + index, v + index + 1, 4 * static_cast<size_t>(n - index - 1));
    const int16_t newC = column ? C - 1 : C, newR = column ? R : R - 1;
    TbCell* cells = tbCellAt(0, 0);
    // The blank cell goes unused when shrinking, so an empty one will do.
    moveCells(cells, C, R, newC, newR, column, index, TbCell{});
    tbUnlockCells();
    h->columns = newC;
    h->rows = newR;
    h->cellBytes = newC * newR * kTbCellSize;
    // Cutting the storage before moveCells would lose cells not yet moved.
    tbResizeCells(newC * newR * kTbCellSize);
    tbFixJoins();
    tbCalcExtent();
    return 1;
}
}  // namespace

bool tbInsertCol(int16_t index, const TbCell* t) { return insertLine(true, index, t); }
bool tbInsertRow(int16_t index, const TbCell* t) { return insertLine(false, index, t); }
int tbDeleteCol(int16_t index) { return deleteLine(true, index); }
int tbDeleteRow(int16_t index) { return deleteLine(false, index); }
