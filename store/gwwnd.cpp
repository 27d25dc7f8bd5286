// The grid window: classes, creation, painting, selection, the drag, keys,
// commands and closing.
#include <algorithm>
#include <cstring>
#include "foundation/msg.h"
#include "foundation/valdlg.h"
#include "store/gw.h"

// Runs a window over the data block whose handle sits in the window's extra bytes. Input changes
// the block, mostly through the gwd functions, and the window then scrolls or repaints what is
// affected. Creation passes the block through globals that WM_CREATE picks up, and WM_NCDESTROY
// frees it. A press on a cell selects it and, unless the grid is read-only, runs a drag loop that
// ends in a reorder or a copy into another grid. Double-click and apply post a command with a
// result block; closing posts a bare command.
const char kGwClass[] = "qzgridwin";
const char kGwClassSimple[] = "qzgridwinsimp";
const char kGwClassCtrl[] = "qzgwctrl";
const char kGwLastText[] = "You can not delete the last object.";
const char kGwApplyText[] = "Apply the changes?";

namespace {
// Also tells who owns the block during creation: WM_CREATE clears it on taking the block, so a
// value left after a failure means gwCreate must still free it.
GmHandle g_createData = nullptr;
LONG_PTR g_createValue = 0;
// Set by WM_ACTIVATE when a click activated the window, and used up by the next press on a cell.
bool g_activatingClick = false;

// Each slot is 4 bytes wide, so handles must be 32-bit, as the size checks of the block also
// demand.
GmHandle dataOf(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, kGwLongData)); }

// Runs f on the locked block and answers none for a window without one. The lock ends on return,
// so f should hand back a value and not a pointer into the block.
template <class T, class F>
T read(HWND w, T none, F f)
{
    GmLock<GwData> d(dataOf(w));
    return d ? f(d.get()) : none;
}

int32_t divRoundUp(int32_t a, int32_t b) { return b > 0 ? (a + b - 1) / b : 0; }

// The bar counts rows, not pixels: 50 elements in 4 columns make 13 rows, and with 3 of them fully
// visible the range is 0 to 10.
void updateScroll(HWND w)
{
    RECT c;
    GetClientRect(w, &c);
    GmLock<GwData> d(dataOf(w));
    if (!d) return;
    const int32_t total = divRoundUp(d->count, std::max(d->columns, 1));
    // Rounds down, so a row that is cut off at the bottom can still be scrolled fully into view.
    const int32_t visible = d->cellH > 0 ? c.bottom / d->cellH : 0;
    if (visible < total) {
        SetScrollRange(w, SB_VERT, 0, std::max(1, total - visible), FALSE);
        SetScrollPos(w, SB_VERT, d->first / std::max(d->columns, 1), TRUE);
    } else {
        // All rows fit, so the view returns to the top; the empty range also hides the bar.
        d->first = 0;
        SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    }
}

// Fits columns and rows to the client area and repaints only when one of them changed.
void relayout(HWND w)
{
    RECT c;
    GetClientRect(w, &c);
    GmHandle h = dataOf(w);
    int32_t oldC = 0, oldR = 0;
    {
        GmLock<GwData> d(h);
        if (!d) return;
        oldC = d->columns;
        oldR = d->rows;
    }
    gwdLayout(h, c.right, c.bottom);
    {
        GmLock<GwData> d(h);
        // The first visible element must start a row: with 5 columns, 12 becomes 10.
        if (d->columns > 0) d->first -= d->first % d->columns;
        if (d->columns == oldC && d->rows == oldR) return;
    }
    updateScroll(w);
    InvalidateRect(w, nullptr, TRUE);
}

// Draws by inverting, so a second call at the same place removes the frame. Callers must pair
// their calls.
void selectionFrame(HWND w, HDC dc)
{
    RECT r;
    const int32_t sel = gwGetSelected(w);
    if (sel < 0 || !gwdCellRect(dataOf(w), sel, &r)) return;
    const bool thin = std::min(r.right - r.left, r.bottom - r.top) < 18;
    // The pen is 3 wide and centred on the edge; moving the edge in by one keeps it inside the
    // cell.
    if (!thin) InflateRect(&r, -1, -1);
    HPEN pen = CreatePen(PS_SOLID, thin ? 1 : 3, 0xff0000);
    const int rop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ op = SelectObject(dc, pen);
    HGDIOBJ ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    // The old objects go back first, because a pen still selected into a device context must not
    // be deleted.
    SelectObject(dc, ob);
    SelectObject(dc, op);
    SetROP2(dc, rop);
    DeleteObject(pen);
}

void drawSelection(HWND w)
{
    HDC dc = GetDC(w);
    selectionFrame(w, dc);
    ReleaseDC(w, dc);
}

void onPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    GmHandle h = dataOf(w);
    RECT c;
    GetClientRect(w, &c);
    // Works on a copy, so the block is not locked while the owner's callbacks run.
    GwData d = {};
    {
        GmLock<GwData> p(h);
        if (p) d = *p.get();
    }
    if (h && !IsRectEmpty(&ps.rcPaint)) {
        if (d.gridLines) {
            for (int32_t k = 0; k <= d.columns; ++k) {
                MoveToEx(dc, k * d.cellW, 0, nullptr);
                LineTo(dc, k * d.cellW, c.bottom);
            }
            for (int32_t k = 0; k <= d.rows; ++k) {
                MoveToEx(dc, 0, k * d.cellH, nullptr);
                LineTo(dc, d.columns * d.cellW, k * d.cellH);
            }
        }
        // With first 4, 4 columns, cells of 120 and a client 300 high, this is 4 + 3 * 4 - 1 = 15,
        // or the last element if that comes sooner.
        const int32_t last = std::min(d.first + divRoundUp(c.bottom, d.cellH) * d.columns - 1, d.count - 1);
        // Undoes whatever the callbacks select or set in the device context before the frame is
        // drawn.
        const int saved = SaveDC(dc);
        if (d.beginPaint) d.beginPaint(w, dc, d.elements);
        for (int32_t i = d.first; i <= last; ++i) {
            RECT r, x;
            if (d.drawCell && gwdCellRect(h, i, &r) && IntersectRect(&x, &r, &ps.rcPaint))
                d.drawCell(w, dc, &r, d.elements, i);
        }
        if (d.endPaint) d.endPaint(w, dc, d.elements);
        RestoreDC(dc, saved);
        // Painting is clipped to the update region, so the inverting frame does not wipe out its
        // parts that are still on screen elsewhere.
        selectionFrame(w, dc);
    }
    EndPaint(w, &ps);
}

void scrollTo(HWND w, int32_t row)
{
    RECT c;
    GetClientRect(w, &c);
    int32_t dy = 0;
    {
        GmLock<GwData> d(dataOf(w));
        if (!d) return;
        const int32_t total = divRoundUp(d->count, std::max(d->columns, 1));
        const int32_t visible = d->cellH > 0 ? c.bottom / d->cellH : 0;
        // Callers may pass rows out of range, such as -1. When all rows fit, total - visible is
        // not positive and the outer max gives 0.
        row = std::max(0, std::min(row, total - visible));
        const int32_t old = d->first / std::max(d->columns, 1);
        if (row == old) return;
        d->first = row * d->columns;
        // Going down moves the picture up: row 2 to row 5 with cells of 120 gives -360.
        dy = (old - row) * d->cellH;
    }
    // Shifts the pixels already drawn and invalidates just the uncovered strip, which UpdateWindow
    // then paints at once.
    ScrollWindow(w, 0, dy, nullptr, nullptr);
    SetScrollPos(w, SB_VERT, row, TRUE);
    UpdateWindow(w);
}

void onVScroll(HWND w, int code, int pos)
{
    RECT c;
    GetClientRect(w, &c);
    const int32_t columns = read<int32_t>(w, 1, [](GwData* d) { return std::max(d->columns, 1); });
    const int32_t cellH = read<int32_t>(w, 120, [](GwData* d) { return d->cellH; });
    const int32_t count = gwGetCount(w);
    const int32_t row = read<int32_t>(w, 0, [](GwData* d) { return d->first / std::max(d->columns, 1); });
    // At least 1, so paging still moves in a window lower than one cell.
    const int32_t visible = std::max<int32_t>(1, c.bottom / std::max(cellH, 1));
    switch (code) {
    case SB_LINEUP: scrollTo(w, row - 1); break;
    case SB_LINEDOWN: scrollTo(w, row + 1); break;
    case SB_PAGEUP: scrollTo(w, row - visible); break;
    case SB_PAGEDOWN: scrollTo(w, row + visible); break;
    // The view follows when the thumb is released; tracking messages fall to the default case.
    case SB_THUMBPOSITION: scrollTo(w, pos); break;
    case SB_TOP: scrollTo(w, 0); break;
    case SB_BOTTOM: scrollTo(w, divRoundUp(count, columns) - visible); break;
    default: break;
    }
}

void keepVisible(HWND w, int32_t i)
{
    GwData d = {};
    {
        GmLock<GwData> p(dataOf(w));
        if (!p) return;
        d = *p.get();
    }
    // With 4 columns, 3 rows and first 0, element 13 lies past 11, so the top row becomes (13 - 8)
    // / 4 = 1 and the element's row 3 is the lowest shown.
    const int32_t cols = std::max(d.columns, 1);
    if (i < d.first) scrollTo(w, i / cols);
    else if (i > d.first + cols * d.rows - 1) scrollTo(w, (i - (d.rows - 1) * cols) / cols);
}

void select(HWND w, int32_t i)
{
    // Ignoring indexes out of range lets onKey pass its sums unchecked.
    if (i < 0 || i >= gwGetCount(w) || i == gwGetSelected(w)) return;
    // Removes the old frame. It must run before selected changes, since the frame is drawn at the
    // current selection.
    drawSelection(w);
    {
        GmLock<GwData> d(dataOf(w));
        if (d) d->selected = i;
    }
    keepVisible(w, i);
    drawSelection(w);
}

void post(HWND w, HWND to, int32_t cmd)
{
    // Checked before the result is made, so no block is created without a receiver. The receiver
    // frees the posted block with gwFreeResult.
    if (!to || !cmd) return;
    PostMessageA(to, WM_COMMAND, static_cast<WPARAM>(cmd), reinterpret_cast<LPARAM>(gwMakeResult(w)));
}

void apply(HWND w)
{
    const int32_t cmd = gwGetApplyCmd(w);
    // Without an apply command nothing is posted and modified stays set.
    if (!cmd) return;
    post(w, gwGetOwner(w), cmd);
    gwClearModified(w);
}

// Invalidates from the element's row to the bottom at full width, since a shift of elements runs
// across row ends. If the cell is not visible, the whole client area is repainted.
void repaintFrom(HWND w, int32_t i)
{
    RECT r, c;
    GetClientRect(w, &c);
    if (gwdCellRect(dataOf(w), i, &r)) c.top = r.top;
    InvalidateRect(w, &c, TRUE);
}

// Inverts like the selection frame: drawing the same rectangle again erases it, and drag relies on
// that.
void outline(HWND w, const RECT& r)
{
    HDC dc = GetDC(w);
    const int rop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, ob);
    SetROP2(dc, rop);
    ReleaseDC(w, dc);
}

HCURSOR cursor(const char* name)
{
    HCURSOR c = LoadCursorA(GetModuleHandleA(nullptr), name);
    return c ? c : LoadCursor(nullptr, IDC_ARROW);
}

// The grid under a screen point that takes a drop from w.
HWND dropTarget(HWND w, POINT screen)
{
    HWND t = WindowFromPoint(screen);
    if (!t || t == w) return nullptr;
    char name[32] = "";
    GetClassNameA(t, name, sizeof name);
    // The class is checked before the extra bytes are read, because only in a grid window do they
    // hold a data block.
    if (strcmp(name, kGwClass) != 0 && strcmp(name, kGwClassSimple) != 0) return nullptr;
    // The two fallbacks differ, so windows without data never count as the same kind.
    const int16_t kind = read<int16_t>(w, -1, [](GwData* d) { return d->kind; });
    const int16_t other = read<int16_t>(t, -2, [](GwData* d) { return d->kind; });
    if (gwIsReadOnly(t) || kind != other) return nullptr;
    return t;
}

// Runs its own message loop until the button is released, moving an outline of the cell along,
// then copies the element to another grid, reorders it here, or does nothing for a plain click.
void drag(HWND w, int32_t index, POINT start)
{
    RECT cell;
    if (!gwdCellRect(dataOf(w), index, &cell)) return;
    // With the capture, mouse messages keep coming while the pointer is outside the window.
    SetCapture(w);
    HCURSOR old = SetCursor(cursor("move"));
    RECT box = cell;
    outline(w, box);
    bool moved = false;
    HWND target = nullptr;
    POINT at = start;
    MSG m;
    for (;;) {
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // The quit message has been taken from the queue here, so it is posted again for the
            // program's main loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // Other messages are dispatched as usual, so painting goes on during the drag; mouse
        // messages are used up here.
        if (m.message < WM_MOUSEFIRST || m.message > WM_MOUSELAST) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            continue;
        }
        // The signed casts matter to the left of and above the window: 65531 must read as -5.
        at = {static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
        if (m.hwnd != w) MapWindowPoints(m.hwnd, w, &at, 1);
        if (m.message == WM_LBUTTONUP) break;
        if (m.message != WM_MOUSEMOVE) continue;
        // Erases the outline before the view can scroll or the box move; the call at the end of
        // the loop draws it again.
        outline(w, box);
        moved = moved || at.x != start.x || at.y != start.y;
        RECT c;
        GetClientRect(w, &c);
        target = nullptr;
        if (!PtInRect(&c, at) && !gwIsReadOnly(w)) {
            POINT s = at;
            ClientToScreen(w, &s);
            target = dropTarget(w, s);
        }
        if (target) {
            SetCursor(cursor("paste"));
        } else {
            if (at.x < 0 || at.x >= c.right) SetCursor(cursor("stop"));
            else {
                // Above or below the window, each mouse move scrolls by one row.
                if (at.y < 0) onVScroll(w, SB_LINEUP, 0);
                else if (at.y >= c.bottom) onVScroll(w, SB_LINEDOWN, 0);
                SetCursor(cursor("move"));
            }
            // Shifts by the difference between the wanted and the present offset: with the pointer
            // 20 from its start and the box already moved by 15, it moves 5.
            OffsetRect(&box, at.x - start.x - (box.left - cell.left), at.y - start.y - (box.top - cell.top));
        }
        outline(w, box);
    }
    // Pairs with the last drawing, so no outline stays behind.
    outline(w, box);
    SetCursor(old);
    ReleaseCapture();
    // A drop on another grid copies the element; the order here does not change.
    if (target) {
        gwDropOnto(w, target, index);
        return;
    }
    if (!moved) return;
    const int32_t to = gwdHit(dataOf(w), at);
    if (to < 0 || to == index) return;
    if (!gwdMove(dataOf(w), index, to)) return;
    // Cells before the lower index keep their content: moving 7 to 2 repaints from the row of cell
    // 2.
    repaintFrom(w, std::min(index, to));
    if (read<int32_t>(w, 0, [](GwData* d) { return d->flags; }) & kGwApplyAfterMove)
        PostMessageA(w, WM_COMMAND, kGwCmdApply, 0);
}

void onLButtonDown(HWND w, LPARAM lp)
{
    POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    const int32_t i = gwdHit(dataOf(w), p);
    if (i < 0) return;
    // After an activating click both cells are repainted instead of toggling the frame, so the
    // outcome does not depend on what is already on screen.
    if (g_activatingClick) {
        RECT r;
        // The old cell must be invalidated while it is still the selected one.
        if (gwdCellRect(dataOf(w), gwGetSelected(w), &r)) InvalidateRect(w, &r, TRUE);
        gwSetSelected(w, i);
        if (gwdCellRect(dataOf(w), i, &r)) InvalidateRect(w, &r, TRUE);
        UpdateWindow(w);
        g_activatingClick = false;
    } else {
        select(w, i);
    }
    SetFocus(w);
    if (!gwIsReadOnly(w)) drag(w, i, p);
}

void onDblClk(HWND w)
{
    const HWND owner = gwGetOwner(w);
    const int32_t cmd = gwGetDblCmd(w);
    const int32_t flags = read<int32_t>(w, 0, [](GwData* d) { return d->flags; });
    if (!owner || gwGetSelected(w) < 0) return;
    // The result holds its own copy of the elements, so it stays valid when the grid closes right
    // after.
    if (cmd) post(w, (flags & kGwDblToParent) ? GetParent(w) : owner, cmd);
    if (flags & kGwCloseOnDbl) PostMessageA(w, WM_CLOSE, 0, 0);
}

// Arrows step by one element or one row. A target outside the elements leaves the selection alone:
// with 5 elements in 4 columns, Down from 2 asks for 6 and is ignored.
void onKey(HWND w, int key)
{
    const int32_t sel = gwGetSelected(w), count = gwGetCount(w);
    const int32_t cols = read<int32_t>(w, 1, [](GwData* d) { return std::max(d->columns, 1); });
    switch (key) {
    case VK_PRIOR: onVScroll(w, SB_PAGEUP, 0); break;
    case VK_NEXT: onVScroll(w, SB_PAGEDOWN, 0); break;
    case VK_HOME: select(w, 0); break;
    case VK_END: select(w, count - 1); break;
    case VK_LEFT: select(w, sel - 1); break;
    case VK_RIGHT: select(w, sel + 1); break;
    case VK_UP: select(w, sel - cols); break;
    case VK_DOWN: select(w, sel + cols); break;
    case VK_DELETE: gwDeleteSelected(w); break;
    default: break;
    }
}

void gridSize(HWND w)
{
    GwData d = {};
    {
        GmLock<GwData> p(dataOf(w));
        if (!p) return;
        d = *p.get();
    }
    int32_t size = d.cellW;
    // The dialog gets the full number range; the block's own bounds are checked below, and the
    // question repeats until the size fits or the user cancels.
    const int32_t step = 8, lo = INT32_MIN, hi = INT32_MAX;
    for (;;) {
        if (!dlgValue(w, "Grid Size", "In pixels", kValLong, &step, &lo, &hi, &size, 6, 0)) return;
        if (size >= d.minCell && size <= d.maxCell) break;
        char text[96];
        wsprintfA(text, "Grid size must be within %d and %d", d.minCell, d.maxCell);
        msgError(w, text);
    }
    {
        GmLock<GwData> p(dataOf(w));
        p->cellW = p->cellH = size;
        // Size 120 gives -12, while size 20 gives 2, which is below 3, so -2 is used.
        p->margin = size / 10 >= 3 ? -(size / 10) : -2;
        // The layout yields at least 1 of each, so zeros make relayout see a change and update the
        // scroll bar.
        p->columns = p->rows = 0;
    }
    gwSetCellSize(size, size);
    relayout(w);
    InvalidateRect(w, nullptr, TRUE);
}

void onCommand(HWND w, int id, LPARAM lp)
{
    switch (id) {
    case kGwCmdExit: PostMessageA(w, WM_CLOSE, 0, 0); break;
    case kGwCmdDelete: gwDeleteSelected(w); break;
    case kGwCmdRepaint: InvalidateRect(w, nullptr, TRUE); break;
    case kGwCmdGridSize: gridSize(w); break;
    case kGwCmdUndo:
        if (gwdUndo(dataOf(w))) {
            // Undoing a deletion changes the count and with it the number of rows.
            updateScroll(w);
            InvalidateRect(w, nullptr, TRUE);
        }
        break;
    case kGwCmdHelp: hlpShowKeyword(w, "Panoramic View"); break;
    case kGwCmdApply: apply(w); break;
    case kGwCmdMoveTo:
        if (const RECT* r = reinterpret_cast<const RECT*>(lp))
            MoveWindow(w, r->left, r->top, r->right - r->left, r->bottom - r->top, TRUE);
        break;
    default: break;
    }
}

void onInitMenu(HWND w, HMENU popup)
{
    GmLock<GwData> d(dataOf(w));
    if (!d) return;
    const UINT on = MF_BYCOMMAND | MF_ENABLED, off = MF_BYCOMMAND | MF_GRAYED;
    // Set each time a menu opens, so the items match the block at that moment.
    EnableMenuItem(popup, kGwCmdUndo, d->undo ? on : off);
    EnableMenuItem(popup, kGwCmdApply, d->modified ? on : off);
}

void onClose(HWND w)
{
    if (gwIsModified(w)) {
        const int16_t a = msgMessage(w, kGwApplyText, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (a == IDCANCEL) return;
        // Sent, not posted, so the result is made before the window and its block are destroyed.
        // Answering No closes without applying.
        if (a == IDYES) SendMessageA(w, WM_COMMAND, kGwCmdApply, 0);
    }
    const int32_t cmd = gwGetCloseCmd(w);
    if (cmd && gwGetOwner(w)) PostMessageA(gwGetOwner(w), WM_COMMAND, static_cast<WPARAM>(cmd), 0);
    DestroyWindow(w);
}

LRESULT CALLBACK gwProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        // Must precede relayout, which finds the block through this slot. For earlier messages the
        // slot is 0.
        SetWindowLongPtrA(w, kGwLongData, reinterpret_cast<LONG_PTR>(g_createData));
        SetWindowLongPtrA(w, kGwLongValue, g_createValue);
        g_createData = nullptr;
        relayout(w);
        updateScroll(w);
        return 0;
    case WM_SIZE: relayout(w); updateScroll(w); return 0;
    case WM_PAINT: onPaint(w); return 0;
    case WM_ACTIVATE: g_activatingClick = LOWORD(wp) == WA_CLICKACTIVE; return 0;
    case WM_LBUTTONDOWN: onLButtonDown(w, lp); return 0;
    case WM_LBUTTONDBLCLK: onDblClk(w); return 0;
    case WM_VSCROLL: onVScroll(w, LOWORD(wp), static_cast<int16_t>(HIWORD(wp))); return 0;
    case WM_KEYDOWN: onKey(w, static_cast<int>(wp)); return 0;
    case WM_COMMAND: onCommand(w, LOWORD(wp), lp); return 0;
    case WM_INITMENUPOPUP: onInitMenu(w, reinterpret_cast<HMENU>(wp)); return 0;
    case WM_CLOSE: onClose(w); return 0;
    // The last message a window gets, so nothing needs the block after it.
    case WM_NCDESTROY:
        gwFreeData(dataOf(w));
        SetWindowLongPtrA(w, kGwLongData, 0);
        break;
    default: break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}
}  // namespace

bool gwRegister(HINSTANCE inst)
{
    const char* names[] = {kGwClass, kGwClassSimple, kGwClassCtrl};
    for (int i = 0; i < 3; ++i) {
        WNDCLASSA wc = {};
        // An existing class is skipped, which lets gwCreate call this every time.
        if (GetClassInfoA(inst, names[i], &wc)) continue;
        wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = gwProc;
        // Two slots of 4 bytes: the caller's value at 0 and the data block at 4.
        wc.cbWndExtra = 8;
        wc.hInstance = inst;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        // Only the popup class has the menu; a child window cannot carry one.
        wc.lpszMenuName = i == 0 ? "gwmenu" : nullptr;
        wc.lpszClassName = names[i];
        if (!RegisterClassA(&wc)) return false;
    }
    return true;
}

void gwUnregister(HINSTANCE inst)
{
    UnregisterClassA(kGwClass, inst);
    UnregisterClassA(kGwClassSimple, inst);
    UnregisterClassA(kGwClassCtrl, inst);
}

// Answers true for the popup class alone, not for the child grids.
bool gwIsGridWin(HWND w)
{
    char name[32] = "";
    return w && GetClassNameA(w, name, sizeof name) && strcmp(name, kGwClass) == 0;
}

HWND gwCreate(HWND owner, const RECT* rect, const char* title, bool popup, LONG_PTR value, GmHandle data)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    if (!data || !rect || !gwRegister(inst)) {
        gwFreeData(data);
        return nullptr;
    }
    g_createData = data;
    g_createValue = value;
    const RECT& r = *rect;
    HWND w = popup ? CreateWindowExA(WS_EX_TOOLWINDOW, kGwClass, title ? title : "",
                                     WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, owner, nullptr, inst, nullptr)
                   : CreateWindowExA(0, kGwClassSimple, title ? title : "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, r.left,
                                     r.top, r.right - r.left, r.bottom - r.top, owner, nullptr, inst, nullptr);
    if (!w) {
        // If WM_CREATE had taken the block, the window's destruction has freed it already.
        if (g_createData) gwFreeData(g_createData);
        g_createData = nullptr;
        return nullptr;
    }
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}

GmHandle gwGetData(HWND grid) { return dataOf(grid); }

void gwReplaceElements(HWND grid, GmHandle elements, int32_t count)
{
    GmLock<GwData> d(dataOf(grid));
    if (!d) {
        gmFree(elements);
        return;
    }
    if (d->elements != elements) gmFree(d->elements);
    // The undo copy belongs to the array being replaced, so it goes too.
    gmFree(d->undo);
    d->undo = nullptr;
    d->undoCount = 0;
    d->elements = elements;
    d->count = std::max(count, 0);
    // An empty array leads to -1, no selection.
    if (d->selected >= d->count) d->selected = d->count - 1;
}

int32_t gwGetSelected(HWND grid) { return read<int32_t>(grid, -1, [](GwData* d) { return d->selected; }); }

// Changes the number alone; unlike select, it neither draws nor scrolls.
void gwSetSelected(HWND grid, int32_t index)
{
    GmLock<GwData> d(dataOf(grid));
    if (d) d->selected = index < 0 ? -1 : index;
}

int32_t gwGetCount(HWND grid) { return read<int32_t>(grid, 0, [](GwData* d) { return d->count; }); }
HWND gwGetOwner(HWND grid) { return read<HWND>(grid, nullptr, [](GwData* d) { return d->owner; }); }
bool gwIsModified(HWND grid) { return read<bool>(grid, false, [](GwData* d) { return d->modified != 0; }); }
void gwSetModified(HWND grid)
{
    if (GmLock<GwData> d{dataOf(grid)}) d->modified = 1;
}
void gwClearModified(HWND grid)
{
    if (GmLock<GwData> d{dataOf(grid)}) d->modified = 0;
}
// A window without a block counts as read-only, so it is refused as a drop target.
bool gwIsReadOnly(HWND grid) { return read<bool>(grid, true, [](GwData* d) { return (d->flags & kGwReadOnly) != 0; }); }
int32_t gwGetDblCmd(HWND grid) { return read<int32_t>(grid, 0, [](GwData* d) { return d->dblCmd; }); }
int32_t gwGetCloseCmd(HWND grid) { return read<int32_t>(grid, 0, [](GwData* d) { return d->closeCmd; }); }
int32_t gwGetApplyCmd(HWND grid) { return read<int32_t>(grid, 0, [](GwData* d) { return d->applyCmd; }); }
GmHandle gwMakeResult(HWND grid) { return gwdMakeResult(dataOf(grid), grid); }

bool gwDropOnto(HWND source, HWND target, int32_t index)
{
    if (!target || target == source) return false;
    const int16_t kind = read<int16_t>(source, -1, [](GwData* d) { return d->kind; });
    const int16_t other = read<int16_t>(target, -2, [](GwData* d) { return d->kind; });
    if (kind != other || gwIsReadOnly(target)) return false;
    GwData s = {};
    {
        GmLock<GwData> p(dataOf(source));
        if (!p) return false;
        s = *p.get();
    }
    // Element 2 of 8 bytes needs (2 + 1) * 8 = 24 bytes in the source array.
    if (index < 0 || index >= s.count || s.elemSize <= 0 ||
        gmSize(s.elements) < static_cast<uint32_t>((index + 1) * s.elemSize))
        return false;
    // The element travels in a small block of its own, so the source array is unlocked before the
    // target's array grows.
    GmHandle copy = nullptr;
    {
        GmLock<unsigned char> e(s.elements);
        if (e) copy = gmFromBytes(e.get() + index * s.elemSize, s.elemSize);
    }
    if (!copy) return false;
    bool ok = false;
    {
        GmLock<unsigned char> c(copy);
        ok = gwdAppend(dataOf(target), c.get());
    }
    gmFree(copy);
    if (!ok) return false;
    // The added element may start a new row.
    updateScroll(target);
    RECT r;
    if (gwdCellRect(dataOf(target), gwGetCount(target) - 1, &r)) InvalidateRect(target, &r, TRUE);
    PostMessageA(target, WM_COMMAND, kGwCmdApply, 0);
    return true;
}

int gwDeleteSelected(HWND grid)
{
    if (gwGetCount(grid) < 2) {
        msgMessage(grid, kGwLastText, MB_OK);
        return 0;
    }
    // Read before the deletion, which may move the selection back.
    const int32_t sel = gwGetSelected(grid);
    if (!gwdDelete(dataOf(grid))) return 0;
    updateScroll(grid);
    // Deleting 4 of 5 leaves 4 elements, so repainting starts at the row of cell 3 and clears the
    // freed place behind it.
    repaintFrom(grid, std::min(sel, gwGetCount(grid) - 1));
    return 1;
}
