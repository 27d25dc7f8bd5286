/*
 * Does the arithmetic of a grid of equal cells, using nothing but the numbers in a settings block.
 * Ordinals count from 0 along each row, and first is the one at the top left, which ties ordinals
 * to client pixels. Only ogwInitSettings writes to the block; the other functions answer a value
 * that the caller has to store or apply.
 */
#include "store/ogwset.h"
#include <cstring>

// Width 32 gives quotient 3 and so -3; width 57 gives -5.
int32_t ogwInsetFor(int32_t cellWidth)
{
    const int32_t q = cellWidth / 10;
    return q < 4 ? -3 : -q;
}

void ogwInitSettings(OgwSettings* s, int32_t cell, int32_t cols, int32_t rows)
{
    if (!s) return;
    memset(s, 0, sizeof *s);
    s->size = kOgwSettingsSize;
    s->cols = cols;
    s->rows = rows;
    s->cellW = cell;
    s->cellH = cell;
    s->inset = ogwInsetFor(cell);
    s->sel = -1;
}

bool ogwCellRectOf(const OgwSettings* s, int32_t ordinal, RECT* out)
{
    if (!s || s->cols <= 0 || ordinal < s->first) return false;
    const int32_t row = (ordinal - s->first) / s->cols;
    // A row equal to rows passes, which admits the partly visible row below the last full one.
    if (row > s->rows) return false;
    // The column comes from the ordinal itself, so it fits the picture only while first is a
    // multiple of cols.
    const int32_t col = ordinal % s->cols;
    out->left = col * s->cellW;
    out->top = row * s->cellH;
    out->right = out->left + s->cellW;
    out->bottom = out->top + s->cellH;
    return true;
}

// The answer may be count or more over empty cells, so check it before use.
int32_t ogwCellAtOf(const OgwSettings* s, POINT p)
{
    if (!s || s->cellW <= 0 || s->cellH <= 0 || p.x < 0 || p.y < 0) return -1;
    const int32_t col = p.x / s->cellW;
    if (col >= s->cols) return -1;
    return s->first + (p.y / s->cellH) * s->cols + col;
}

int32_t ogwTotalRows(const OgwSettings* s)
{
    if (!s || s->cols <= 0 || s->count <= 0) return 0;
    // Rounds up: 9 objects in 4 columns make 3 rows.
    return (s->count + s->cols - 1) / s->cols;
}

int32_t ogwMaxTopRow(const OgwSettings* s)
{
    const int32_t m = ogwTotalRows(s) - (s ? s->rows : 0);
    return m > 0 ? m : 0;
}

int32_t ogwTopRow(const OgwSettings* s)
{
    if (!s || s->cols <= 0) return 0;
    return (s->first + s->cols - 1) / s->cols;
}

int32_t ogwScrollRow(const OgwSettings* s, int code, int32_t pos)
{
    const int32_t top = ogwTopRow(s);
    int32_t row = top;
    switch (code) {
    case SB_LINEUP: row = top - 1; break;
    case SB_LINEDOWN: row = top + 1; break;
    case SB_PAGEUP: row = top - s->rows; break;
    case SB_PAGEDOWN: row = top + s->rows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: row = pos; break;
    case SB_TOP: row = 0; break;
    case SB_BOTTOM: row = ogwMaxTopRow(s); break;
    default: return top;
    }
    const int32_t m = ogwMaxTopRow(s);
    if (row > m) row = m;
    if (row < 0) row = 0;
    return row;
}

// Moves no further than needed and answers a row start. With 4 columns, 3 rows and first 0,
// ordinal 14 gives 14 - 8 = 6, cut to 4, so 4 to 15 show.
int32_t ogwFirstShowing(const OgwSettings* s, int32_t ordinal)
{
    if (!s || s->cols <= 0) return 0;
    if (ordinal < s->first) return ordinal - ordinal % s->cols;
    if (ordinal > s->first + s->cols * s->rows - 1) {
        int32_t f = ordinal - (s->rows - 1) * s->cols;
        if (f < 0) f = 0;
        return f - f % s->cols;
    }
    return s->first;
}

int32_t ogwKeyTarget(const OgwSettings* s, int vk)
{
    if (!s || s->sel < 0 || s->count <= 0) return -1;
    int32_t t = -1;
    switch (vk) {
    case VK_HOME: t = 0; break;
    case VK_END: t = s->count - 1; break;
    case VK_LEFT: t = s->sel - 1; break;
    case VK_RIGHT: t = s->sel + 1; break;
    case VK_UP: t = s->sel - s->cols; break;
    case VK_DOWN: t = s->sel + s->cols; break;
    default: return -1;
    }
    return t >= 0 && t < s->count ? t : -1;
}

int32_t ogwDropTarget(const OgwSettings* s, int32_t left, int32_t top)
{
    if (!s || s->cellW <= 0 || s->cellH <= 0 || s->cols <= 0) return -1;
    // Half a cell is added to pick the nearest column: with cells of 32, left 50 gives 66 / 32 =
    // 2.
    int32_t col = (left + s->cellW / 2) / s->cellW;
    if (left + s->cellW / 2 < 0) col = 0;
    if (col < 0) col = 0;
    if (col > s->cols - 1) col = s->cols - 1;
    const int32_t yy = top + s->cellH / 2;
    // Tested before dividing, because -1 / 32 is 0 and would pass for the top row.
    if (yy < 0) return -1;
    const int32_t row = yy / s->cellH;
    const int32_t t = s->first + row * s->cols + col;
    return t >= 0 && t < s->count ? t : -1;
}
