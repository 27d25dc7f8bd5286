// Clicks, drags and the cursor of table edit mode.
#include "tables/tbmouse.h"
#include "foundation/map.h"
#include "foundation/wnd.h"
#include "tables/tbborder.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbhit.h"
#include "tables/tbhooks.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbnav.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"

namespace {
// Turns mouse input in table edit mode into selection changes, opened cells, border drags and
// cursor shapes. The handlers convert packed client points to page units with pageAt, sort a press
// by what the click tracker returns, and then hit-test borders or cells. Selection frames are
// drawn in XOR, so drawing one a second time removes it; that is why a handler takes the old frame
// away before it changes the selection. tbSetPixelSizes runs ahead of the border tests, whose
// tolerance comes from tbPixelY.
PagePoint pageAt(LPARAM lp)
{
    PagePoint p;
    dcDevToPagePt(lp, &p);
    return p;
}

// Copies the record out before the cells are unlocked, then stamps the position on the copy so
// that it can serve as a corner of a range.
TbCell mouseRecAt(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

// While a cell text is open no selection frame is on screen, and drawing one would add it instead
// of erasing it. Call this before the selection changes, so that the same frame is hit again.
void eraseFrame(HWND view)
{
    if (!tbHasCurCell()) tbDrawSelFrame(view, nullptr);
}

// Corner cells of a range, both ends included. A c0 of -1 means no range, and drawRange then draws
// nothing.
struct Range {
    int16_t c0 = -1, r0 = -1, c1 = -1, r1 = -1;
    bool operator!=(const Range& o) const { return c0 != o.c0 || r0 != o.r0 || c1 != o.c1 || r1 != o.r1; }
};

Range rangeOf(const TbCell* a, const TbCell* e)
{
    Range x;
    tbNormRange(a, e, &x.c0, &x.r0, &x.c1, &x.r1);
    return x;
}

void drawRange(HDC dc, const Range& r)
{
    if (r.c0 < 0) return;
    const TbCell a = mouseRecAt(r.c0, r.r0), e = mouseRecAt(r.c1, r.r1);
    tbXorRange(dc, &a, &e);
}

void dragBorder(HWND view, LPARAM lp, WPARAM keys)
{
    PageRect table, line;
    tbEditRect(&table);
    PagePoint at = pageAt(lp);
    // Columns are tried first, so where a column border and a row border cross, the column is
    // dragged.
    const int16_t column = tbHitColBorder(&table, &at, &line);
    if (column >= 0) {
        PageRect cell;
        tbEditCellRect(column, 0, &cell);
        PageRect area = {cell.left, table.top, table.right, table.bottom};
        tbDragBorder(view, lp, keys, kTbDragColumn, column, &line, &area);
        return;
    }
    // The hit test takes the point by address, so the row test starts from a fresh one.
    at = pageAt(lp);
    const int16_t row = tbHitRowBorder(&table, &at, &line);
    if (row < 0) return;
    PageRect cell;
    tbEditCellRect(0, row, &cell);
    PageRect area = {table.left, cell.top, table.right, table.bottom};
    tbDragBorder(view, lp, keys, kTbDragRow, row, &line, &area);
}

// Borders are taken only on the table (grown at its right and bottom by the
// tolerance), so that a press beside the table never drags one.
bool onBorder(LPARAM lp)
{
    PageRect table, line;
    tbEditRect(&table);
    PagePoint at = pageAt(lp);
    // The margin applies at the right and bottom only. With tbPixelY() at 10, a press up to 20
    // units past the right edge still counts, but one unit left of the table does not.
    const int32_t g = 2 * tbPixelY();
    if (at.x < table.left || at.x > table.right + g || at.y < table.top || at.y > table.bottom + g) return false;
    if (tbHitColBorder(&table, &at, &line) >= 0) return true;
    at = pageAt(lp);
    return tbHitRowBorder(&table, &at, &line) >= 0;
}
}  // namespace

void tbOnLButtonDown(HWND view, UINT, WPARAM wp, LPARAM lp)
{
    if (!tbEditHead()) return;
    tbSetPixelSizes();
    // The result 2 is handled as a double click and 0 as a drag; what remains is a plain click.
    const int kind = wndTrackLeftClick(view, lp);
    if (kind == 2) {
        POINT p;
        ptFromLParam(lp, &p);
        tbOnDblClk(view, p);
        return;
    }
    if (kind == 0) {
        // Borders come before cells, so a drag that starts on a border resizes and leaves the
        // selection alone.
        if (onBorder(lp)) {
            dragBorder(view, lp, wp);
            return;
        }
        eraseFrame(view);
        TbCell a, e;
        const int hit = tbHitSelect(pageAt(lp), wp, &a, &e);
        // The selection is set before the drag and again after it, because tbDragSelect moves only
        // the local end corner e.
        tbSelSet(&a, &e);
        if (hit != kTbHitNone) {
            tbDragSelect(view, lp, hit, &a, &e);
            tbSelSet(&a, &e);
        }
        tbDropCurCell(view);
        return;
    }
    TbCell a, e;
    const int hit = tbHitSelect(pageAt(lp), wp, &a, &e);
    if (hit == kTbHitColumn || hit == kTbHitRow) {
        eraseFrame(view);
        tbSelSet(&a, &e);
        tbSelToCurCell(view);
        // The frame was erased above, so it is drawn again unless a cell text has opened in its
        // place.
        if (!tbHasCurCell()) tbDrawSelFrame(view, nullptr);
        return;
    }
    if (hit == kTbHitNone) {
        // A click beside the cells empties the selection and closes the
        // open text.
        eraseFrame(view);
        tbSelReset();
        tbDropCurCell(view);
        return;
    }
    // A click in the cell that is already open returns before the frame or selection is touched,
    // so the open text stays.
    if (tbIsCurCell(a.column, a.row)) return;
    eraseFrame(view);
    // Ctrl selects the cell without opening its text.
    if (wp & MK_CONTROL)
        tbSelectCell(view, a.column, a.row);
    else
        tbGoToCell(view, a.column, a.row);
}

void tbOnDblClk(HWND view, POINT client)
{
    int16_t c, r;
    if (!tbEditHead() || !tbHitCell(pageAt(ptToLParam(client)), &c, &r)) {
        // Posted, not sent, so this handler finishes before the mode is left.
        PostMessageA(view, kTbMsgEndMode, 0, 0);
        return;
    }
    if (tbIsCurCell(c, r)) return;
    eraseFrame(view);
    tbGoToCell(view, c, r);
    // The cell is selected before the command is posted, so the command finds it as the selection.
    if (tbCellIsEntry(c, r)) PostMessageA(view, WM_COMMAND, kTbCmdAllProps, 0);
}

void tbOnRButtonDown(HWND view, UINT, WPARAM, LPARAM lp)
{
    if (!tbEditHead()) return;
    tbSetPixelSizes();
    PageRect table;
    tbEditRect(&table);
    const PagePoint at = pageAt(lp);
    // Unlike the left button there is no margin here, and a press outside returns before any
    // tracking starts.
    if (at.x < table.left || at.x > table.right || at.y < table.top || at.y > table.bottom) return;
    const int kind = wndTrackRightClick(view, lp);
    if (kind == 0) {
        tbUndoClear();
        PageRect line;
        PagePoint p = at;
        int16_t index = tbHitColBorder(&table, &p, &line);
        int kindOf = kTbDragColumn;
        if (index < 0) {
            p = at;
            index = tbHitRowBorder(&table, &p, &line);
            kindOf = kTbDragRow;
        }
        if (index < 0) return;
        PageRect area;
        tbBorderPairArea(kindOf, index, &area);
        tbDragBorderPair(view, lp, kindOf, index, &line, &area);
        return;
    }
    // The popup is offered for a plain click only, and not while a cell text is open.
    if (kind == 1 && !tbHasCurCell()) {
        POINT p;
        ptFromLParam(lp, &p);
        tbCellPopup(view, p);
    }
}

bool tbDragSelect(HWND view, LPARAM lp, int hit, const TbCell* anchor, TbCell* end)
{
    if (!view || !anchor || !end) return false;
    const TbHead* head = tbEditHead();
    if (!head) return false;
    HDC dc = dcBeginXor(view);
    if (!dc) return false;
    RECT client;
    GetClientRect(view, &client);
    SetCapture(view);
    bool changed = false;
    // Remembers the range whose frame is on screen; every change must erase exactly this one
    // before drawing the next.
    Range drawn = rangeOf(anchor, end);
    drawRange(dc, drawn);
    (void)lp;
    const TbViewHooks& hooks = tbGetViewHooks();
    for (bool done = false; !done;) {
        MSG m;
        // Takes only mouse messages from the queue. With none waiting, the loop ends if another
        // window has taken the capture, and otherwise sleeps until input comes.
        if (!PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) {
            if (GetCapture() != view) break;
            WaitMessage();
            continue;
        }
        POINT p;
        ptFromLParam(m.lParam, &p);
        int16_t c, r;
        if (!PtInRect(&client, p)) {
            changed = true;
            // The frame has to go before the view scrolls, since an XOR drawn after the content
            // has moved would not cancel it. The device context then takes the new origin, and the
            // cell under the mouse is looked up in the scrolled view.
            drawRange(dc, drawn);
            if (hooks.autoScroll && hooks.autoScroll(view, &p)) dcApplyScrollOrg(dc);
            if (tbHitCell(pageAt(ptToLParam(p)), &c, &r)) *end = mouseRecAt(c, r);
            drawn = rangeOf(anchor, end);
            drawRange(dc, drawn);
        } else if (tbHitCell(pageAt(m.lParam), &c, &r)) {
            // For whole columns the end row is pinned to the last one, row 4 of 5, so only the
            // column follows the mouse; whole rows work the other way round.
            if (hit == kTbHitColumn) r = static_cast<int16_t>(head->rows - 1);
            if (hit == kTbHitRow) c = static_cast<int16_t>(head->columns - 1);
            if (c != end->column || r != end->row) {
                changed = true;
                *end = mouseRecAt(c, r);
                const Range now = rangeOf(anchor, end);
                // Another end cell can give the same range, and then the frame is left as it is.
                if (now != drawn) {
                    drawRange(dc, drawn);
                    drawRange(dc, now);
                    drawn = now;
                }
            }
        }
        if (hooks.showPos) hooks.showPos(view, ptToLParam(p));
        // The release is tested after its position was handled, so the place where the button
        // comes up still counts.
        if (m.message == WM_LBUTTONUP) done = true;
    }
    ReleaseCapture();
    dcEndXor(view, dc);
    return changed;
}

bool tbScrollToCell(HWND view, int16_t oldColumn, int16_t oldRow, int16_t newColumn, int16_t newRow)
{
    if ((oldColumn == newColumn && oldRow == newRow) || newColumn < 0 || newRow < 0 || !view) return false;
    PageRect cell, client;
    if (!tbEditCellRect(newColumn, newRow, &cell)) return false;
    wndGetClientPage(view, &client);
    if (cell.left >= client.left && cell.right <= client.right && cell.top >= client.top &&
        cell.bottom <= client.bottom)
        return false;
    // Along one axis: the scroll that brings [lo, hi] into [clientLo, clientHi].
    auto along = [](bool changed, bool forward, int32_t lo, int32_t hi, int32_t clientLo, int32_t clientHi) {
        // An axis along which the cell did not change is never scrolled.
        if (!changed) return 0;
        const bool clientWider = clientHi - clientLo > hi - lo;
        if (forward) {
            // Moving forward scrolls just enough to show the far edge: a cell from 900 to 1100 in
            // a client area from 0 to 1000 gives 100. If the cell does not fit, its near edge is
            // brought to the start instead.
            if (clientWider) return hi > clientHi ? hi - clientHi : 0;
            return lo > clientLo ? lo - clientLo : 0;
        }
        if (clientWider) return lo < clientLo ? lo - clientLo : 0;
        return lo > clientLo ? lo - clientLo : 0;
    };
    const int32_t dx = along(newColumn != oldColumn, newColumn > oldColumn, cell.left, cell.right, client.left,
                             client.right);
    const int32_t dy = along(newRow != oldRow, newRow > oldRow, cell.top, cell.bottom, client.top, client.bottom);
    const TbViewHooks& h = tbGetViewHooks();
    if (dx && h.scrollH) h.scrollH(view, dx);
    if (dy && h.scrollV) h.scrollV(view, dy);
    return dx || dy;
}

void tbCellPopup(HWND view, POINT client)
{
    int16_t c, r;
    TbCell a, e;
    const TbViewHooks& h = tbGetViewHooks();
    // The order matters: c and r are filled by the hit test, and a and e by tbSelGet, before the
    // range test uses them.
    if (!tbHitCell(pageAt(ptToLParam(client)), &c, &r) || !tbSelGet(&a, &e) || !tbCellInRange(c, r, &a, &e)) return;
    if (h.cellMenu) h.cellMenu(view, client);
}

HCURSOR tbSetEditCursor(HWND view, LPARAM lp)
{
    tbSetPixelSizes();
    const PagePoint at = pageAt(lp);
    HCURSOR cursor = nullptr;
    PageRect text;
    if (tbHasCurCell() && tbGetEditTextRect(&text) && at.x >= text.left && at.x <= text.right && at.y >= text.top &&
        at.y <= text.bottom) {
        cursor = LoadCursor(nullptr, IDC_IBEAM);
    } else {
        cursor = LoadCursorA(GetModuleHandleA(nullptr), "edit");
        // Falls back to the arrow if the program has no "edit" cursor resource.
        if (!cursor) cursor = LoadCursor(nullptr, IDC_ARROW);
        // Same margin as onBorder, so the sizing arrows appear where a press would drag.
        const int32_t g = 2 * tbPixelY();
        PageRect table;
        tbEditRect(&table);
        if (tbEditHead() && at.x >= table.left && at.x <= table.right + g && at.y >= table.top &&
            at.y <= table.bottom + g) {
            PageRect line;
            PagePoint p = at;
            if (tbHitColBorder(&table, &p, &line) >= 0) {
                cursor = LoadCursor(nullptr, IDC_SIZEWE);
            } else {
                p = at;
                if (tbHitRowBorder(&table, &p, &line) >= 0) cursor = LoadCursor(nullptr, IDC_SIZENS);
            }
        }
    }
    // The class cursor is changed as well, because Windows' default handling puts it back on mouse
    // moves. It applies to every window of that class.
    if (view) SetClassLongPtrA(view, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
    SetCursor(cursor);
    return cursor;
}
