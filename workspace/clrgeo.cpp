// Colour-window geometry, hit tests, the colour grid, scroll-bar arithmetic
// and colour-list edits: everything of the colour window that needs no window.
#include "workspace/clr.h"
#include <cstring>

// Turns the window's rectangle and its colour count into rectangles, indices and edited lists,
// keeping no state of its own. clrLayoutOf splits the client area, and the cells rectangle it
// yields is what the column, scroll and hit functions take. Colours run two to a column, so index
// 2c lies on top and 2c + 1 below it, and a "first" argument counts columns, not colours. The list
// edits check the block's size against the count before they touch it.
const COLORREF kClrWhite = 0xFFFFFF;

void clrLayoutOf(const RECT& c, bool shown, ClrLayout* out)
{
    // Without the swatches their rectangles stay all zero, which clrSwatchHit reads as "no swatch
    // here".
    ClrLayout l = {};
    if (shown) {
        l.swatches = {c.left, c.top, c.left + kClrSwatchWidth, c.bottom};
        RECT in = {l.swatches.left + 3, l.swatches.top + 3, l.swatches.right - 3, l.swatches.bottom - 3};
        // Two thirds of the inner size each way makes the squares overlap: with 30 pixels inside,
        // fore covers 0..20 and frame 10..30.
        int w = (in.right - in.left) * 2 / 3, h = (in.bottom - in.top) * 2 / 3;
        l.fore = {in.left, in.top, in.left + w, in.top + h};
        l.frame = {in.right - w, in.bottom - h, in.right, in.bottom};
    }
    int left = c.left + (shown ? kClrSwatchWidth + 1 : 0);
    l.left = {left, c.top, left + kClrArrowWidth, c.bottom};
    l.right = {c.right - 15, c.top, c.right - 15 + kClrArrowWidth, c.bottom};
    l.cells = {l.left.right, c.top, c.right - 15, c.bottom};
    *out = l;
}

int clrVisibleColumns(const RECT& cells)
{
    int w = cells.right - cells.left;
    return w + 8 > 0 ? (w + 8) / kClrCell : 0;
}

int clrColumnsOf(int n) { return n > 0 ? (n + 1) / 2 : 0; }

// Pulls first back so that no room is wasted after the last column. With 20 colours (10 columns),
// 6 visible and first 7, only 3 columns would remain, so first becomes 4; when everything fits it
// becomes 0.
int clrClampFirst(int n, int first, const RECT& cells)
{
    int columns = clrColumnsOf(n), visible = clrVisibleColumns(cells);
    if (first < 0) first = 0;
    if (columns - first < visible) first = columns - visible > 0 ? columns - visible : 0;
    return first;
}

bool clrCellRect(const RECT& cells, int index, int first, RECT* out)
{
    *out = {0, 0, 0, 0};
    if (index < 0) return false;
    int c = index / 2 - first;
    int x = cells.left + kClrCell * c;
    if (c < 0 || x >= cells.right) return false;
    int half = (cells.bottom - cells.top) / 2;
    // The bottom cell starts one pixel below the top one's end. Index 5 with first 1 is the bottom
    // cell of the second visible column.
    int top = index % 2 == 0 ? cells.top : cells.top + half + 1;
    *out = {x + 1, top, x + kClrCell, top + half};
    return true;
}

int clrCellHit(const RECT& cells, int n, int first, POINT p)
{
    // Starts at the top cell of the first visible column; points on the lines between cells match
    // none and give -1.
    for (int i = 2 * (first > 0 ? first : 0); i < n; ++i) {
        RECT r;
        if (!clrCellRect(cells, i, first, &r)) return -1;   // later cells lie further right
        if (PtInRect(&r, p)) return i;
    }
    return -1;
}

int16_t clrSwatchHit(const ClrLayout& l, POINT p)
{
    if (IsRectEmpty(&l.swatches) || !PtInRect(&l.swatches, p)) return 0;
    // The fore square is tested first, so it wins where it overlaps the frame square.
    if (PtInRect(&l.fore, p)) return kClrSwatchFore;
    if (PtInRect(&l.frame, p)) return kClrSwatchFrame;
    return kClrSwatchBack;
}

POINT clrCrossCentre(const ClrLayout& l, int16_t swatch)
{
    switch (swatch) {
    case kClrSwatchBack: return POINT{l.swatches.right - 6, l.swatches.top + 4};
    case kClrSwatchFrame:
        return POINT{(l.frame.left + l.frame.right) / 2 + 4, (l.frame.top + l.frame.bottom) / 2};
    default: return POINT{(l.fore.left + l.fore.right) / 2 - 4, (l.fore.top + l.fore.bottom) / 2};
    }
}

int clrCrossPen(COLORREF under)
{
    int sum = GetRValue(under) + GetGValue(under) + GetBValue(under);
    return sum > 255 ? 0 : sum < 255 ? 1 : 2;
}

int clrArrowStep(int n, int first, const RECT& cells, int arrow)
{
    if (arrow == kClrArrowLeft) return first > 0 ? first - 1 : first;
    int columns = clrColumnsOf(n), visible = clrVisibleColumns(cells);
    // Stops once the last column is in view: 10 columns with 6 visible end at first 4, because 6 <
    // 6 fails.
    if (arrow == kClrArrowRight && visible < columns - first && first < columns - 1) return first + 1;
    return first;
}

int clrFindColor(const COLORREF* colours, int n, COLORREF c)
{
    for (int i = 0; colours && i < n; ++i)
        if (colours[i] == c) return i;
    return -1;
}

namespace {
// The sign test comes first, so a negative count never reaches the unsigned multiplication.
bool validList(GmHandle list, int n) { return n >= 0 && gmSize(list) >= 4u * static_cast<uint32_t>(n); }
}  // namespace

int clrListAppend(GmHandle* list, int16_t* n, COLORREF c)
{
    if (!list || !n || *n < 0 || *n >= INT16_MAX || !validList(*list, *n)) return -1;
    // The result goes into a separate variable, so on failure the caller's handle and count stay
    // as they were.
    GmHandle grown = gmReAlloc(*list, 4 * (*n + 1));
    if (!grown) return -1;
    *list = grown;
    {
        GmLock<COLORREF> p(grown);
        p.get()[*n] = c;
    }
    // Returns the new colour's index, which is the old count: appending to 3 colours returns 3 and
    // leaves n at 4.
    return (*n)++;
}

int clrListInsert(GmHandle* list, int16_t* n, int index, COLORREF c)
{
    // An index equal to the count is refused; adding at the end is clrListAppend's job.
    if (!list || !n || index < 0 || index >= *n || *n >= INT16_MAX || !validList(*list, *n)) return -1;
    GmHandle grown = gmReAlloc(*list, 4 * (*n + 1));
    if (!grown) return -1;
    *list = grown;
    {
        GmLock<COLORREF> p(grown);
        // The ranges overlap, hence memmove. With 5 colours and index 2, three entries (12 bytes)
        // move up.
        memmove(p.get() + index + 1, p.get() + index, 4 * static_cast<size_t>(*n - index));
        p.get()[index] = c;
    }
    ++*n;
    return 1;
}

int clrListDelete(GmHandle* list, int16_t* n, int index)
{
    if (!list || !n || index < 0 || index >= *n || !validList(*list, *n)) return -1;
    if (*n == 1) {
        gmFree(*list);
        *list = nullptr;
        *n = 0;
        // Removing the only colour also returns -1, as a refusal does; here the handle is null and
        // the count 0.
        return -1;
    }
    {
        GmLock<COLORREF> p(*list);
        memmove(p.get() + index, p.get() + index + 1, 4 * static_cast<size_t>(*n - index - 1));
    }
    --*n;
    // The index to select next: the colour that moved into the gap, or the new last one. Deleting
    // index 3 of 4 returns 2.
    return index < *n ? index : *n - 1;
}

int clrListReplace(GmHandle list, int16_t n, int index, COLORREF c)
{
    if (index < 0 || index >= n || !validList(list, n)) return -1;
    GmLock<COLORREF> p(list);
    p.get()[index] = c;
    return 1;
}

COLORREF clrListGet(GmHandle list, int16_t n, int index)
{
    if (index < 0 || index >= n || !validList(list, n)) return kClrWhite;
    GmLock<COLORREF> p(list);
    return p.get()[index];
}

void clrGridCellRect(int column, int row, RECT* out)
{
    // Cells of 14 pixels at a pitch of 20, leaving gaps of 6: column 2 spans 45 to 59.
    int x = 5 + 20 * column, y = 5 + 20 * row;
    *out = {x, y, x + 14, y + 14};
}

// Expects a point relative to the grid's corner. (50, 30) falls in column 2, row 1 and gives 10; a
// point in a gap gives -1.
int clrGridHit(POINT p)
{
    for (int r = 0; r < kClrGridRows; ++r)
        for (int c = 0; c < kClrGridCols; ++c) {
            RECT cell;
            clrGridCellRect(c, r, &cell);
            if (PtInRect(&cell, p)) return 8 * r + c;
        }
    return -1;
}

COLORREF clrGridColor(const COLORREF* colours, int n, int index)
{
    return colours && index >= 0 && index < n && index < 64 ? colours[index] : kClrWhite;
}

int clrScrollStep(int code, int thumb, int pos)
{
    int next;
    switch (code) {
    case SB_LINELEFT: next = pos - 1; break;
    case SB_LINERIGHT: next = pos + 1; break;
    case SB_PAGELEFT: next = pos - 32; break;
    case SB_PAGERIGHT: next = pos + 32; break;
    case SB_THUMBPOSITION: next = thumb; break;
    // Other codes, such as thumb tracking, yield -1, which cannot be mistaken for a position
    // because real results are clamped to 0..255.
    default: return -1;
    }
    return next < 0 ? 0 : next > 255 ? 255 : next;
}

COLORREF clrRgb(int red, int green, int blue)
{
    // COLORREF keeps red in the low byte: 0x11, 0x22, 0x33 give 0x332211. The masks stop an
    // oversized part from spilling into its neighbour.
    return static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
