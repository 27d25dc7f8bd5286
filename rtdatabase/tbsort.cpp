// Sorting the entry cells of a table and undoing it.
#include "rtdatabase/tbsort.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibtable.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "foundation/msg.h"

namespace {
// Shared by the checks, the comparison and tbSortColumn. The helpers only set it and leave an
// older code standing on success, so it must be cleared before a new sort.
int g_sortError = 0;

bool isHead(const InputBoxRec& b) { return b.column == 255 && b.row == 255; }

// The value kind of a block; 0 for none or a damaged head.
int16_t valueKindOf(GmHandle v)
{
    // The kind is two bytes at offset 4, so a block needs at least 6 bytes to have one.
    if (!v || gmSize(v) < 6) return 0;
    GmLock<uint8_t> p(v);
    int16_t k;
    memcpy(&k, p.get() + 4, 2);
    return k;
}

// The text starts at offset 6 and gets its own terminator, so a 9-byte block gives three
// characters and a 0. A block of 6 bytes or fewer leaves *out untouched.
bool valueTextOf(GmHandle v, std::vector<char>* out)
{
    const uint32_t n = gmSize(v);
    if (n <= 6) return false;
    GmLock<char> p(v);
    out->assign(p.get() + 6, p.get() + n);
    out->push_back(0);
    return true;
}

// Any position outside the map reads as -1, like a gap. The scans in tbSortFindArea rely on this
// to stop at the table's edges.
int16_t cellAt(const TbSortRec* rec, int32_t column, int32_t row)
{
    if (!rec->cellMap || column < 0 || row < 0 || column >= rec->mapColumns || row >= rec->mapRows) return -1;
    GmLock<int16_t> m(rec->cellMap);
    // The map is stored column by column: with 3 rows, column 2, row 1 is element 2 * 3 + 1 = 7.
    return m.get()[column * rec->mapRows + row];
}

// The boxes of the table that starts after head: its cells while they last.
int16_t cellsEnd(const InputBoxRec* boxes, int16_t count, int16_t head)
{
    int16_t i = head + 1;
    while (i < count && boxes[i].object == boxes[head].object && !isHead(boxes[i]) && boxes[i].column < 254) ++i;
    return i;
}

// Box index of cell (column, row); -1 none.
int16_t boxAt(const TbSortRec* rec, int32_t column, int32_t row)
{
    // Map entries count from firstBox. With the head at box 4, firstBox is 5 and entry 2 means box
    // 7.
    const int16_t c = cellAt(rec, column, row);
    return c < 0 ? -1 : static_cast<int16_t>(rec->firstBox + c);
}

// A null result from ibFitValue keeps the handle already in the box.
GmHandle valueFitted(InputBoxRec* b)
{
    GmHandle fitted = ibFitValue(b);
    if (fitted) b->value = fitted;
    return b->value;
}
}  // namespace

int tbSortError() { return g_sortError; }
void tbSortClearError() { g_sortError = 0; }

const char* tbSortErrorText(int code)
{
    switch (code) {
    case kTbSortNoCells: return "No entry cells to sort";
    case kTbSortNonEntry: return "Non-entry cell in sort area.  Can not sort";
    case kTbSortMixedTypes: return "Different data types in same column. Can not sort";
    case kTbSortRichText: return "Can not sort Quillvane text objects";
    case kTbSortObjects: return "Can not sort Quillvane objects";
    case kTbSortOneRow: return "Only one row.  No need to sort";
    case kTbSortNotUniform: return "To sort, the cells in the rows must be uniform.";
    default: return nullptr;
    }
}

void tbSortErrorBox(HWND page)
{
    if (const char* t = tbSortErrorText(g_sortError)) msgError(page, t);
}

// Also reports why a type is refused through g_sortError; a true result leaves that code as it
// was.
bool tbSortableType(int16_t dataType)
{
    switch (dataType) {
    case 3: case 4: case 5: case 6: case 7: case 31: return true;
    case 14: g_sortError = kTbSortRichText; return false;
    default: g_sortError = kTbSortObjects; return false;
    }
}

int tbSortCompareValues(GmHandle a, GmHandle b, bool ascending)
{
    if (a == b) return 0;
    const int16_t ka = valueKindOf(a), kb = valueKindOf(b);
    // An empty block counts as missing, so that the order is total.
    if (ka == 0 || kb == 0) return ka == kb ? 0 : (ka == 0 ? 1 : -1);
    int c = 0;
    if (ka != kb) {
        // Different kinds are ordered by kind number alone, even among the numeric ones:
        // ascending, a kind 91 value of 500 comes before a kind 94 value of 2.
        c = ka < kb ? -1 : 1;
    } else if (ka == 300) {
        // Both start as empty strings, because valueTextOf writes nothing for a block without
        // text.
        std::vector<char> x(1, 0), y(1, 0);
        valueTextOf(a, &x);
        valueTextOf(b, &y);
        c = lstrcmpiA(x.data(), y.data());
        c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else if (ka >= 91 && ka <= 94) {
        double x = 0, y = 0;
        valGetDouble(a, &x);
        valGetDouble(b, &y);
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        // The pair counts as equal, so the error code is the only sign that the two could not be
        // compared.
        g_sortError = ka == 40 ? kTbSortRichText : kTbSortObjects;
        return 0;
    }
    // Missing values have returned before this point, so reversing the sign does not move them to
    // the front.
    return ascending ? c : -c;
}

bool tbSortCellMap(const InputBoxRec* boxes, int16_t count, int16_t head, TbSortRec* rec)
{
    if (!boxes || !rec || head < 0 || head >= count) return false;
    const int16_t end = cellsEnd(boxes, count, head);
    rec->firstBox = static_cast<int16_t>(head + 1);
    // Neither the head nor the end box is counted: head 4 and end 11 give 6 cells.
    rec->cellCount = static_cast<int16_t>(end - head - 1);
    int16_t columns = 0, rows = 0;
    // The map's size comes from the highest column and row in use, so gaps between cells are
    // allowed for.
    for (int16_t i = head + 1; i < end; ++i) {
        columns = std::max<int16_t>(columns, static_cast<int16_t>(boxes[i].column + 1));
        rows = std::max<int16_t>(rows, static_cast<int16_t>(boxes[i].row + 1));
    }
    if (rec->cellCount <= 0 || columns <= 0 || rows <= 0) {
        g_sortError = kTbSortNoCells;
        return false;
    }
    // An earlier map is released here, so cellMap must be null or a handle the record owns when
    // this is called.
    gmFree(rec->cellMap);
    // Two bytes per entry: 3 columns by 4 rows take 24 bytes. A failed allocation returns false
    // without setting an error code.
    rec->cellMap = gmReAlloc(nullptr, columns * rows * 2);
    if (!rec->cellMap) return false;
    rec->mapColumns = columns;
    rec->mapRows = rows;
    GmLock<int16_t> m(rec->cellMap);
    for (int32_t i = 0; i < columns * rows; ++i) m.get()[i] = -1;
    for (int16_t i = head + 1; i < end; ++i)
        if (boxes[i].column >= 0 && boxes[i].row >= 0)
            m.get()[boxes[i].column * rows + boxes[i].row] = static_cast<int16_t>(i - head - 1);
    return true;
}

bool tbSortFindArea(const InputBoxRec* boxes, int16_t count, int16_t k, TbSortRec* rec)
{
    if (!boxes || !rec || !rec->cellMap) return false;
    int32_t first = -1;
    // The area starts at the topmost cell of the key column, whichever row the current cell is in.
    for (int32_t r = 0; r < rec->mapRows && first < 0; ++r)
        if (cellAt(rec, k, r) >= 0) first = r;
    if (first < 0) {
        g_sortError = kTbSortNoCells;
        return false;
    }
    // Only the unbroken run of cells is taken; cells below a gap stay outside the area.
    int32_t last = first;
    while (cellAt(rec, k, last + 1) >= 0) ++last;
    if (last == first) {
        g_sortError = kTbSortOneRow;
        return false;
    }
    int32_t left = -1, right = -1;
    // Each row is widened left and right from the key column until a gap, and the first row sets
    // the limits. If that row spans columns 0 to 3 and the next one 0 to 2, the area is refused as
    // not uniform.
    for (int32_t r = first; r <= last; ++r) {
        int32_t l = k, rt = k;
        while (cellAt(rec, l - 1, r) >= 0) --l;
        while (cellAt(rec, rt + 1, r) >= 0) ++rt;
        if (r == first) {
            left = l;
            right = rt;
        } else if (l != left || rt != right) {
            g_sortError = kTbSortNotUniform;
            return false;
        }
    }
    // Every column must hold one data type, since values move between its rows. Only the key
    // column must also be sortable, because the others are moved and not compared.
    for (int32_t c = left; c <= right; ++c) {
        int16_t type = 0;
        for (int32_t r = first; r <= last; ++r) {
            const int16_t b = boxAt(rec, c, r);
            if (b < 0 || b >= count) {
                g_sortError = kTbSortNonEntry;
                return false;
            }
            if (r == first) {
                type = boxes[b].dataType;
                if (c == k && !tbSortableType(type)) return false;
            } else if (boxes[b].dataType != type) {
                g_sortError = kTbSortMixedTypes;
                return false;
            }
        }
    }
    // The limits are written only after all checks pass, so a failed search leaves the caller's -1
    // marks in place, which tbSortApply refuses.
    rec->firstColumn = static_cast<int16_t>(left);
    rec->lastColumn = static_cast<int16_t>(right);
    rec->firstRow = static_cast<int16_t>(first);
    rec->lastRow = static_cast<int16_t>(last);
    return true;
}

bool tbSortApply(InputBoxRec* boxes, int16_t count, int16_t k, bool ascending, TbSortRec* rec, GmHandle* out)
{
    if (!boxes || !rec || !out || rec->firstRow < 0) return false;
    const int32_t rows = rec->lastRow - rec->firstRow + 1;
    // Allocated before any box changes, so a failure leaves the table as it was. Five rows need 24
    // + 5 * 8 = 64 bytes.
    GmHandle record = gmReAlloc(nullptr, static_cast<int32_t>(sizeof(TbSortRec) + rows * sizeof(TbSortPair)));
    if (!record) return false;
    std::vector<TbSortPair> pairs;
    std::vector<GmHandle> saved(static_cast<size_t>(count), nullptr);
    // A snapshot of the handles, not of the data. Rows are overwritten while they are still needed
    // as sources, so moving straight from box to box would lose values.
    for (int16_t i = 0; i < count; ++i) saved[i] = boxes[i].value;
    for (int32_t r = rec->firstRow; r <= rec->lastRow; ++r) pairs.push_back({r, boxAt(rec, k, r)});
    // Stable: rows with equal keys keep their order.
    std::stable_sort(pairs.begin(), pairs.end(), [&](const TbSortPair& a, const TbSortPair& b) {
        return tbSortCompareValues(saved[a.keyBox], saved[b.keyBox], ascending) < 0;
    });
    for (int32_t i = 0; i < rows; ++i) {
        // With firstRow 1 and pairs[0].row 3, row 1 receives the values that stood in row 3.
        const int32_t to = rec->firstRow + i, from = pairs[i].row;
        for (int32_t c = rec->firstColumn; c <= rec->lastColumn; ++c) {
            const int16_t dst = boxAt(rec, c, to), src = boxAt(rec, c, from);
            if (dst < 0 || src < 0 || dst >= count || src >= count) continue;
            boxes[dst].value = saved[src];
            valueFitted(&boxes[dst]);
        }
    }
    GmLock<uint8_t> p(record);
    TbSortRec head = *rec;
    // The map belongs to the running sort and is freed by tbSortColumn, so the stored head must
    // not keep its handle.
    head.cellMap = nullptr;
    head.pairCount = rows;
    memcpy(p.get(), &head, sizeof head);
    memcpy(p.get() + sizeof head, pairs.data(), rows * sizeof(TbSortPair));
    *out = record;
    return true;
}

void tbSortUndoBoxes(InputBoxRec* boxes, int16_t count, GmHandle record)
{
    if (!boxes || gmSize(record) < sizeof(TbSortRec)) return;
    TbSortRec rec;
    std::vector<TbSortPair> pairs;
    {
        GmLock<uint8_t> p(record);
        memcpy(&rec, p.get(), sizeof rec);
        // The count must fit the block before it sizes the copy: a 64-byte record has room for at
        // most 5 pairs.
        if (rec.pairCount < 0 || rec.pairCount > (gmSize(record) - sizeof rec) / sizeof(TbSortPair)) return;
        pairs.resize(static_cast<size_t>(rec.pairCount));
        if (rec.pairCount) memcpy(pairs.data(), p.get() + sizeof rec, rec.pairCount * sizeof(TbSortPair));
    }
    // tbSortCellMap frees the map it finds in the record, so a stored handle must not reach it.
    rec.cellMap = nullptr;
    const int16_t head = static_cast<int16_t>(rec.firstBox - 1);
    // The boxes may have changed since the sort; without a head box at the old place the record no
    // longer applies.
    if (head < 0 || head >= count || !isHead(boxes[head])) return;
    // Rebuilding the map overwrites the box and map fields, so it is done on a copy that serves
    // for addressing, while rec supplies the sorted area.
    TbSortRec map = rec;
    if (!tbSortCellMap(boxes, count, head, &map)) return;
    std::vector<GmHandle> saved(static_cast<size_t>(count), nullptr);
    for (int16_t i = 0; i < count; ++i) saved[i] = boxes[i].value;
    for (int32_t i = 0; i < rec.pairCount; ++i) {
        const int32_t now = rec.firstRow + i, from = pairs[i].row;
        for (int32_t c = rec.firstColumn; c <= rec.lastColumn; ++c) {
            // The reverse of tbSortApply: if row 1 was filled from row 3, the value now in row 1
            // goes back to row 3.
            const int16_t dst = boxAt(&map, c, from), src = boxAt(&map, c, now);
            if (dst < 0 || src < 0 || dst >= count || src >= count) continue;
            boxes[dst].value = saved[src];
            valueFitted(&boxes[dst]);
        }
    }
    gmFree(map.cellMap);
}

void tbSortUndo(HWND page, GmHandle record)
{
    if (!page || !record) return;
    // The open edit is ended before any value moves, because it belongs to a cell whose value is
    // about to be replaced.
    ibEndTextEdit(page, 1);
    InputBoxRec* boxes = ibLockList(page);
    if (!boxes) return;
    tbSortUndoBoxes(boxes, ibCount(page), record);
    ibUnlockList(page);
    InvalidateRect(page, nullptr, FALSE);
}

bool tbSortColumn(HWND page, bool ascending)
{
    // Without this, a code left by an earlier sort would be shown again at the end.
    g_sortError = 0;
    const int16_t n = fisCurBox(page);
    const int16_t count = ibCount(page);
    InputBoxRec* boxes = n >= 0 ? ibLockList(page) : nullptr;
    if (!boxes) return false;
    int16_t head = -1, key = -1;
    if (n < count && boxes[n].column < 254) {
        head = ibTableHeadIndex(boxes, count, n);
        key = boxes[n].column;
    }
    if (head < 0) {
        ibUnlockList(page);
        return false;
    }
    TbSortRec rec = {-1, -1, -1, -1, 0, 0, nullptr, 0, 0, 0};
    const bool found = tbSortCellMap(boxes, count, head, &rec) && tbSortFindArea(boxes, count, key, &rec);
    // The lock is released before the question, which runs a message loop.
    ibUnlockList(page);
    bool sorted = false;
    if (found && msgMessage(page, "OK to sort the current column?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        ibEndTextEdit(page, 1);
        fisSetSortDescending(page, ascending ? 1 : 0);
        GmHandle record = nullptr;
        // The edit's end may have rebuilt nothing but the values; the
        // array is looked up again after the message box all the same.
        boxes = ibLockList(page);
        // The area and map hold box indexes, so they are used only if the page still has the same
        // number of boxes.
        if (boxes && ibCount(page) == count) sorted = tbSortApply(boxes, count, key, ascending, &rec, &record);
        if (boxes) ibUnlockList(page);
        if (sorted) {
            // The record is handed to the page's undo slot and so is not freed here.
            fisSetUndo(page, record, 3);
            ibActivateEx(page, n, PagePoint{0, 0}, false);
            InvalidateRect(page, nullptr, FALSE);
        }
    }
    // Reached on success, refusal and cancel alike; the earlier returns happen before a map
    // exists.
    gmFree(rec.cellMap);
    if (g_sortError) tbSortErrorBox(page);
    return sorted;
}
