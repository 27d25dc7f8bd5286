// Box ranges of the current page: selecting, framing, clearing, copying,
// saving and restoring values, and moving a block of table cells a row.
#include "fillin/fisrange.h"
#include <cstring>
#include <vector>
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibtable.h"
#include "fillin/ibvalue.h"
#include "fillin/fisstate.h"
#include "foundation/map.h"
#include "foundation/plist.h"
#include "model/objtypes.h"

namespace {
// Works on a range of input boxes that the fill-in state keeps as one block: a header with
// bounding rectangle and count, then 16-bit box indexes. fisSelectBoxes builds it from a
// rectangle, and the value operations read it through rangeIndexes, which drops indexes the
// current page does not have. Boxes own their value handles, so copying, saving and restoring
// duplicate them, while moving only swaps them. A range that fills a rectangle of cells in one
// table can move by a row, and the stored range then follows the values.
const COLORREF kRangeColour = 0x00FF0000;
// Stands for a box without a value in a copied list, so that the list keeps one item per box.
const int32_t kEmptyItem[2] = {6, 0};   // {length 6, kind 0}: 6 bytes used

PageRect rectOf(const InputBoxRec& b) { return PageRect{b.rect[0], b.rect[1], b.rect[2], b.rect[3]}; }

bool rectInside(const PageRect& r, const PageRect& outer)
{
    // Touching edges count as inside.
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

void unite(PageRect* into, const PageRect& r, bool first)
{
    // The first rectangle replaces the start value; otherwise the zero rectangle would pull the
    // union to the page origin.
    if (first) {
        *into = r;
        return;
    }
    if (r.left < into->left) into->left = r.left;
    if (r.top < into->top) into->top = r.top;
    if (r.right > into->right) into->right = r.right;
    if (r.bottom > into->bottom) into->bottom = r.bottom;
}

// The range's indexes, those still valid for the current page only.
std::vector<int16_t> rangeIndexes(HWND w)
{
    std::vector<int16_t> out;
    GmHandle range = fisGetBoxRange(w);
    if (!range) return out;
    const int32_t size = gmSize(range);
    GmLock<unsigned char> p(range);
    if (!p || size < static_cast<int32_t>(sizeof(BoxRangeRec))) return out;
    const BoxRangeRec* head = reinterpret_cast<const BoxRangeRec*>(p.get());
    const int16_t boxes = ibCount(w);
    // A count whose indexes would not fit in the block makes the whole range empty instead of
    // being read in part.
    if (head->count <= 0 || sizeof(BoxRangeRec) + 2 * static_cast<size_t>(head->count) > static_cast<size_t>(size))
        return out;
    const int16_t* at = reinterpret_cast<const int16_t*>(p.get() + sizeof(BoxRangeRec));
    for (int16_t i = 0; i < head->count; ++i)
        if (at[i] >= 0 && at[i] < boxes) out.push_back(at[i]);
    return out;
}

// A new range block for the indexes and rectangle.
GmHandle newRange(const std::vector<int16_t>& indexes, const PageRect& bound)
{
    const int32_t size = static_cast<int32_t>(sizeof(BoxRangeRec) + 2 * indexes.size());
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    BoxRangeRec* head = reinterpret_cast<BoxRangeRec*>(p.get());
    // The block begins with its own total size, header and indexes together.
    head->length = size;
    head->rect[0] = bound.left;
    head->rect[1] = bound.top;
    head->rect[2] = bound.right;
    head->rect[3] = bound.bottom;
    head->count = static_cast<int16_t>(indexes.size());
    memcpy(p.get() + sizeof(BoxRangeRec), indexes.data(), 2 * indexes.size());
    return h;
}

// The union of the boxes' rectangles.
PageRect boundOf(HWND w, const std::vector<int16_t>& indexes)
{
    PageRect r = {0, 0, 0, 0};
    InputBoxRec* b = ibLockList(w);
    if (!b) return r;
    // The indexes are used unchecked, so they must come from rangeIndexes or from a lookup on the
    // same page. An empty list gives the zero rectangle.
    for (size_t i = 0; i < indexes.size(); ++i) unite(&r, rectOf(b[indexes[i]]), i == 0);
    ibUnlockList(w);
    return r;
}

bool isCell(const InputBoxRec& b)
{
    return b.kind == kObtTable && b.column != kIbTableHead && b.column != kIbNotInTable;
}

// The cell of the same table at (column, row); -1 none.
int16_t cellAt(const InputBoxRec* b, int16_t count, int16_t head, int16_t column, int16_t row)
{
    // Asking for the row above row 0 arrives here as -1 and is answered with no cell.
    if (column < 0 || row < 0) return -1;
    return ibFindCellFrom(b, count, head, column, row);
}

struct Block {
    int16_t head = -1;
    int16_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
};

// The range as a block of cells of one table; false when it is none.
bool blockOf(const InputBoxRec* b, int16_t count, const std::vector<int16_t>& idx, Block* out)
{
    if (idx.empty()) return false;
    // Only the first and last boxes are examined as opposite corners; the cell count below decides
    // whether the range can fill the area between them.
    const InputBoxRec& first = b[idx.front()];
    const InputBoxRec& last = b[idx.back()];
    if (!isCell(first) || !isCell(last) || first.object != last.object) return false;
    const int16_t head = ibTableHeadIndex(b, count, idx.front());
    if (head < 0 || head != ibTableHeadIndex(b, count, idx.back())) return false;
    Block k;
    k.head = head;
    k.firstColumn = first.column < last.column ? first.column : last.column;
    k.lastColumn = first.column < last.column ? last.column : first.column;
    k.firstRow = first.row < last.row ? first.row : last.row;
    k.lastRow = first.row < last.row ? last.row : first.row;
    // Corners at columns 1 and 2, rows 3 and 5 span 3 x 2 = 6 cells; a range of 5 boxes leaves a
    // gap and is no block.
    const int32_t cells = (k.lastRow - k.firstRow + 1) * (k.lastColumn - k.firstColumn + 1);
    if (cells != static_cast<int32_t>(idx.size())) return false;
    *out = k;
    return true;
}

uint16_t movesOf(const InputBoxRec* b, int16_t count, const Block& k)
{
    bool up = true, down = true;
    for (int16_t c = k.firstColumn; c <= k.lastColumn; ++c) {
        const int16_t above = cellAt(b, count, k.head, c, static_cast<int16_t>(k.firstRow - 1));
        if (above < 0) {
            up = false;
        } else {
            // Moving up sends the value above the block down to its last row, passing through each
            // row, so all the data types in the column have to match the cell above.
            for (int16_t r = k.firstRow; r <= k.lastRow && up; ++r) {
                const int16_t n = cellAt(b, count, k.head, c, r);
                if (n < 0 || b[n].dataType != b[above].dataType) up = false;
            }
        }
        const int16_t top = cellAt(b, count, k.head, c, k.firstRow);
        // The loop goes one row past the block: the cell below must exist and share the type, as
        // its value ends up in the block's first row.
        for (int16_t r = k.firstRow; r <= k.lastRow + 1 && down; ++r) {
            const int16_t n = cellAt(b, count, k.head, c, r);
            if (top < 0 || n < 0 || b[n].dataType != b[top].dataType) down = false;
        }
    }
    return static_cast<uint16_t>((up ? kRangeMovesUp : 0) | (down ? kRangeMovesDown : 0));
}

uint16_t rangeMoves(HWND w, const std::vector<int16_t>& idx)
{
    InputBoxRec* b = ibLockList(w);
    if (!b) return 0;
    Block k;
    // A range that is not a block of cells has no moves at all.
    const uint16_t m = blockOf(b, ibCount(w), idx, &k) ? movesOf(b, ibCount(w), k) : 0;
    ibUnlockList(w);
    return m;
}

// Swaps each box's value with the cell one row away (step -1 up, +1 down),
// walking the range so that no value is swapped twice; the range follows.
uint16_t moveRange(HWND w, int step)
{
    std::vector<int16_t> idx = rangeIndexes(w);
    const uint16_t moves = rangeMoves(w, idx);
    // A move that is not open changes nothing and answers 0.
    if (!(moves & (step < 0 ? kRangeMovesUp : kRangeMovesDown))) return 0;
    const int16_t count = ibCount(w);
    InputBoxRec* b = ibLockList(w);
    if (!b) return 0;
    const int16_t head = ibTableHeadIndex(b, count, idx.front());
    // Where each box's value went; -1 means that it stayed.
    std::vector<int16_t> moved(idx.size(), -1);
    for (size_t j = 0; j < idx.size(); ++j) {
        // Upward the walk starts at the front: A, B, C below X become A, B, C, X. Downward it
        // starts at the back: A, B, C above Y become Y, A, B, C. This relies on the range listing
        // a column's cells from top to bottom.
        const size_t i = step < 0 ? j : idx.size() - 1 - j;
        InputBoxRec& from = b[idx[i]];
        const int16_t to = cellAt(b, count, head, from.column, static_cast<int16_t>(from.row + step));
        if (to < 0) continue;
        // The handles change places without a copy, so each value keeps exactly one owner and
        // nothing is freed.
        GmHandle v = from.value;
        from.value = b[to].value;
        b[to].value = v;
        from.changed = b[to].changed = 1;
        moved[i] = to;
    }
    // The list is released here because boundOf below locks it again for itself.
    ibUnlockList(w);
    std::vector<int16_t> next;
    for (size_t i = 0; i < idx.size(); ++i) {
        ibInvalidate(w, idx[i]);
        next.push_back(moved[i] >= 0 ? moved[i] : idx[i]);
        // Both the old and the new place are repainted, since the swap changed the value in each.
        ibInvalidate(w, next.back());
    }
    GmHandle range = newRange(next, boundOf(w, next));
    if (range) fisSetBoxRange(w, range);
    // Worked out again for the new place: a block that has just reached row 0 can no longer move
    // up.
    return rangeMoves(w, next);
}
}  // namespace

bool fisSelectBoxes(HWND w, const PageRect* rect)
{
    if (!rect) return false;
    std::vector<int16_t> idx;
    PageRect bound = {0, 0, 0, 0};
    const int16_t count = ibCount(w);
    if (InputBoxRec* b = ibLockList(w)) {
        for (int16_t i = 0; i < count; ++i) {
            const PageRect r = rectOf(b[i]);
            // A box that lies only partly in the rectangle is left out.
            if (!rectInside(r, *rect)) continue;
            unite(&bound, r, idx.empty());
            idx.push_back(i);
        }
        ibUnlockList(w);
    }
    if (idx.empty()) {
        // Selecting an area without boxes also drops the earlier range.
        fisClearBoxRange(w);
        return false;
    }
    GmHandle range = newRange(idx, bound);
    if (!range) {
        fisClearBoxRange(w);
        return false;
    }
    fisSetBoxRange(w, range);
    return true;
}

bool fisRangeRect(HWND w, PageRect* rect)
{
    GmHandle range = fisGetBoxRange(w);
    if (!range || gmSize(range) < static_cast<int32_t>(sizeof(BoxRangeRec))) return false;
    GmLock<BoxRangeRec> r(range);
    if (!r) return false;
    // Only the header is read, so the rectangle is the stored one even if some indexes are no
    // longer valid.
    if (rect) *rect = PageRect{r->rect[0], r->rect[1], r->rect[2], r->rect[3]};
    return true;
}

bool fisRangeBoxes(HWND w, int16_t* indexes, int16_t room, int16_t* count)
{
    if (!fisGetBoxRange(w)) return false;
    const std::vector<int16_t> idx = rangeIndexes(w);
    // The count below is the full number even when room is smaller, so a caller can pass no array
    // first to learn the size.
    for (size_t i = 0; indexes && i < idx.size() && i < static_cast<size_t>(room); ++i) indexes[i] = idx[i];
    if (count) *count = static_cast<int16_t>(idx.size());
    return true;
}

void fisDrawRangeFrame(HWND w, HDC dc, const PageRect* clip)
{
    PageRect r;
    if (!fisRangeRect(w, &r)) return;
    if (clip && !(r.left <= clip->right && clip->left <= r.right && r.top <= clip->bottom && clip->top <= r.bottom))
        return;
    if (dc) {
        // With this raster operation, drawing the same frame a second time removes it, so calls
        // have to come in pairs.
        drwFrameRop(dc, &r, kRangeColour, R2_NOTXORPEN);
        return;
    }
    // Without a device context from the caller, the page's own is fetched and released again here.
    HDC own = dcGetPage(w);
    if (!own) return;
    drwFrameRop(own, &r, kRangeColour, R2_NOTXORPEN);
    ReleaseDC(w, own);
}

bool fisRangeHasValue(HWND w)
{
    const std::vector<int16_t> idx = rangeIndexes(w);
    InputBoxRec* b = ibLockList(w);
    if (!b) return false;
    bool any = false;
    for (int16_t n : idx) any = any || b[n].value != nullptr;
    ibUnlockList(w);
    return any;
}

bool fisClearRangeValues(HWND w)
{
    for (int16_t n : rangeIndexes(w)) {
        ibInvalidate(w, n);
        if (InputBoxRec* b = ibLockBox(w, n)) {
            // The box owns its value, so it is freed here rather than just dropped.
            ibFreeValue(b);
            b->changed = 1;
        }
        ibUnlockList(w);
    }
    return true;
}

GmHandle fisCopyRangeValues(HWND w)
{
    const std::vector<int16_t> idx = rangeIndexes(w);
    if (idx.empty()) return nullptr;
    // A single box gives a plain copy of its value, not a list, and nothing when it is empty.
    if (idx.size() == 1) {
        GmHandle v = ibGetValue(w, idx[0]);
        return v ? gmDup(v) : nullptr;
    }
    GmHandle list = gmReAlloc(nullptr, sizeof(PackedList));
    if (!list) return nullptr;
    {
        GmLock<PackedList> l(list);
        l->length = sizeof(PackedList);
        l->kind = kRangeValueList;
        l->count = 0;
    }
    for (int16_t n : idx) {
        GmHandle v = ibGetValue(w, n);
        GmHandle grown = nullptr;
        const int32_t size = v ? gmPrefixSize(v) : 0;
        // The value's own length must cover the 6-byte item header and stay within its block;
        // anything else is listed as an empty item.
        if (v && size >= 6 && static_cast<uint32_t>(size) <= gmSize(v)) {
            GmLock<unsigned char> p(v);
            grown = plAppend(list, p.get(), size);
        } else {
            grown = plAppend(list, kEmptyItem, 6);
        }
        if (!grown) {
            // A list that could not take every item is given up, so callers get a complete one or
            // none.
            gmFree(list);
            return nullptr;
        }
        list = grown;
    }
    plSetKind(list, kRangeValueList);
    return list;
}

GmHandle fisSaveRangeValues(HWND w)
{
    const std::vector<int16_t> idx = rangeIndexes(w);
    if (idx.empty()) return nullptr;
    // The layout is a 16-bit count and then one 4-byte handle per box, so 3 boxes take 2 + 12 = 14
    // bytes.
    GmHandle saved = gmReAlloc(nullptr, static_cast<int32_t>(2 + sizeof(GmHandle) * idx.size()));
    if (!saved) return nullptr;
    GmLock<unsigned char> p(saved);
    const int16_t count = static_cast<int16_t>(idx.size());
    memcpy(p.get(), &count, 2);
    for (size_t i = 0; i < idx.size(); ++i) {
        GmHandle v = ibGetValue(w, idx[i]);
        GmHandle copy = v ? gmDup(v) : nullptr;
        // The handles start at offset 2 and are not aligned, hence memcpy. An empty box stores a
        // null handle to keep its position.
        memcpy(p.get() + 2 + sizeof(GmHandle) * i, &copy, sizeof copy);
    }
    return saved;
}

namespace {
std::vector<GmHandle> savedHandles(GmHandle saved)
{
    std::vector<GmHandle> out;
    const int32_t size = gmSize(saved);
    GmLock<unsigned char> p(saved);
    if (!p || size < 2) return out;
    int16_t count = 0;
    memcpy(&count, p.get(), 2);
    // Reading stops at the block's end, even if the count asks for more.
    for (int16_t i = 0; i < count && 2 + sizeof(GmHandle) * (i + 1) <= static_cast<size_t>(size); ++i) {
        GmHandle h = nullptr;
        memcpy(&h, p.get() + 2 + sizeof(GmHandle) * i, sizeof h);
        out.push_back(h);
    }
    return out;
}
}  // namespace

bool fisRestoreRangeValues(HWND w, GmHandle saved)
{
    const std::vector<int16_t> idx = rangeIndexes(w);
    const std::vector<GmHandle> values = savedHandles(saved);
    if (idx.empty() || values.empty()) return false;
    // Values go back by position into the range as it is now, not to remembered boxes; extra boxes
    // or extra values are left alone.
    for (size_t i = 0; i < idx.size() && i < values.size(); ++i) {
        if (InputBoxRec* b = ibLockBox(w, idx[i])) {
            ibFreeValue(b);
            // The box gets its own duplicate, so the saved block can be restored again and still
            // has to be freed with fisFreeSavedValues.
            b->value = values[i] ? gmDup(values[i]) : nullptr;
            b->changed = 1;
        }
        ibUnlockList(w);
        ibInvalidate(w, idx[i]);
    }
    return true;
}

void fisFreeSavedValues(GmHandle saved)
{
    // The handles are read out of the block first, because they can no longer be reached once it
    // is freed.
    for (GmHandle h : savedHandles(saved)) gmFree(h);
    gmFree(saved);
}

uint16_t fisRangeMoves(HWND w) { return rangeMoves(w, rangeIndexes(w)); }

uint16_t fisMoveRangeUp(HWND w) { return moveRange(w, -1); }

uint16_t fisMoveRangeDown(HWND w) { return moveRange(w, 1); }
