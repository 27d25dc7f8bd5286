// The grid's data block: geometry, moving, deleting, undoing, appending and
// the result block, all without a window.
#include <algorithm>
#include <cstring>
#include <set>
#include "store/gw.h"

namespace {
// Changes the grid's data block under a lock, treating its elements as raw bytes, count times
// elemSize of them. A move or a deletion first replaces the single undo copy, then edits the array
// in place and sets modified; undoing uses that copy up. A result block carries its own copy of
// the elements and is entered in a set, which decides what gwFreeResult will free. The cell size
// kept here is program-wide and separate from the size in each block.
int32_t g_cellW = 120, g_cellH = 120;
bool g_cellSet = false;
std::set<GmHandle> g_results;   // result blocks handed out and not freed

// Rounds up: 250 over 120 is 369 / 120 = 3.
int32_t ceilDiv(int32_t a, int32_t b) { return b > 0 ? (a + b - 1) / b : 0; }

// A copy of the array's used bytes; none for an empty array.
GmHandle copyElements(const GwData* d)
{
    if (!d->elements || d->count <= 0 || d->elemSize <= 0) return nullptr;
    const int32_t n = d->count * d->elemSize;
    // A count larger than the block really holds would make the copy read past its end.
    if (gmSize(d->elements) < static_cast<uint32_t>(n)) return nullptr;
    GmLock<unsigned char> p(d->elements);
    return p ? gmFromBytes(p.get(), n) : nullptr;
}

// One level only: the earlier copy is freed. Its count is kept apart because a deletion lowers the
// block's count.
void takeUndo(GwData* d)
{
    gmFree(d->undo);
    d->undo = copyElements(d);
    d->undoCount = d->undo ? d->count : 0;
}

// Checked before an edit in place, so the element functions stay within the array's memory.
bool usable(const GwData* d)
{
    return d->elements && d->elemSize > 0 && d->count >= 0 &&
           gmSize(d->elements) >= static_cast<uint32_t>(d->count) * static_cast<uint32_t>(d->elemSize);
}
}  // namespace

GmHandle gwNewData(HWND owner, int32_t flags, int16_t kind)
{
    GmHandle h = gmReAlloc(nullptr, kGwDataSize);
    GmLock<GwData> d(h);
    if (!d) return h;
    d->size = kGwDataSize;
    d->kind = kind;
    d->cellW = d->cellH = 120;
    d->margin = 8;
    d->selected = -1;
    d->flags = flags;
    d->owner = owner;
    d->columns = d->rows = 1;
    return h;
}

void gwSetCallbacks(GmHandle data, GwPaintFn beginPaint, GwPaintFn endPaint, GwDrawCellFn drawCell)
{
    if (GmLock<GwData> d{data}) {
        d->beginPaint = beginPaint;
        d->endPaint = endPaint;
        d->drawCell = drawCell;
    }
}

void gwSetCommands(GmHandle data, int32_t dblCmd, int32_t closeCmd, int32_t applyCmd)
{
    if (GmLock<GwData> d{data}) {
        d->dblCmd = dblCmd;
        d->closeCmd = closeCmd;
        d->applyCmd = applyCmd;
    }
}

void gwSetElements(GmHandle data, GmHandle elements, int32_t count, int32_t elemSize, int32_t selected)
{
    GmLock<GwData> d(data);
    if (!d) {
        // The array was handed over with the call, so it is freed even when there is no block to
        // hold it.
        gmFree(elements);
        return;
    }
    // Handing in the array the block already holds must not free it.
    if (d->elements != elements) gmFree(d->elements);
    d->elements = elements;
    d->count = std::max(count, 0);
    d->elemSize = elemSize;
    d->selected = selected >= 0 && selected < d->count ? selected : -1;
}

void gwSetCellBounds(GmHandle data, int32_t cellW, int32_t cellH, int32_t minimum, int32_t maximum)
{
    if (GmLock<GwData> d{data}) {
        d->cellW = cellW;
        d->cellH = cellH;
        d->minCell = minimum;
        d->maxCell = maximum;
    }
}

void gwFreeData(GmHandle data)
{
    {
        GmLock<GwData> d(data);
        if (d) {
            gmFree(d->elements);
            gmFree(d->undo);
            gmFree(d->other);
        }
    }
    // The block goes last, after its lock has ended, because the handles it owns are read from it.
    gmFree(data);
}

void gwdLayout(GmHandle data, int32_t clientW, int32_t clientH)
{
    GmLock<GwData> d(data);
    if (!d) return;
    if (d->cellW <= 0) d->cellW = 120;
    if (d->cellH <= 0) d->cellH = 120;
    // Columns round down and rows round up: a 500 x 300 client with cells of 120 gets 4 columns
    // and 3 rows, the last one cut off. The minimum of 1 keeps later divisions by columns valid.
    d->columns = std::max(clientW / d->cellW, 1);
    d->rows = std::max(ceilDiv(std::max(clientH, 0), d->cellH), 1);
}

bool gwdCellRect(GmHandle data, int32_t i, RECT* out)
{
    GmLock<GwData> d(data);
    if (!d || !out || i < 0 || i >= d->count || i < d->first || d->columns <= 0) return false;
    // With 4 columns and first 4, element 9 has rel 5: row 1, column 1, so its corner is at 120,
    // 120 for cells of 120.
    const int32_t rel = i - d->first;
    if (rel / d->columns > d->rows) return false;
    out->left = (rel % d->columns) * d->cellW;
    out->top = (rel / d->columns) * d->cellH;
    out->right = out->left + d->cellW;
    out->bottom = out->top + d->cellH;
    return true;
}

int32_t gwdHit(GmHandle data, POINT p)
{
    int32_t first = 0, count = 0;
    {
        GmLock<GwData> d(data);
        if (!d) return -1;
        first = d->first;
        count = d->count;
    }
    for (int32_t i = first; i < count; ++i) {
        RECT r;
        // Cells follow in index order, so the first one outside the view ends the search.
        if (!gwdCellRect(data, i, &r)) break;
        if (PtInRect(&r, p)) return i;
    }
    return -1;
}

bool gwdMove(GmHandle data, int32_t from, int32_t to)
{
    GmLock<GwData> d(data);
    if (!d || !usable(d.get()) || from == to || from < 0 || to < 0 || from >= d->count || to >= d->count)
        return false;
    // Must precede the edit, which overwrites the array in place.
    takeUndo(d.get());
    GmLock<unsigned char> p(d->elements);
    if (!p) return false;
    arrMoveElem(p.get(), d->count, from, to, d->elemSize);
    d->selected = to;
    d->modified = 1;
    return true;
}

int gwdDelete(GmHandle data)
{
    GmLock<GwData> d(data);
    if (!d || !usable(d.get()) || d->count < 2 || (d->flags & kGwReadOnly) || d->selected < 0 ||
        d->selected >= d->count)
        return 0;
    takeUndo(d.get());
    {
        GmLock<unsigned char> p(d->elements);
        if (!p) return 0;
        // Takes the count from before the deletion, so it is lowered only afterwards.
        bufDeleteElem(p.get(), d->count, d->selected, d->elemSize);
    }
    --d->count;
    d->modified = 1;
    // Deleting element 4 of 5 leaves 4 elements, and the selection steps back to 3.
    if (d->selected >= d->count) d->selected = d->count - 1;
    return 1;
}

bool gwdUndo(GmHandle data)
{
    GmLock<GwData> d(data);
    if (!d || !d->undo) return false;
    gmFree(d->elements);
    // The copy becomes the array itself. Clearing undo below keeps one handle from being owned
    // twice, and makes a second undo answer false.
    d->elements = d->undo;
    d->count = d->undoCount;
    d->undo = nullptr;
    d->undoCount = 0;
    if (d->selected >= d->count) d->selected = d->count - 1;
    return true;
}

bool gwdAppend(GmHandle data, const void* elem)
{
    GmLock<GwData> d(data);
    if (!d || !elem || d->elemSize <= 0) return false;
    // The grown array may have a new handle; it is stored only on success, so a failure leaves the
    // old one and its count in place.
    GmHandle grown = gmPutElem(d->elements, d->count, elem, d->elemSize);
    if (!grown) return false;
    d->elements = grown;
    ++d->count;
    d->modified = 1;
    return true;
}

GmHandle gwdMakeResult(GmHandle data, HWND grid)
{
    GmLock<GwData> d(data);
    if (!d) return nullptr;
    GmHandle h = gmReAlloc(nullptr, kGwResultSize);
    GmLock<GwResult> r(h);
    if (!r) return h;
    r->size = kGwResultSize;
    r->marker = -1;
    r->tag = 65535;
    r->grid = grid;
    r->owner = d->owner;
    // A separate copy, because the grid may change or close before the receiver looks at the
    // block.
    r->elements = copyElements(d.get());
    r->count = d->count;
    r->selected = d->selected;
    g_results.insert(h);
    return h;
}

bool gwIsResult(GmHandle result) { return result && g_results.count(result) != 0; }

void gwFreeResult(GmHandle result)
{
    if (!result) return;
    // Only blocks a grid made are freed: a command's parameter may be anything.
    if (!g_results.erase(result)) return;
    if (gmSize(result) >= kGwResultSize) {
        GmLock<GwResult> r(result);
        if (r) gmFree(r->elements);
    }
    gmFree(result);
}

void gwGetCellSize(int32_t* w, int32_t* h)
{
    if (w) *w = g_cellW;
    if (h) *h = g_cellH;
}

void gwSetCellSize(int32_t w, int32_t h)
{
    g_cellW = w;
    g_cellH = h;
    g_cellSet = true;
}

bool gwCellSizeSet() { return g_cellSet; }

void gwCalcWindowSize(int32_t columns, int32_t rows, int32_t cellW, int32_t cellH, SIZE* out)
{
    if (!out) return;
    // AdjustWindowRectEx does not count a scroll bar, so its width is added by hand: 4 x 3 cells
    // of 120 ask for a client of 480 plus the bar by 360.
    RECT r = {0, 0, columns * cellW + GetSystemMetrics(SM_CXVSCROLL), rows * cellH};
    AdjustWindowRectEx(&r, WS_POPUP | WS_OVERLAPPEDWINDOW, TRUE, WS_EX_TOOLWINDOW);
    out->cx = r.right - r.left;
    out->cy = r.bottom - r.top;
}
