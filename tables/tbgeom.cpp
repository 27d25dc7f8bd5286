// Cell rectangles and margins.
#include "tables/tbgeom.h"
#include "foundation/map.h"
#include "tables/tbedit.h"
#include "tables/tbops.h"
#include "model/objgeom.h"

namespace {
// Turns a table's rectangle, column widths and row heights into cell, text and input rectangles.
// The entry points for a stored object and for the edit table gather these inputs from their own
// source and meet in tbCellRectFrom, which adds up the sizes before the cell, passes joined cells
// to tbSpanRectFrom and clips the result to the table. The pixel sizes are shared state: they
// start at 15 and keep the values last taken by tbSetPixelSizes.
const int32_t kMargin = 80;
int32_t g_marginUnit = 40, g_pixelX = 15, g_pixelY = 15;

// Adds the sizes before index n: with widths 100, 200, 300 and n = 2 the sum is 300, the offset of
// column 2's left edge.
int32_t sumTo(const int32_t* v, int32_t n)
{
    int32_t s = 0;
    for (int32_t i = 0; i < n; ++i) s += v[i];
    return s;
}
}  // namespace

void tbSpanRectFrom(const TbHead* head, const TbCell* cell, int16_t column, int16_t row, const PageRect* table,
                    const int32_t* widths, const int32_t* heights, PageRect* out)
{
    // A span of 0 counts as one, so a cell joined over rows alone keeps its single column.
    const int32_t lastCol = column + (cell->colSpan ? cell->colSpan : 1);
    const int32_t lastRow = row + (cell->rowSpan ? cell->rowSpan : 1);
    // The caller must have set left and top already, since the far edges grow from them. For
    // column 1 with span 2 and widths 100, 200, 300, right becomes left + 500. A span that runs
    // past the last column adds just the columns that exist.
    out->right = out->left;
    for (int32_t c = column; c < lastCol && c < head->columns; ++c) out->right += widths[c];
    out->bottom = out->top;
    for (int32_t r = row; r < lastRow && r < head->rows; ++r) out->bottom += heights[r];
    (void)table;
}

void tbCellRectFrom(const TbHead* head, const TbCell* cell, int16_t column, int16_t row, const PageRect* table,
                    const int32_t* widths, const int32_t* heights, PageRect* out)
{
    out->left = table->left + sumTo(widths, column);
    out->top = table->top + sumTo(heights, row);
    // A null cell is measured as a plain one.
    if (cell && (cell->colSpan || cell->rowSpan)) {
        tbSpanRectFrom(head, cell, column, row, table, widths, heights, out);
    } else {
        out->right = out->left + widths[column];
        out->bottom = out->top + heights[row];
    }
    if (out->right > table->right) out->right = table->right;
    if (out->bottom > table->bottom) out->bottom = table->bottom;
}

int tbGetCellRect(GmHandle obj, int16_t column, int16_t row, PageRect* out)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !out || !tbAreasOf(r.get(), &a)) return 0;
    if (column < 0 || row < 0 || column >= a.head->columns || row >= a.head->rows) return 0;
    PageRect table;
    obGetRectLocked(r.get(), &table);
    // Cells lie row by row: in a table of 4 columns, row 2, column 1 is index 9. The range check
    // above keeps this index inside the table.
    tbCellRectFrom(a.head, &a.cells[row * a.head->columns + column], column, row, &table, a.widths, a.heights, out);
    return 1;
}

bool tbEditCellRect(int16_t column, int16_t row, PageRect* out)
{
    if (!out || !tbIsValidCell(column, row)) return false;
    PageRect table;
    tbEditRect(&table);
    TbCell cell;
    tbGetCellRec(&cell, column, row);
    // The record has been copied, so the cell lock is given back before the geometry is worked
    // out.
    tbUnlockCells();
    tbCellRectFrom(tbEditHead(), &cell, column, row, &table, tbEditWidths(), tbEditHeights(), out);
    return true;
}

bool tbEditCellTextRect(int16_t column, int16_t row, PageRect* out)
{
    if (!tbEditCellRect(column, row, out)) return false;
    tbTextInset(out);
    return true;
}

void tbTextInset(PageRect* r)
{
    r->left += kMargin;
    r->right -= kMargin;
    r->top += kMargin;
    r->bottom -= kMargin;
}

void tbTextOutset(PageRect* r)
{
    r->left -= kMargin;
    r->right += kMargin;
    r->top -= kMargin;
    r->bottom += kMargin;
}

// With the unit at 40 this gives 80, the same as kMargin. The two must change together.
int32_t tbTextMarginY() { return 2 * g_marginUnit; }

void tbCellInputRect(PageRect* r, int32_t flags)
{
    tbTextInset(r);
    if (flags & 8) {
        const int32_t right = r->right - 18 * g_pixelX;
        // At 15 units per pixel the strip is 270 units wide. A narrower cell keeps its full input
        // width, so the rectangle never turns inside out through this step.
        if (right >= r->left) r->right = right;
    }
}

void tbSetPixelSizes()
{
    g_marginUnit = 40;
    // A size of zero or less falls back to 15, so hit tolerances and the drop-down strip do not
    // vanish.
    g_pixelX = dcPixelWidth() > 0 ? dcPixelWidth() : 15;
    g_pixelY = dcPixelHeight() > 0 ? dcPixelHeight() : 15;
}

int32_t tbPixelX() { return g_pixelX; }
int32_t tbPixelY() { return g_pixelY; }
