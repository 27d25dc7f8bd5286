// Mouse and keys of the object grid: selection, the drag to the page, the
// reorder drag (Shift) and the keyboard.
#include <cstring>
#include "foundation/map.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "shell/ogw.h"
#include "store/olb.h"
#include "workspace/docframe.h"
#include "workspace/wsview.h"

namespace {
// Turns mouse and keyboard input on the grid into selection changes, drags and scrolling. A press
// selects the cell under it and then runs one of two drags, both built on trackUntilRelease, a
// message loop of its own, and on a ScreenOutline that follows the mouse. ogwDragToPage ends by
// posting an unpacked copy of the object to the page view; reorderDrag moves a directory entry and
// writes the directory back. The page view comes from ogwPageView, which g_pageView can redirect.
OgwPageViewFn g_pageView = nullptr;

// An outline drawn on the screen in NOTXOR; drawing it again removes it.
struct ScreenOutline {
    bool shown = false;
    RECT r = {0, 0, 0, 0};
    void draw() const
    {
        HDC dc = GetDC(nullptr);
        if (!dc) return;
        // With the black pen this mode inverts what is under the line, white to black, and back
        // again on the second draw.
        const int rop = SetROP2(dc, R2_NOTXORPEN);
        HGDIOBJ brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        SetROP2(dc, rop);
        ReleaseDC(nullptr, dc);
    }
    void show(const RECT& at)
    {
        // The old outline must be erased at its old place before r changes.
        hide();
        r = at;
        draw();
        shown = true;
    }
    void hide()
    {
        if (shown) draw();
        shown = false;
    }
};

bool isWithin(HWND w, HWND root) { return w && root && (w == root || IsChild(root, w)); }

// Runs the capture loop until the left button is released; false when the
// drag ended without a release inside the loop (capture lost). The callback
// sees every move in screen points.
template <class Move>
bool trackUntilRelease(HWND grid, POINT* last, bool* moved, Move onMove)
{
    SetCapture(grid);
    MSG m;
    bool released = false;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        if (m.message == WM_MOUSEMOVE && m.hwnd == grid) {
            // With the capture held the mouse can be left of or above the window; the signed casts
            // keep such values negative, so 0xFFF6 reads as -10.
            POINT p = {static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
            ClientToScreen(grid, &p);
            // Moved stays true even if the mouse returns to its start; the callers use it to tell
            // a drag from a click.
            if (p.x != last->x || p.y != last->y) *moved = true;
            *last = p;
            onMove(p);
            continue;
        }
        if (m.message == WM_LBUTTONUP && m.hwnd == grid) {
            POINT p = {static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
            ClientToScreen(grid, &p);
            if (p.x != last->x || p.y != last->y) *moved = true;
            *last = p;
            released = true;
            break;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        // A dispatched message may have taken the capture away, and then the button release might
        // not arrive here.
        if (GetCapture() != grid) break;
    }
    if (GetCapture() == grid) ReleaseCapture();
    return released;
}

}  // namespace

void ogwDragToPage(HWND grid, int32_t ordinal, POINT start)
{
    HWND page = ogwPageView();
    // Unpacked before the loop, since the outline over the page needs the object's size; the tree
    // is freed at the end unless it was posted.
    GmHandle tree = ogwReadTree(grid, ordinal);
    if (!tree) return;
    RECT cell;
    ogwCellRect(ogwGetBlock(grid), ordinal, &cell);
    MapWindowPoints(grid, nullptr, reinterpret_cast<POINT*>(&cell), 2);
    const POINT centre = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    SIZE objSize = {cell.right - cell.left, cell.bottom - cell.top};
    if (page) {
        int32_t cx, cy, w, h;
        {
            GmLock<ObjRec> r(tree);
            cx = r->cx; cy = r->cy; w = r->width; h = r->height;
        }
        // The right edge is left + w, not cx + w / 2, so odd sizes keep their length: cx 10 and w
        // 5 give 8 to 13.
        PageRect pr = {cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
        if (w <= 0 || h <= 0) obGetDispRect(tree, &pr);
        HDC dc = wsGetDC(page);
        if (dc) {
            POINT pts[2] = {{pr.left, pr.top}, {pr.right, pr.bottom}};
            // Page units become pixels, so the outline over the page has the object's size there.
            LPtoDP(dc, pts, 2);
            objSize.cx = pts[1].x - pts[0].x;
            objSize.cy = pts[1].y - pts[0].y;
            ReleaseDC(page, dc);
        }
    }
    ClientToScreen(grid, &start);
    HWND view = GetParent(grid);
    ScreenOutline outline;
    POINT last = start;
    bool moved = false;
    POINT outlineCentre = centre;
    auto place = [&](POINT p) {
        // The centre moves by the mouse's travel: a cell centre at 100, grabbed at 90 and dragged
        // to 290, gives 300, so the spot where the cell was grabbed doesn't matter.
        outlineCentre = POINT{centre.x + p.x - start.x, centre.y + p.y - start.y};
        HWND under = WindowFromPoint(p);
        // Over the library view the outline is the cell, over the page it has the object's size,
        // and elsewhere it is hidden and the cursor shows that no drop is possible.
        if (isWithin(under, view)) {
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
            RECT r = cell;
            OffsetRect(&r, p.x - start.x, p.y - start.y);
            outline.show(r);
        } else if (page && isWithin(under, page)) {
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
            RECT r = {outlineCentre.x - objSize.cx / 2, outlineCentre.y - objSize.cy / 2, 0, 0};
            r.right = r.left + objSize.cx;
            r.bottom = r.top + objSize.cy;
            outline.show(r);
        } else {
            outline.hide();
            SetCursor(LoadCursor(nullptr, IDC_NO));
        }
    };
    const bool released = trackUntilRelease(grid, &last, &moved, place);
    outline.hide();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // A click alone, Escape or a lost capture drops nothing.
    if (released && moved && page && isWithin(WindowFromPoint(last), page)) {
        RECT pc;
        GetClientRect(page, &pc);
        POINT c = outlineCentre;
        ScreenToClient(page, &c);
        POINT pl;
        ScreenToClient(page, &(pl = last));
        if (PtInRect(&pc, pl)) {
            HDC dc = wsGetDC(page);
            if (dc) {
                // The outline's centre is converted, not the mouse position, so the object lands
                // where the outline stood.
                DPtoLP(dc, &c, 1);
                ReleaseDC(page, dc);
                int32_t cx, cy;
                {
                    GmLock<ObjRec> r(tree);
                    cx = r->cx; cy = r->cy;
                }
                // An object centred at 10, 20 and dropped at 200, 150 moves by 190, 130.
                obOffset(tree, c.x - cx, c.y - cy);
                // The tree goes with the posted message, hence the return past obFreeTree.
                PostMessageA(page, WM_COMMAND, kOgwCmdDrop, reinterpret_cast<LPARAM>(tree));
                return;
            }
        }
    }
    obFreeTree(tree);
}

namespace {
void reorderDrag(HWND grid, int32_t ordinal, POINT start)
{
    RECT cell;
    if (!ogwCellRect(ogwGetBlock(grid), ordinal, &cell)) return;
    RECT screenCell = cell;
    MapWindowPoints(grid, nullptr, reinterpret_cast<POINT*>(&screenCell), 2);
    POINT s0 = start;
    ClientToScreen(grid, &s0);
    ScreenOutline outline;
    POINT last = s0;
    bool moved = false;
    RECT client;
    GetClientRect(grid, &client);
    int32_t firstAtStart = 0;
    {
        OgwSettings s;
        ogwGetSettings(grid, &s);
        firstAtStart = s.first;
    }
    auto place = [&](POINT p) {
        POINT c = p;
        ScreenToClient(grid, &c);
        if (c.y < 0) ogwScrollBar(grid, SB_LINEUP, 0);
        else if (c.y >= client.bottom) ogwScrollBar(grid, SB_LINEDOWN, 0);
        UpdateWindow(grid);
        SetCursor(LoadCursor(nullptr, c.x < 0 || c.x >= client.right ? IDC_NO : IDC_SIZEALL));
        RECT r = screenCell;
        OffsetRect(&r, p.x - s0.x, p.y - s0.y);
        outline.show(r);
    };
    const bool released = trackUntilRelease(grid, &last, &moved, place);
    outline.hide();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (!released || !moved) return;
    OgwSettings s;
    if (!ogwGetSettings(grid, &s) || !s.hdr || !s.lib) return;
    // The outline's top-left in the grid's client pixels, counted from the
    // rows shown now.
    POINT tl = {cell.left + last.x - s0.x, cell.top + last.y - s0.y};
    tl.y -= (s.first - firstAtStart) / (s.cols > 0 ? s.cols : 1) * s.cellH;
    const int32_t target = ogwDropTarget(&s, tl.x, tl.y);
    if (target < 0 || target == ordinal) return;
    int32_t from = -1, to = -1;
    {
        GmLock<unsigned char> p(s.hdr);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
        // The drag works in ordinals but olbMoveEntry in directory slots, so both ends are
        // converted.
        from = olbNthValid(e, olbHdrSlots(s.hdr), ordinal);
        to = olbNthValid(e, olbHdrSlots(s.hdr), target);
    }
    if (from < 0 || to < 0 || !olbMoveEntry(s.hdr, from, to)) return;
    // When the write fails the move is reversed, so the directory in memory keeps its earlier
    // order.
    if (!olbWriteLibHdr(GetParent(grid), s.lib, s.hdr)) {
        olbMoveEntry(s.hdr, to, from);
        return;
    }
    ogwSetSel(grid, target);
    ogwSetModified(grid, true);
    // Cells from the lower ordinal on may have changed: a drag from 7 to 2 repaints from 2.
    ogwInvalidateFrom(grid, ordinal < target ? ordinal : target);
    ogwShowName(grid, target);
}
}  // namespace

OgwPageViewFn ogwSetPageViewFinder(OgwPageViewFn fn)
{
    OgwPageViewFn old = g_pageView;
    g_pageView = fn;
    return old;
}

HWND ogwPageView() { return g_pageView ? g_pageView() : mwGetActiveWs(); }

void ogwLButtonDown(HWND grid, POINT p, bool shift)
{
    SetFocus(grid);
    const int32_t at = ogwCellAt(grid, p);
    // Cells past the last object are empty and don't change the selection.
    if (at < 0 || at >= ogwGetCount(grid)) return;
    const int32_t old = ogwGetSel(grid);
    if (at != old) {
        ogwSetSel(grid, at);
        ogwInvalidateCell(grid, old);
        ogwInvalidateCell(grid, at);
        // Painted now, because the drag inverts screen pixels and a later repaint under the
        // outline would leave traces.
        UpdateWindow(grid);
    }
    ogwShowName(grid, at);
    if (shift) reorderDrag(grid, at, p);
    else ogwDragToPage(grid, at, p);
}

void ogwKeyDown(HWND grid, int vk)
{
    OgwSettings s;
    if (!ogwGetSettings(grid, &s) || s.sel < 0) return;
    switch (vk) {
    // The page keys scroll and leave the selection where it is, even when it goes out of view.
    case VK_PRIOR: ogwScrollBar(grid, SB_PAGEUP, 0); return;
    case VK_NEXT: ogwScrollBar(grid, SB_PAGEDOWN, 0); return;
    case VK_DELETE: ogwDeleteSelected(grid); return;
    default: break;
    }
    const int32_t t = ogwKeyTarget(&s, vk);
    if (t < 0) return;
    ogwSelect(grid, t, true);
}

void ogwRButtonUp(HWND grid, POINT p)
{
    if (ogwGetSel(grid) < 0) return;
    HMENU m = CreatePopupMenu();
    if (!m) return;
    AppendMenuA(m, MF_STRING, kOgwDblCmd, "Copy To Workspace");
    ClientToScreen(grid, &p);
    // The menu works on the selected object, not the one under the pointer. Its choice comes back
    // to the grid as WM_COMMAND, and ogwCommand passes it to the parent.
    TrackPopupMenu(m, TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, 0, grid, nullptr);
    DestroyMenu(m);
}
