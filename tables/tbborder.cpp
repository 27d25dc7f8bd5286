// Border drags of the edit table.
#include "tables/tbborder.h"
#include "foundation/map.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbhooks.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsize.h"
#include "tables/tbundo.h"

namespace {
// Turns a mouse press on a column or row border into new sizes in the edit table. Both drag
// entries fill a Drag, and track runs the loop with one of two feedback painters. The painters and
// the final result go through borderFor, so preview and stored size obey the same limits. The
// table is touched only after track succeeds: invalidate, record undo, write sizes, refresh
// handles and extent, reflow columns, invalidate again, mark modified. The column flag picks the
// axis throughout, so one code path serves columns and rows.
struct Drag {
    bool column;
    bool pair;
    bool last;
    int32_t first, second;   // least sizes
    PageRect line, area;
    int32_t start;           // the border where the drag began
};

int32_t along(const Drag& d, const PagePoint& p) { return d.column ? p.x : p.y; }
int32_t nearOf(const Drag& d) { return d.column ? d.area.left : d.area.top; }
int32_t farOf(const Drag& d) { return d.column ? d.area.right : d.area.bottom; }

// Only a pair drag is also held back from the far edge; a single border may move outward without
// limit, since the table grows with it.
int32_t borderFor(const Drag& d, const PagePoint& p)
{
    if (d.pair) return tbPairLimit(along(d, p), nearOf(d), farOf(d), d.first, d.second, d.last);
    return tbBorderLimit(along(d, p), nearOf(d), d.first);
}

void outline(HDC dc, const PageRect& r)
{
    // The stock null brush keeps Rectangle from filling the table's inside. The old brush goes
    // back so that the DC leaves as it came; a stock object needs no deletion.
    HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, old);
}

void line(HDC dc, const Drag& d, int32_t at)
{
    if (d.column) {
        MoveToEx(dc, at, d.area.top, nullptr);
        LineTo(dc, at, d.area.bottom);
    } else {
        MoveToEx(dc, d.area.left, at, nullptr);
        LineTo(dc, d.area.right, at);
    }
}

// The area with its far edge moved by the border's travel.
PageRect movedArea(const Drag& d, int32_t at)
{
    PageRect r = d.area;
    // With a start of 2000, a border at 2300 and a far edge of 5000, the far edge moves to 5300:
    // everything behind the border shifts by the same 300.
    const int32_t delta = at - d.start;
    if (d.column)
        r.right += delta;
    else
        r.bottom += delta;
    return r;
}

void borderFeedback(HDC dc, PagePoint* pts, void* data)
{
    const Drag& d = *static_cast<Drag*>(data);
    const int32_t at = borderFor(d, pts[1]);
    const PageRect moved = movedArea(d, at);
    outline(dc, moved);
    // When the last column or row is dragged, its border is the far edge itself, which the outline
    // has already drawn; a second line is needed only for an inner border.
    if (d.start != farOf(d)) line(dc, d, at);
}

void pairFeedback(HDC dc, PagePoint* pts, void* data)
{
    const Drag& d = *static_cast<Drag*>(data);
    const int32_t at = borderFor(d, pts[1]);
    // The last column or row has no neighbour to give or take space, so its far edge follows the
    // border and is shown as an outline. Otherwise the pair's outer edges stay put and only the
    // dividing line moves.
    if (d.last) {
        PageRect r = d.area;
        if (d.column)
            r.right = at;
        else
            r.bottom = at;
        outline(dc, r);
        return;
    }
    line(dc, d, at);
}

// Runs the drag loop; the border's end position, or false when cancelled.
bool track(HWND view, UINT msg, LPARAM lp, Drag* d, TbFeedbackFn feedback, int32_t* at)
{
    const TbViewHooks& h = tbGetViewHooks();
    if (!h.trackDrag) return false;
    PagePoint pts[2];
    dcDevToPagePt(lp, &pts[0]);
    // The press may fall slightly beside the border. Starting from the border's exact position
    // keeps that offset out of the resulting size; the other axis keeps the pressed position.
    if (d->column)
        pts[0].x = d->start;
    else
        pts[0].y = d->start;
    pts[1] = pts[0];
    // On false, *at stays unset, so callers must return before they use it.
    if (!h.trackDrag(view, msg, lp, pts, feedback, d, kTbBorderBand)) return false;
    *at = borderFor(*d, pts[1]);
    return true;
}

void setSize(bool column, int16_t index, int32_t size)
{
    // Writes straight into the live size array, so the undo record must be taken before this call.
    int32_t* sizes = column ? tbEditWidths() : tbEditHeights();
    if (sizes) sizes[index] = size;
}

void reflowColumn(HWND view, int16_t column)
{
    const TbHead* h = tbEditHead();
    TbCell a, e;
    tbGetCellRec(&a, column, 0);
    tbGetCellRec(&e, column, static_cast<int16_t>(h->rows - 1));
    tbUnlockCells();
    // The corners are set from the arguments after the records are read, so the reflow spans row 0
    // to the last row of this column whatever position the records held.
    a.column = e.column = static_cast<uint8_t>(column);
    a.row = 0;
    e.row = static_cast<uint8_t>(h->rows - 1);
    tbReflow(view, &a, &e);
}

// Expects the new sizes to be in place already. The handles flag is true when the table's outer
// edge moved; an inner pair drag leaves that edge where it was and passes false.
void afterResize(HWND view, bool column, bool handles)
{
    const TbViewHooks& h = tbGetViewHooks();
    if (handles) {
        if (column)
            tbInvalidateWidthHandles(view);
        else
            tbInvalidateHeightHandles(view);
    }
    if (h.recalcHandles) h.recalcHandles(view);
    tbCalcExtent();
    tbMoveCellEdit(view);
}

void markModified(HWND view)
{
    const TbViewHooks& h = tbGetViewHooks();
    if (h.setModified) h.setModified(view);
}

bool validIndex(int kind, int16_t index)
{
    const TbHead* h = tbEditHead();
    // A true answer also proves that there is a table head, which the callers rely on. Any kind
    // other than kTbDragColumn is checked against the row count.
    return h && index >= 0 && index < (kind == kTbDragColumn ? h->columns : h->rows);
}
}  // namespace

int32_t tbBorderLimit(int32_t to, int32_t nearEdge, int32_t minimum)
{
    // With a near edge of 1000 and a minimum of 160, a drag to 1100 ends at 1160, while one to
    // 1500 stays there.
    return to < nearEdge + minimum ? nearEdge + minimum : to;
}

int32_t tbPairLimit(int32_t to, int32_t nearEdge, int32_t farEdge, int32_t first, int32_t second, bool last)
{
    if (last) return tbBorderLimit(to, nearEdge, first);
    int32_t lo = nearEdge + first, hi = farEdge - second;
    // For edges 1000 and 2000 and least sizes of 160, the border stays within 1160 to 1840. With a
    // far edge of 1300 the limits would cross (1160 over 1140), so the least sizes give way and
    // the whole area is allowed.
    if (lo > hi) {
        lo = nearEdge;
        hi = farEdge;
    }
    return to < lo ? lo : (to > hi ? hi : to);
}

int32_t tbBorderMinSize(HWND view, int kind, int16_t index)
{
    const TbHead* h = tbEditHead();
    if (!h) return kTbMinCellSize;
    // Text height limits the row in a horizontal table and the column in a vertical one; the other
    // direction has just the fixed minimum.
    const bool vertical = tbIsVerticalLocked(h);
    if (kind == kTbDragRow && !vertical) return tbRowTextHeight(view, index, true);
    if (kind == kTbDragColumn && vertical) return tbColTextHeight(view, index, true);
    return kTbMinCellSize;
}

bool tbDragBorder(HWND view, LPARAM lp, WPARAM, int kind, int16_t index, PageRect* lineRect, PageRect* area)
{
    if (!validIndex(kind, index) || !area) return false;
    Drag d = {};
    d.column = kind == kTbDragColumn;
    d.first = tbBorderMinSize(view, kind, index);
    d.area = *area;
    if (lineRect) d.line = *lineRect;
    PageRect cell;
    tbEditCellRect(d.column ? index : 0, d.column ? 0 : index, &cell);
    const int32_t nearEdge = d.column ? cell.left : cell.top;
    // The start comes from the size array, not from the cell rectangle's far side, because a
    // joined cell's rectangle may reach over several columns or rows.
    d.start = nearEdge + (d.column ? tbEditWidths()[index] : tbEditHeights()[index]);
    d.area = *area;
    if (d.column)
        d.area.left = nearEdge;
    else
        d.area.top = nearEdge;
    int32_t at;
    if (!track(view, WM_LBUTTONDOWN, lp, &d, borderFeedback, &at)) return false;
    // Invalidated once with the old sizes and again after the change, so that both the old and the
    // new position of everything behind the border are repainted.
    if (d.column)
        tbInvalidateFromCol(view, index, true);
    else
        tbInvalidateFromRow(view, index, true);
    // Must come before setSize, while the arrays still hold the old sizes.
    tbUndoRecord(view, d.column ? 6 : 7);
    setSize(d.column, index, at - nearEdge);
    afterResize(view, d.column, true);
    if (d.column) reflowColumn(view, index);
    if (d.column)
        tbInvalidateFromCol(view, index, true);
    else
        tbInvalidateFromRow(view, index, true);
    markModified(view);
    return true;
}

// Leaves *area untouched for an invalid index, so the caller must not count on it being filled.
void tbBorderPairArea(int kind, int16_t index, PageRect* area)
{
    const TbHead* h = tbEditHead();
    if (!area || !validIndex(kind, index)) return;
    const bool column = kind == kTbDragColumn;
    const int16_t count = column ? h->columns : h->rows;
    const int16_t second = index + 1 < count ? static_cast<int16_t>(index + 1) : index;
    PageRect table, a, b;
    tbEditRect(&table);
    tbEditCellRect(column ? index : 0, column ? 0 : index, &a);
    tbEditCellRect(column ? second : 0, column ? 0 : second, &b);
    // Cell rectangles of joined cells reach further; the sizes decide.
    const int32_t* sizes = column ? tbEditWidths() : tbEditHeights();
    const int32_t nearEdge = column ? a.left : a.top;
    // Sizes of 300 and 400 from a near edge of 1000 give a far edge of 1700. At the last index
    // second equals index, and its size must not be added twice.
    const int32_t farEdge = nearEdge + sizes[index] + (second != index ? sizes[second] : 0);
    if (column)
        *area = PageRect{nearEdge, table.top, farEdge, table.bottom};
    else
        *area = PageRect{table.left, nearEdge, table.right, farEdge};
    (void)b;
}

bool tbDragBorderPair(HWND view, LPARAM lp, int kind, int16_t index, PageRect* lineRect, PageRect* area)
{
    if (!validIndex(kind, index) || !area) return false;
    const TbHead* h = tbEditHead();
    Drag d = {};
    d.pair = true;
    d.column = kind == kTbDragColumn;
    const int16_t count = d.column ? h->columns : h->rows;
    d.last = index == count - 1;
    d.first = tbBorderMinSize(view, kind, index);
    d.second = d.last ? kTbMinCellSize : tbBorderMinSize(view, kind, static_cast<int16_t>(index + 1));
    d.area = *area;
    if (lineRect) d.line = *lineRect;
    // Both edges are taken from the caller's area, which therefore has to span exactly the pair,
    // as tbBorderPairArea computes it.
    const int32_t nearEdge = nearOf(d), farEdge = farOf(d);
    d.start = nearEdge + (d.column ? tbEditWidths()[index] : tbEditHeights()[index]);
    int32_t at;
    if (!track(view, WM_RBUTTONDOWN, lp, &d, pairFeedback, &at)) return false;
    const int16_t lastIndex = d.last ? index : static_cast<int16_t>(index + 1);
    TbCell a, e;
    tbDefaultCell(&a);
    tbDefaultCell(&e);
    a.column = static_cast<uint8_t>(d.column ? index : 0);
    a.row = static_cast<uint8_t>(d.column ? 0 : index);
    e.column = static_cast<uint8_t>(d.column ? lastIndex : h->columns - 1);
    e.row = static_cast<uint8_t>(d.column ? h->rows - 1 : lastIndex);
    tbInvalidateRange(view, &a, &e, true);
    tbUndoRecord(view, d.column ? 6 : 7);
    setSize(d.column, index, at - nearEdge);
    // The neighbour gets what remains, so the sum is kept: edges 1000 and 1700 with the border at
    // 1400 give 400 and 300.
    if (!d.last) setSize(d.column, lastIndex, farEdge - at);
    afterResize(view, d.column, d.last);
    if (d.column) {
        reflowColumn(view, index);
        // Both widths changed, so the text of both columns has to be laid out again.
        if (!d.last) reflowColumn(view, lastIndex);
    }
    tbInvalidateRange(view, &a, &e, true);
    markModified(view);
    return true;
}
