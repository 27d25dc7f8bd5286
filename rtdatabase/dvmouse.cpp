// The DataView's mouse: clicks on headers, fixed columns and cells, the
// column-edge drag, double clicks, cursors and the popup menus.
#include <cstring>
#include "formlogic/fldvaluetype.h"
#include "foundation/mnu.h"
#include "foundation/wnd.h"
#include "rtdatabase/dvint.h"
#include "workspace/ovw.h"

namespace {
// A drag target and never a selection: hitTest puts it in dragColumn but not in headerColumn.
enum { kEdgeNumber = -4 };

POINT pointOf(LPARAM lp)
{
    POINT p;
    ptFromLParam(lp, &p);
    return p;
}

// Right and bottom are outside, so a point on the border shared by two touching rectangles belongs
// to just one of them.
bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool nearEdge(int32_t edge, int32_t x) { return x >= edge - kDvEdgeSlop && x <= edge + kDvEdgeSlop; }

// What lies under a point of the header row and the fixed columns.
struct Hit {
    int32_t dragColumn = 0;   // kEdgeNumber, kDvTimeSel, kDvNameSel, a data column; 0 with drag false
    bool drag = false;
    int32_t dragLeft = 0;
    bool corner = false;
    int32_t headerColumn = -1;   // kDvTimeSel, kDvNameSel or a data column under a header
    bool inHeader = false;
    bool inStrip = false;
    int32_t row = -1;
    int32_t cellColumn = -1;
};

// The order of the tests decides who owns a point. Each header's right edge is tried before its
// inside and before the next header, because the slop reaches into both: a press just right of an
// edge still drags the column on its left. The first match returns, leaving the other fields at
// their defaults.
Hit hitTest(const DvInstance* d, const RECT& c, POINT p)
{
    Hit h;
    const RECT corner = dvCornerRect(d, c);
    const bool headerRow = p.y >= c.top && p.y < c.top + d->headerHeight;
    if (headerRow && nearEdge(corner.right, p.x)) {
        h.drag = true;
        h.dragColumn = kEdgeNumber;
        h.dragLeft = corner.left;
        return h;
    }
    if (inside(corner, p)) {
        h.corner = true;
        return h;
    }
    if (d->flags & kDvTimeColumn) {
        const RECT t = dvTimeHeaderRect(d, c);
        if (headerRow && nearEdge(t.right, p.x)) {
            h.drag = true;
            h.dragColumn = kDvTimeSel;
            h.dragLeft = t.left;
            return h;
        }
        if (inside(t, p)) {
            h.inHeader = true;
            h.headerColumn = kDvTimeSel;
            return h;
        }
    }
    if (d->flags & kDvNameColumn) {
        const RECT n = dvNameHeaderRect(d, c);
        if (headerRow && nearEdge(n.right, p.x)) {
            h.drag = true;
            h.dragColumn = kDvNameSel;
            h.dragLeft = n.left;
            return h;
        }
        if (inside(n, p)) {
            h.inHeader = true;
            h.headerColumn = kDvNameSel;
            return h;
        }
    }
    const RECT header = dvDataHeaderRect(d, c);
    if (inside(header, p)) {
        h.inHeader = true;
        // On an edge headerColumn stays -1 while inHeader is already set, so callers that care
        // about dragging must look at drag first.
        const int32_t edge = dvHitColumnEdge(d, c, p.x);
        if (edge >= 0) {
            h.drag = true;
            h.dragColumn = edge;
            h.dragLeft = dvColumnLeft(d, c, edge);
        } else {
            h.headerColumn = dvHitColumn(d, c, p.x);
        }
        return h;
    }
    if (inside(dvFixedStripRect(d, c), p)) {
        h.inStrip = true;
        // The row can be negative here, under the last row; callers check it before using it.
        h.row = dvHitRow(d, c, p.y);
        return h;
    }
    if (inside(dvDataRect(d, c), p)) {
        h.row = dvHitRow(d, c, p.y);
        h.cellColumn = dvHitColumn(d, c, p.x);
    }
    return h;
}

// Sets ok to false when the view has no data or no directory; the Hit is then empty and the mouse
// handlers return at once.
Hit hitAt(HWND view, LPARAM lp, bool* ok)
{
    DvRef d(view);
    *ok = d && d->dir;
    return *ok ? hitTest(d.get(), dvClientRect(view), pointOf(lp)) : Hit();
}

void setWidth(HWND view, int32_t column, int32_t width)
{
    {
        DvRef d(view);
        if (!d) return;
        // The tracking loop has run since the hit test, so the view data is fetched anew and the
        // column index checked again before it is used.
        if (column == kEdgeNumber) d->numberWidth = width;
        else if (column == kDvTimeSel) d->timeWidth = width;
        else if (column == kDvNameSel) d->nameWidth = width;
        else if (column >= 0 && column < d->columnCount) {
            GmLock<DvColumn> c(d->columns);
            if (c) c.get()[column].width = width;
        }
    }
    InvalidateRect(view, nullptr, TRUE);
}

void dragEdge(HWND view, const Hit& h, POINT p)
{
    const int32_t width = dvTrackDrag(view, h.dragColumn, h.dragLeft, p.x);
    // dvTrackDrag gives 0 when the view has no data; such a width is not stored.
    if (width > 0) setWidth(view, h.dragColumn, width);
}

// The viewer window of the object viewer, none when none is open.
HWND findViewer() { return FindWindowA(kOvwClass, "Object Viewer"); }

void showInViewer(HWND view, HWND viewer)
{
    GmHandle value = dvGetCellObject(view);
    GmHandle obj = value ? dvValueToObject(value, dvColumnFormat(view, dvGetSelColumn(view))) : nullptr;
    gmFree(value);
    ovwSetObject(viewer, obj);   // takes it over; none clears the viewer
}

const MenuItemDef kCellMenu[] = {{202, "Copy"}, {3108, "View Object Data..."}};
const MenuItemDef kFixedMenu[] = {{3026, "Sort &Ascend"}, {3027, "Sort &Dscend"}, {3013, "&Find..."}};
const MenuItemDef kCornerMenu[] = {{3111, "All"}, {3112, "Select &Fields..."}, {3113, "Select &Records..."}};
const MenuItemDef kColumnMenu[] = {{3026, "Sort &Ascend"},
                                   {3027, "Sort &Dscend"},
                                   {3106, "Column &Sum..."},
                                   {3013, "&Find..."},
                                   {3123, "&Properties..."}};
}  // namespace

// Runs its own message loop until the left button is released or the capture is lost, moving a
// vertical line with the mouse. The result is the new width, or the old one if the line never
// moved. Nothing is stored here; dragEdge passes the width to setWidth.
int32_t dvTrackDrag(HWND view, int32_t column, int32_t left, int32_t startX)
{
    int32_t minWidth, oldWidth;
    {
        DvRef d(view);
        if (!d) return 0;
        minWidth = d->minWidth;
        oldWidth = column == kEdgeNumber ? d->numberWidth
                   : column == kDvTimeSel ? d->timeWidth
                   : column == kDvNameSel ? d->nameWidth
                                          : dvColumnWidth(d.get(), column);
    }
    const RECT c = dvClientRect(view);
    // Turns a mouse x into a line position by way of the width, so the line stands where the
    // column would end under the limits given to dvDragWidth.
    auto xOf = [&](int32_t x) { return left + dvDragWidth(left, minWidth, c.right, x); };
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    SetCapture(view);
    HDC dc = GetDC(view);
    // In this mode drawing the same line twice restores the pixels. Every drawAt must therefore be
    // matched by a second one at the same x, or a stray line stays on the screen.
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    int32_t x = xOf(startX);
    auto drawAt = [&](int32_t at) {
        MoveToEx(dc, at, c.top, nullptr);
        LineTo(dc, at, c.bottom);
    };
    drawAt(x);
    bool moved = false;
    for (;;) {
        MSG m;
        if (!PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            // Losing the capture ends the loop, since the button release may then never reach this
            // thread.
            if (GetCapture() != view) break;
            WaitMessage();
            continue;
        }
        // Other mouse messages have already been removed from the queue and are dropped, so they
        // cannot start another action during the drag.
        if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) continue;
        const int32_t to = xOf(pointOf(m.lParam).x);
        if (to != x) {
            drawAt(x);
            x = to;
            drawAt(x);
            moved = true;
        }
        if (m.message == WM_LBUTTONUP) break;
    }
    // Erases the last line, so it has to come before the drawing mode and pen are put back.
    drawAt(x);
    SelectObject(dc, oldPen);
    SetROP2(dc, oldRop);
    ReleaseDC(view, dc);
    ReleaseCapture();
    // A press slightly off the edge must not resize by itself. With left 100 and width 80, a press
    // at 182 without movement returns 80, not 82; moving the line to 190 returns 90.
    return moved ? x - left : oldWidth;
}

void dvOnLButtonDown(HWND view, LPARAM lp)
{
    bool ok;
    const Hit h = hitAt(view, lp, &ok);
    if (!ok) return;
    const POINT p = pointOf(lp);
    if (h.drag) {
        // A data column's edge is dragged only when the press is a drag.
        if (h.dragColumn >= 0 && wndTrackLeftClick(view, lp) != 0) return;
        dragEdge(view, h, p);
        return;
    }
    if (h.corner) {
        // Posted, so the command runs after this handler has returned.
        PostMessageA(view, WM_COMMAND, 3130, 0);
        return;
    }
    if (h.inHeader) {
        // Header space that belongs to no column gives -1 and leaves the selection alone.
        if (h.headerColumn != -1) dvSelectColumn(view, h.headerColumn);
        return;
    }
    if (h.inStrip) {
        if (h.row >= 0) dvSelectRow(view, h.row);
        else dvClearSelection(view);
        return;
    }
    if (h.row < 0 || h.cellColumn < 0) {
        dvClearSelection(view);
        return;
    }
    dvSelectCell(view, h.cellColumn, h.row);
    // A single click only refreshes a viewer that is already open; opening one takes a double
    // click.
    if (HWND viewer = findViewer()) showInViewer(view, viewer);
}

void dvOnLButtonDblClk(HWND view, LPARAM lp)
{
    bool ok;
    const Hit h = hitAt(view, lp, &ok);
    if (!ok) return;
    if (h.inStrip) {
        if (h.row >= 0) {
            // Selected before posting, so the row is in place when the command is handled.
            dvSelectRow(view, h.row);
            PostMessageA(view, WM_COMMAND, 3015, 0);
        }
        return;
    }
    if (h.row < 0 || h.cellColumn < 0) return;
    dvSelectCell(view, h.cellColumn, h.row);
    GmHandle value = dvGetCellObject(view);
    GmHandle obj = value ? dvValueToObject(value, dvColumnFormat(view, h.cellColumn)) : nullptr;
    gmFree(value);
    if (!obj) return;
    RECT w;
    GetWindowRect(view, &w);
    POINT cursor;
    GetCursorPos(&cursor);
    // Screen coordinates: a window at left 50 and a cursor at y 400 give a viewer from (50, 400)
    // to (350, 600).
    const RECT r = {w.left, cursor.y, w.left + 300, cursor.y + 200};
    // On failure the object still belongs to this function and is freed here.
    if (!ovwOpen(view, obj, r.left, r.top, r.right - r.left, r.bottom - r.top)) gmFree(obj);
}

void dvOnMouseMove(HWND view, LPARAM lp)
{
    bool ok;
    const Hit h = hitAt(view, lp, &ok);
    if (!ok) return;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HCURSOR cursor;
    // Tested before inHeader because a data column's edge sets both.
    if (h.drag) cursor = LoadCursorA(inst, "guideh");
    else if (h.inHeader || h.inStrip) cursor = LoadCursorA(inst, "block");
    else cursor = LoadCursor(nullptr, IDC_ARROW);
    if (!cursor) cursor = LoadCursor(nullptr, IDC_ARROW);
    // The default WM_SETCURSOR handling puts the class cursor back, so the class is changed too;
    // SetCursor shows the new shape at once.
    SetClassLongPtrA(view, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
    SetCursor(cursor);
}

void dvOnRButtonDown(HWND view, LPARAM lp)
{
    bool ok;
    const Hit h = hitAt(view, lp, &ok);
    if (!ok) return;
    if (h.inHeader && (h.headerColumn == kDvNameSel || h.headerColumn == kDvTimeSel)) {
        dvSelectColumn(view, h.headerColumn);
        return;
    }
    // The press opens the cell menu only over the cell already selected; a right click does not
    // move the cell selection.
    if (h.row >= 0 && h.cellColumn >= 0 && dvGetSelRow(view) == h.row && dvGetSelColumn(view) == h.cellColumn)
        mnuPopupAt(view, lp, kCellMenu, 2);
}

void dvOnRButtonUp(HWND view, LPARAM lp)
{
    bool ok;
    const Hit h = hitAt(view, lp, &ok);
    if (!ok) return;
    const int32_t sel = dvGetSelColumn(view);
    // The press on this header made the selection in dvOnRButtonDown; a release over a different
    // header finds no match and shows no menu.
    if (h.inHeader && (h.headerColumn == kDvNameSel || h.headerColumn == kDvTimeSel) && sel == h.headerColumn &&
        dvGetSelRow(view) < 0) {
        mnuPopupAt(view, lp, kFixedMenu, 3);
        return;
    }
    if (h.corner) {
        mnuPopupAt(view, lp, kCornerMenu, 3);
        return;
    }
    // A selected cell also has a column, so the row test keeps the column menu from following the
    // cell menu on release.
    if (sel < 0 || dvGetSelRow(view) >= 0) return;
    const POINT p = pointOf(lp);
    int32_t left, right;
    {
        DvRef d(view);
        left = dvColumnLeft(d.get(), dvClientRect(view), sel);
        right = left + dvColumnWidth(d.get(), sel);
    }
    // Only x is compared, so the menu also opens over the selected column's cells, not just its
    // header.
    if (p.x < left || p.x >= right) return;
    // Built by hand rather than through mnuPopupAt because 3106 may have to be greyed before the
    // menu is shown.
    HMENU menu = mnuCreatePopup(kColumnMenu, 5);
    if (!menu) return;
    if (!fldIsNumericType(dvColumnType(view, sel))) EnableMenuItem(menu, 3106, MF_BYCOMMAND | MF_GRAYED);
    POINT s = p;
    ClientToScreen(view, &s);
    mnuTrackPopup(menu, view, s, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    DestroyMenu(menu);
}
