// The colour bar window (class "qz_clrmenu"): swatches, cells, arrows,
// clicks, double-clicks and its context menus.
#include "workspace/clrwnd.h"
#include "workspace/sbtn.h"
#include "workspace/wsshared.h"
#include "foundation/msg.h"
#include <cstdio>
#include <vector>

// Shows a palette as a strip of cells, two to a column, beside three colour swatches, and turns
// mouse input into changes of a state block kept per window. Messages enter through clrBarWndProc;
// a mouse handler works out the layout from the client rectangle, hit-tests the point against it,
// changes the state under a ClrLock and then repaints. Chosen colours and most menu commands are
// posted to the parent window. The state handle lives in the window's extra bytes from WM_CREATE
// to WM_DESTROY. The window class must be registered with clrRegisterClasses before
// clrCreateBarWnd is called.
const char kClrBarClass[] = "qz_clrmenu";

namespace {
ClrMenuRunFn g_menuRunner = nullptr;

// A copy of the state taken under one lock, so that the painting code can draw without holding
// that lock.
struct Snapshot {
    std::vector<COLORREF> colours;
    int current = -1, first = 0;
    COLORREF fg = 0, bg = 0, frame = 0;
    int16_t swatch = kClrSwatchFore;
    bool shown = true;
};

bool snapshot(HWND w, Snapshot* out)
{
    ClrLock s(w);
    if (!s) return false;
    // The block must really hold count entries of 4 bytes, so 10 colours need at least 40 bytes.
    // Otherwise the list stays empty and no cell is filled, while the rest of the state is still
    // copied.
    if (s->colours && s->count > 0 && gmSize(s->colours) >= 4u * static_cast<uint32_t>(s->count)) {
        GmLock<COLORREF> c(s->colours);
        out->colours.assign(c.get(), c.get() + s->count);
    }
    out->current = s->current;
    out->first = s->first;
    out->fg = static_cast<COLORREF>(s->foreground);
    out->bg = static_cast<COLORREF>(s->background);
    out->frame = static_cast<COLORREF>(s->frame);
    out->swatch = s->swatch;
    out->shown = s->swatchesShown != 0;
    return true;
}

void barLayoutOf(HWND w, ClrLayout* l)
{
    RECT c;
    GetClientRect(w, &c);
    clrLayoutOf(c, clrWndSwatchesShown(w), l);
}

// The arrows follow the layout; the right one only on a bar wider than 64.
void placeArrows(HWND w)
{
    ClrLayout l;
    barLayoutOf(w, &l);
    HWND left = nullptr, right = nullptr;
    {
        // The handles are copied out and the lock is dropped before MoveWindow, which sends
        // messages to the arrow windows before it returns.
        ClrLock s(w);
        if (!s) return;
        left = s->leftArrow;
        right = s->rightArrow;
    }
    RECT c;
    GetClientRect(w, &c);
    if (left) MoveWindow(left, l.left.left, l.left.top, kClrArrowWidth, l.left.bottom - l.left.top, TRUE);
    if (right) {
        MoveWindow(right, l.right.left, l.right.top, kClrArrowWidth, l.right.bottom - l.right.top, TRUE);
        ShowWindow(right, c.right - c.left > 64 ? SW_SHOWNA : SW_HIDE);
    }
}

const char* swatchWord(int16_t kind)
{
    return kind == kClrSwatchBack ? "Background" : kind == kClrSwatchFrame ? "Frame" : "Foreground";
}

// A click on a swatch only chooses which of the three colours later cell clicks will set, and
// returns before the post at the end. A click on a cell makes it current, stores its colour in the
// chosen swatch and reports the colour to the parent.
void clrOnLButtonDown(HWND w, POINT p)
{
    ClrLayout l;
    barLayoutOf(w, &l);
    int16_t kind = clrSwatchHit(l, p);
    if (kind) {
        {
            ClrLock s(w);
            if (!s) return;
            s->swatch = kind;
        }
        clrSyncCurrentCell();
        clrPaintSwatches(w, nullptr);
        return;
    }
    int hit, old;
    COLORREF colour = 0;
    bool shown;
    {
        ClrLock s(w);
        if (!s) return;
        hit = clrCellHit(l.cells, s->count, s->first, p);
        old = s->current;
        // A miss is stored as well: its negative index means that no cell is current, and the old
        // cell is still invalidated below so that its marker goes away.
        s->current = static_cast<int16_t>(hit);
        shown = s->swatchesShown != 0;
        if (hit >= 0) {
            colour = clrListGet(s->colours, s->count, hit);
            // While the swatches are hidden the three stored colours stay untouched. The clicked
            // colour is still posted, which is how colorDlgProc learns of it when the bar is lent
            // to a dialog.
            if (shown) {
                if (s->swatch == kClrSwatchBack) s->background = static_cast<int32_t>(colour);
                else if (s->swatch == kClrSwatchFrame) s->frame = static_cast<int32_t>(colour);
                else s->foreground = static_cast<int32_t>(colour);
            }
        }
    }
    clrInvalidateCell(w, old);
    if (hit < 0) return;
    if (shown) clrPaintSwatches(w, nullptr);
    clrInvalidateCell(w, hit);
    postToParent(w, clrIdColour(w), static_cast<LPARAM>(colour));
}

// Opens the colour chooser for a swatch or for a palette entry. Windows delivers the first click
// of the pair as WM_LBUTTONDOWN, so clrOnLButtonDown has already run for this spot.
void clrOnDoubleClick(HWND w, POINT p)
{
    if (!clrWndSwatchesShown(w)) return;   // lent to a colour dialog
    ClrLayout l;
    barLayoutOf(w, &l);
    int16_t kind = clrSwatchHit(l, p);
    if (kind) {
        COLORREF c = kind == kClrSwatchBack ? clrGetBkColor() : kind == kClrSwatchFrame ? clrGetFrameColor() : clrGetFgColor();
        char title[40];
        snprintf(title, sizeof title, "%s Color", swatchWord(kind));
        // The chooser runs its own message loop, in which this window can be destroyed, so the
        // handle is tested again before the state is touched. Cancelling leaves colours and
        // selection alone.
        if (!clrChooseColor(w, title, &c) || !IsWindow(w)) return;
        {
            ClrLock s(w);
            if (!s) return;
            s->swatch = kind;
            if (kind == kClrSwatchBack) s->background = static_cast<int32_t>(c);
            else if (kind == kClrSwatchFrame) s->frame = static_cast<int32_t>(c);
            else s->foreground = static_cast<int32_t>(c);
        }
        clrSyncCurrentCell();
        clrPaintSwatches(w, nullptr);
        postToParent(w, clrIdColour(w), static_cast<LPARAM>(c));
        return;
    }
    int hit;
    {
        ClrLock s(w);
        if (!s) return;
        hit = clrCellHit(l.cells, s->count, s->first, p);
    }
    if (hit < 0) return;
    clrSetCurrent(static_cast<int16_t>(hit));
    COLORREF c = clrGetColor(hit);
    if (!clrChooseColor(w, "Change Palette Color", &c) || !IsWindow(w)) return;
    clrReplaceColor(hit, c);
    // A palette change is posted with the palette id and no colour, whereas a swatch change
    // carries its colour in lParam.
    postToParent(w, clrIdPalette(w), 0);
}

void clrOnRButtonDown(HWND w, POINT p)
{
    ClrLayout l;
    barLayoutOf(w, &l);
    POINT screen = p;
    ClientToScreen(w, &screen);
    if (clrSwatchHit(l, p)) {
        HMENU menu = CreatePopupMenu();
        if (!menu) return;
        int16_t kind = clrGetSwatchKind();
        AppendMenuA(menu, MF_STRING | (kind == kClrSwatchFore ? MF_CHECKED : 0), 400, "Foreground");
        AppendMenuA(menu, MF_STRING | (kind == kClrSwatchFrame ? MF_CHECKED : 0), 401, "Frame/Line");
        AppendMenuA(menu, MF_STRING | (kind == kClrSwatchBack ? MF_CHECKED : 0), 402, "Background");
        AppendMenuA(menu, MF_STRING, 403, "Help...");
        // The ids 400 to 403 are handled right here and are not passed to the parent, unlike the
        // commands of the cell menu below.
        int cmd = clrRunMenu(menu, w, screen);
        DestroyMenu(menu);
        if (!IsWindow(w)) return;
        if (cmd == 400) clrSelectSwatch(kClrSwatchFore);
        else if (cmd == 401) clrSelectSwatch(kClrSwatchFrame);
        else if (cmd == 402) clrSelectSwatch(kClrSwatchBack);
        else if (cmd == 403) hlpShowKeyword(w, "Color");
        return;
    }
    int hit;
    {
        ClrLock s(w);
        if (!s) return;
        hit = clrCellHit(l.cells, s->count, s->first, p);
    }
    // The cell under the pointer becomes current before the menu opens, so a command such as Edit
    // or Pick applies to it. A click beside the cells passes on a negative index.
    clrSetCurrent(static_cast<int16_t>(hit));
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING, kClrCmdSwitch, "&Switch Style");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, kClrCmdEdit, "&Edit...");
    AppendMenuA(menu, MF_STRING, kClrCmdOpen, "&Open...");
    AppendMenuA(menu, MF_STRING, kClrCmdSave, "&Save...");
    AppendMenuA(menu, MF_STRING, kClrCmdReset, "&Reset");
    AppendMenuA(menu, MF_STRING, kClrCmdPick, "&Pick Color");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, kClrCmdHelp, "&Help...");
    int cmd = clrRunMenu(menu, w, screen);
    DestroyMenu(menu);
    if (!IsWindow(w) || cmd <= 0) return;
    if (cmd == kClrCmdHelp) hlpShowKeyword(w, "Color Palette");
    else postToParent(w, cmd, 0);
}

// The field first counts columns, not cells. When it changes, the pixels already on screen are
// shifted by one cell width and only the uncovered strip is invalidated: going from 3 to 4 moves
// the picture left and brings a new column in on the right.
void clrOnArrow(HWND w, int arrow)
{
    ClrLayout l;
    barLayoutOf(w, &l);
    int before, after;
    {
        ClrLock s(w);
        if (!s) return;
        before = s->first;
        after = clrArrowStep(s->count, s->first, l.cells, arrow);
        s->first = static_cast<int16_t>(after);
    }
    if (after == before) return;
    RECT area = l.cells;
    area.right -= 1;
    ScrollWindowEx(w, after < before ? kClrCell : -kClrCell, 0, &area, &area, nullptr, nullptr, SW_INVALIDATE);
    UpdateWindow(w);
}

void clrOnPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc) return;
    HPALETTE pal = nullptr;
    {
        ClrLock s(w);
        if (s) pal = s->gdiPalette;
    }
    // The palette has to be selected and realized before anything is drawn, or a palette display
    // would map the colours through the wrong entries. The old one is put back before EndPaint.
    HPALETTE oldPal = pal ? SelectPalette(dc, pal, FALSE) : nullptr;
    if (pal) RealizePalette(dc);
    RECT c;
    GetClientRect(w, &c);
    clrPaintCells(w, dc, c);
    ClrLayout l;
    clrLayoutOf(c, clrWndSwatchesShown(w), &l);
    RECT both;
    RECT sw = l.swatches;
    // clrPaintSwatches draws its dividing line at x = swatches.right, one pixel outside the
    // rectangle. Without the extra column, an update that covers only that line would leave it
    // unpainted.
    sw.right += 1;
    if (!IsRectEmpty(&l.swatches) && IntersectRect(&both, &ps.rcPaint, &sw)) clrPaintSwatches(w, dc);
    if (pal) SelectPalette(dc, oldPal, FALSE);
    EndPaint(w, &ps);
}

// Allocates the state block and keeps its handle at offset 0 of the extra bytes; clrCreateBarWnd
// fills in the contents later through clrWndInitState.
void clrOnCreate(HWND w)
{
    GmHandle h = gmReAlloc(nullptr, sizeof(ClrBarState));
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(h));
}

// The casts to int16_t keep the sign: a low word of 0xFFFB becomes -5 rather than 65531.
POINT pointOf(LPARAM lp) { return POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))}; }

LRESULT CALLBACK clrBarWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: clrOnCreate(w); return 0;
    case WM_DESTROY: clrWndFreeState(w); return 0;
    default: break;
    }
    // Messages also arrive before WM_CREATE and after WM_DESTROY, when there is no state block.
    // They go to the default handling, so the handlers below can expect one.
    if (!clrStateOf(w)) return DefWindowProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_PAINT: clrOnPaint(w); return 0;
    case WM_SIZE: placeArrows(w); InvalidateRect(w, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN: clrOnLButtonDown(w, pointOf(lp)); return 0;
    case WM_LBUTTONDBLCLK: clrOnDoubleClick(w, pointOf(lp)); return 0;
    case WM_RBUTTONDOWN: clrOnRButtonDown(w, pointOf(lp)); return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kClrArrowLeft || LOWORD(wp) == kClrArrowRight) clrOnArrow(w, LOWORD(wp));
        return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}
}  // namespace

// Gives false both for hidden swatches and for a window without state.
bool clrWndSwatchesShown(HWND w)
{
    ClrLock s(w);
    return s && s->swatchesShown != 0;
}

void clrWndShowSwatches(HWND w, bool shown)
{
    {
        // The lock ends with this block because placeArrows takes its own.
        ClrLock s(w);
        if (!s) return;
        s->swatchesShown = shown ? 1 : 0;
    }
    if (!clrIsClassicWnd(w)) placeArrows(w);
    InvalidateRect(w, nullptr, TRUE);
}

// An id of 0 in the state means that the creator gave none, and the standard command is used
// instead.
int16_t clrIdColour(HWND w)
{
    ClrLock s(w);
    return s && s->idColour ? s->idColour : static_cast<int16_t>(kClrCmdColour);
}

int16_t clrIdPalette(HWND w)
{
    ClrLock s(w);
    return s && s->idPalette ? s->idPalette : static_cast<int16_t>(kClrCmdPalette);
}

void clrInvalidateCell(HWND w, int index)
{
    if (index < 0 || clrIsClassicWnd(w)) return;
    ClrLayout l;
    barLayoutOf(w, &l);
    RECT r;
    if (!clrCellRect(l.cells, index, clrWndFirst(w), &r)) return;
    // One pixel more on each side takes in the border around the cell as well.
    InflateRect(&r, 1, 1);
    InvalidateRect(w, &r, FALSE);
}

// Repaints from the given cell to the end of the strip, with the background erased, because a
// shorter palette leaves empty space behind. Index 0, or a cell that is not visible, repaints the
// whole strip.
void clrInvalidateFrom(HWND w, int index)
{
    if (clrIsClassicWnd(w) || !clrStateOf(w)) return;
    ClrLayout l;
    barLayoutOf(w, &l);
    RECT r = l.cells;
    RECT cell;
    // Rounds down to the upper cell of the column, since both cells share the same left edge:
    // index 5 starts at cell 4.
    if (index > 0 && clrCellRect(l.cells, index - index % 2, clrWndFirst(w), &cell)) r.left = cell.left - 1;
    InvalidateRect(w, &r, TRUE);
}

void clrPaintCells(HWND w, HDC dc, const RECT& client)
{
    Snapshot s;
    if (!snapshot(w, &s)) return;
    ClrLayout l;
    clrLayoutOf(client, s.shown, &l);
    int n = static_cast<int>(s.colours.size());
    // A palette that shrank or a bar that was resized can leave first out of range. The corrected
    // value is written back so that later hit tests agree with what is drawn.
    int first = clrClampFirst(n, s.first, l.cells);
    if (first != s.first) {
        ClrLock st(w);
        if (st) st->first = static_cast<int16_t>(first);
    }
    // Each column holds two cells, so with first at 3 the drawing starts at cell 6 and stops at
    // the first cell that no longer fits.
    for (int i = 2 * first; i < n; ++i) {
        RECT r;
        if (!clrCellRect(l.cells, i, first, &r)) break;
        HBRUSH b = CreateSolidBrush(s.colours[static_cast<size_t>(i)]);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int visible = clrVisibleColumns(l.cells);
    // Runs to visible inclusive, because the last column needs a line on its right side too.
    for (int k = 0; k <= visible; ++k) {
        int x = l.cells.left + kClrCell * k;
        if (x >= l.cells.right) break;
        MoveToEx(dc, x, l.cells.top, nullptr);
        LineTo(dc, x, l.cells.bottom);
    }
    int half = (l.cells.bottom - l.cells.top) / 2;
    MoveToEx(dc, l.cells.left, l.cells.top + half, nullptr);
    LineTo(dc, l.cells.right, l.cells.top + half);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    RECT cur;
    if (s.current >= 0 && s.current < n && clrCellRect(l.cells, s.current, first, &cur)) {
        if (s.current % 2) cur.bottom -= 1;
        // With a black pen this mode inverts the pixels beneath, so the marker is black on white
        // and white on black. It relies on the cell having just been filled, as inverting twice
        // would erase it.
        int oldRop = SetROP2(dc, R2_NOTXORPEN);
        HGDIOBJ p = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ b = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        Rectangle(dc, cur.left, cur.top, cur.right, cur.bottom);
        SelectObject(dc, b);
        SelectObject(dc, p);
        SetROP2(dc, oldRop);
    }
}

// Paints into the given DC during WM_PAINT, or fetches and releases one itself when called with
// null after a change. It does nothing for the classic window or while the swatches are hidden.
void clrPaintSwatches(HWND w, HDC given)
{
    Snapshot s;
    if (!w || clrIsClassicWnd(w) || !snapshot(w, &s) || !s.shown) return;
    HDC dc = given ? given : GetDC(w);
    if (!dc) return;
    RECT c;
    GetClientRect(w, &c);
    ClrLayout l;
    clrLayoutOf(c, true, &l);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, l.swatches.right, l.swatches.top, nullptr);
    LineTo(dc, l.swatches.right, l.swatches.bottom);
    HBRUSH back = CreateSolidBrush(s.bg);
    FillRect(dc, &l.swatches, back);
    DeleteObject(back);
    HPEN framePen = CreatePen(PS_SOLID, 2, s.frame);
    SelectObject(dc, framePen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, l.frame.left, l.frame.top, l.frame.right, l.frame.bottom);
    // A pen must not be deleted while it is selected into a DC, so the stock pen takes its place
    // first.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(framePen);
    HBRUSH fore = CreateSolidBrush(s.fg);
    FillRect(dc, &l.fore, fore);
    DeleteObject(fore);
    POINT x = clrCrossCentre(l, s.swatch);
    // The cross must stand out from the colour under it. The frame swatch is a hollow ring over
    // the background, so it is judged by the background colour, as the background swatch is.
    int kind = clrCrossPen(s.swatch == kClrSwatchFore ? s.fg : s.bg);
    HPEN cross = CreatePen(PS_SOLID, 1, kind == 0 ? RGB(0, 0, 0) : kind == 1 ? RGB(255, 255, 255) : 0x8000FF);
    SelectObject(dc, cross);
    // Kind 2 mixes the pen with the pixels instead of covering them: a 0x808080 pixel becomes red
    // 0x80, green 0x7F and blue 0xFF.
    int oldRop = SetROP2(dc, kind == 2 ? R2_NOTXORPEN : R2_COPYPEN);
    MoveToEx(dc, x.x - 3, x.y - 3, nullptr);
    // LineTo leaves out its end point, so +4 makes the stroke cover -3 to +3, seven pixels centred
    // on x.
    LineTo(dc, x.x + 4, x.y + 4);
    MoveToEx(dc, x.x - 3, x.y + 3, nullptr);
    LineTo(dc, x.x + 4, x.y - 4);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(cross);
    if (!given) ReleaseDC(w, dc);
}

// Replaces the popup menu with a function that returns the command itself. The previous runner is
// returned so that the caller can restore it; null brings back TrackPopupMenu.
ClrMenuRunFn clrSetMenuRunner(ClrMenuRunFn run)
{
    ClrMenuRunFn old = g_menuRunner;
    g_menuRunner = run;
    return old;
}

int clrRunMenu(HMENU menu, HWND owner, POINT screen)
{
    if (g_menuRunner) return g_menuRunner(menu, owner, screen);
    // TPM_RETURNCMD hands the chosen id back as the result, and 0 when the menu is dismissed, so
    // callers act only on positive values.
    return TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, 0, owner, nullptr);
}

// The state is filled and the window registered as the current bar before the arrows are made,
// since their rectangles depend on the stored swatch flag. The window starts out hidden and is
// shown last, when it is complete.
HWND clrCreateBarWnd(HWND parent, const RECT* rect, GmHandle colours, int16_t n, COLORREF foreground,
                     COLORREF background, COLORREF frame, int16_t idPalette, int16_t idColour)
{
    HWND w = clrCreateStateWnd(kClrBarClass, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, parent, rect);
    if (!w) return nullptr;
    clrWndInitState(w, colours, n, foreground, background, frame, idPalette, idColour);
    clrSetBarWnd(w);
    ClrLayout l;
    barLayoutOf(w, &l);
    HWND left = sbCreate(w, &l.left, kClrArrowLeft, "left");
    HWND right = sbCreate(w, &l.right, kClrArrowRight, "right");
    {
        ClrLock s(w);
        s->leftArrow = left;
        s->rightArrow = right;
    }
    placeArrows(w);
    clrSyncCurrentCell();
    ShowWindow(w, SW_SHOWNA);
    UpdateWindow(w);
    return w;
}

void clrMoveWindow(const RECT* r)
{
    HWND w = clrGetWnd();
    if (!w || !r) return;
    MoveWindow(w, r->left, r->top, r->right - r->left, r->bottom - r->top, TRUE);
    if (clrIsClassicWnd(w)) clrClassicLayout(w);
    else placeArrows(w);
}

ATOM clrRegisterClasses(HINSTANCE inst)
{
    sbRegisterClass(inst);
    WNDCLASSA wc = {};
    // Without CS_DBLCLKS Windows would send two plain clicks and clrOnDoubleClick would never run.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = clrBarWndProc;
    // Room for one state handle, which takes 4 bytes in a 32-bit build.
    wc.cbWndExtra = 4;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClrBarClass;
    ATOM a = RegisterClassA(&wc);
    clrRegisterClassic(inst);
    // Registering a second time fails, so the lookup still gives a nonzero result when the class
    // already exists.
    return a ? a : static_cast<ATOM>(GetClassInfoA(inst, kClrBarClass, &wc));
}
