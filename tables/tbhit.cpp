// Hit tests on the edit table.
#include "tables/tbhit.h"
#include <cstdlib>
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbjoin.h"
#include "tables/tbsel.h"

namespace {
// The index of the slot holding v, -1 before the first, n after the last.
int16_t slotOf(int32_t v, int32_t start, const int32_t* sizes, int16_t n)
{
    // Slots include their start but not their end: with start 0 and sizes 100, 200, the value 100
    // falls in slot 1 and 300 gives 2, which is n.
    if (v < start) return -1;
    int32_t edge = start;
    for (int16_t i = 0; i < n; ++i) {
        if (v >= edge && v < edge + sizes[i]) return i;
        edge += sizes[i];
    }
    return n;
}

// Turns slotOf's two outside answers into real indices: -1 becomes 0 and n becomes n - 1.
int16_t clampTo(int16_t v, int16_t n) { return v < 0 ? 0 : (v >= n ? static_cast<int16_t>(n - 1) : v); }

// The slot's position replaces the one in the record, so the corner stands for the slot asked for.
// tbHitCell, by contrast, reports the record's own position.
TbCell hitRecAt(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

// Normalises the corners in place over joins.
void normCorners(TbCell* a, TbCell* e)
{
    int16_t c0, r0, c1, r1;
    tbNormRange(a, e, &c0, &r0, &c1, &r1);
    // Without a usable range the corners stay as they were.
    if (c0 < 0) return;
    *a = hitRecAt(c0, r0);
    *e = hitRecAt(c1, r1);
}
}  // namespace

bool tbHitCellPos(PagePoint point, int16_t* column, int16_t* row)
{
    const TbHead* h = tbEditHead();
    if (!h) return false;
    PageRect t;
    tbEditRect(&t);
    // The right and bottom edges count as inside. A point exactly there gets n from slotOf, and
    // the clamp assigns it to the last column or row.
    if (point.x < t.left || point.x > t.right || point.y < t.top || point.y > t.bottom) return false;
    const int16_t c = clampTo(slotOf(point.x, t.left, tbEditWidths(), h->columns), h->columns);
    const int16_t r = clampTo(slotOf(point.y, t.top, tbEditHeights(), h->rows), h->rows);
    if (column) *column = c;
    if (row) *row = r;
    return true;
}

bool tbHitCell(PagePoint point, int16_t* column, int16_t* row)
{
    int16_t c, r;
    if (!tbHitCellPos(point, &c, &r)) return false;
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    // The record's position is reported, which need not be the slot under the point. tbHitCellPos
    // gives the slot itself.
    if (column) *column = x.column;
    if (row) *row = x.row;
    return true;
}

int16_t tbHitColBorder(const PageRect* table, PagePoint* point, PageRect* line)
{
    const TbHead* h = tbEditHead();
    if (!h || !table || !point) return -1;
    // Two screen pixels on either side, so 30 page units at 15 units per pixel.
    const int32_t tolerance = 2 * tbPixelX();
    const int32_t* w = tbEditWidths();
    int32_t x = table->left;
    for (int16_t c = 0; c < h->columns; ++c) {
        // The width is added before the test, so the table's left edge is not a border here, and
        // the answer c is the column to the left of the line.
        x += w[c];
        const int32_t edge = x > table->right ? table->right : x;
        // The scan runs from the left, so when two borders are both within reach the left one
        // wins.
        if (std::abs(point->x - edge) <= tolerance) {
            // The caller's point is moved onto the border. On a miss it is left unchanged.
            point->x = edge;
            if (line) *line = PageRect{edge, table->top, edge, table->bottom};
            return c;
        }
    }
    return -1;
}

int16_t tbHitRowBorder(const PageRect* table, PagePoint* point, PageRect* line)
{
    const TbHead* h = tbEditHead();
    if (!h || !table || !point) return -1;
    const int32_t tolerance = 2 * tbPixelY();
    const int32_t* hs = tbEditHeights();
    int32_t y = table->top;
    for (int16_t r = 0; r < h->rows; ++r) {
        // As with columns, the table's top edge is no border, and the answer is the row above the
        // line.
        y += hs[r];
        const int32_t edge = y > table->bottom ? table->bottom : y;
        if (std::abs(point->y - edge) <= tolerance) {
            point->y = edge;
            if (line) *line = PageRect{table->left, edge, table->right, edge};
            return r;
        }
    }
    return -1;
}

int tbHitSelect(PagePoint point, WPARAM keys, TbCell* anchor, TbCell* end)
{
    const uint16_t shape = tbSelShape();
    TbCell a, e;
    // Prepared before the hit test, so a miss hands back default cells for both corners.
    tbDefaultCell(&e);
    int16_t c, r;
    const TbHead* h = tbEditHead();
    if (!h || !tbHitCell(point, &c, &r)) {
        tbDefaultCell(&a);
        if (anchor) *anchor = a;
        if (end) *end = e;
        return kTbHitNone;
    }
    // Without Shift, anchor and end are the same cell.
    a = e = hitRecAt(c, r);
    int result = kTbHitCell;
    if (keys & MK_SHIFT) {
        const int16_t lastCol = static_cast<int16_t>(h->columns - 1), lastRow = static_cast<int16_t>(h->rows - 1);
        // The top row picks columns and the first column picks rows. The corner cell belongs to
        // both, so kTbSelAllCols decides: with it the first column is taken, without it the test
        // falls through to the row.
        if (c > 0 && r == 0) {
            e = hitRecAt(c, lastRow);
            // Normalising may widen the pair over joined cells, so the selection can cover more
            // than the one column.
            normCorners(&a, &e);
            // In a table of one row the column is a single line of cells, and the result stays
            // kTbHitCell.
            if (h->rows > 1) result = kTbHitColumn;
        } else if (c == 0 && r == 0 && (shape & kTbSelAllCols)) {
            e = hitRecAt(0, lastRow);
            normCorners(&a, &e);
            result = kTbHitColumn;
        } else if (c == 0) {
            e = hitRecAt(lastCol, r);
            normCorners(&a, &e);
            if (h->columns > 1) result = kTbHitRow;
        }
    }
    if (anchor) *anchor = a;
    if (end) *end = e;
    return result;
}
