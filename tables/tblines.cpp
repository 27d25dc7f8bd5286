// One column or row in or out of the edit table.
#include "tables/tblines.h"
#include <cstring>
#include "tables/tbedit.h"
#include "tables/tbjoin.h"

namespace {
TbCell templateFrom(const TbCell* t)
{
    TbCell c;
    if (t)
        c = *t;
    else
        tbDefaultCell(&c);
    tbResetCell(&c);
    return c;
}

// Rebuilds the array in place for one more column (row) at the index, from
// the last cell backwards so that no old cell is overwritten before it moved.
void spreadCells(TbCell* cells, int16_t oldC, int16_t newC, int16_t newR, bool column, int16_t index,
                 const TbCell& fresh)
{
    for (int32_t r = newR - 1; r >= 0; --r)
        for (int32_t c = newC - 1; c >= 0; --c) {
            TbCell* to = cells + r * newC + c;
            if (column ? c == index : r == index) {
                *to = fresh;
                continue;
            }
            const int32_t oc = column && c > index ? c - 1 : c, orow = !column && r > index ? r - 1 : r;
            *to = cells[orow * oldC + oc];
        }
}

// Compacts the array over the removed column (row), from the first cell on.
void closeCells(TbCell* cells, int16_t oldC, int16_t newC, int16_t newR, bool column, int16_t index)
{
    for (int32_t r = 0; r < newR; ++r)
        for (int32_t c = 0; c < newC; ++c) {
            const int32_t oc = column && c >= index ? c + 1 : c, orow = !column && r >= index ? r + 1 : r;
            cells[r * newC + c] = cells[orow * oldC + oc];
        }
}

void moveEdge(bool column, int32_t by)
{
    PageRect rect;
    tbEditRect(&rect);
    if (column)
        rect.right += by;
    else
        rect.bottom += by;
    tbSetEditRect(&rect);
}

bool insertLine(bool column, int16_t index, const TbCell* t)
{
    TbHead* h = tbEditHead();
    if (!h) return false;
    const int16_t C = h->columns, R = h->rows;
    const int16_t n = column ? C : R;
    if (index < 0 || index > n || n >= kTbMaxCount) return false;
    const int16_t newC = column ? C + 1 : C, newR = column ? R : R + 1;
    // Both arrays grow before anything moves: a failure leaves at most a
    // spare entry that the counts do not reach.
    if (!(column ? tbResizeWidths(n + 1) : tbResizeHeights(n + 1))) return false;
    if (!tbResizeCells(newC * newR * kTbCellSize)) return false;
    int32_t* v = column ? tbEditWidths() : tbEditHeights();
    memmove(v + index + 1, v + index, 4 * static_cast<size_t>(n - index));
    v[index] = column ? h->defColWidth : h->defRowHeight;
    moveEdge(column, v[index]);
    spreadCells(tbCellAt(0, 0), C, newC, newR, column, index, templateFrom(t));
    tbUnlockCells();
    h->columns = newC;
    h->rows = newR;
    h->cellBytes = newC * newR * kTbCellSize;
    tbFixJoins();
    return true;
}

int deleteLine(bool column, int16_t index)
{
    TbHead* h = tbEditHead();
    if (!h) return 1;
    const int16_t C = h->columns, R = h->rows;
    const int16_t n = column ? C : R;
    if (index < 0 || index >= n || n <= 1) return 1;
    int32_t* v = column ? tbEditWidths() : tbEditHeights();
    moveEdge(column, -v[index]);
    memmove(v + index, v + index + 1, 4 * static_cast<size_t>(n - index - 1));
    for (int16_t k = 0; k < (column ? R : C); ++k) {
        const int16_t c = column ? index : k, r = column ? k : index;
        tbPutExtra(c, r, nullptr);
        tbPutText(c, r, "");
    }
    const int16_t newC = column ? C - 1 : C, newR = column ? R : R - 1;
    closeCells(tbCellAt(0, 0), C, newC, newR, column, index);
    tbUnlockCells();
    h->columns = newC;
    h->rows = newR;
    h->cellBytes = newC * newR * kTbCellSize;
    tbFixJoins();
    tbResizeCells(newC * newR * kTbCellSize);
    (column ? tbResizeWidths : tbResizeHeights)(n - 1);
    return 1;
}
}  // namespace

bool tbInsertCol(int16_t index, const TbCell* t) { return insertLine(true, index, t); }
bool tbInsertRow(int16_t index, const TbCell* t) { return insertLine(false, index, t); }
int tbDeleteCol(int16_t index) { return deleteLine(true, index); }
int tbDeleteRow(int16_t index) { return deleteLine(false, index); }
