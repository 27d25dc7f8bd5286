// The full-screen page viewer.
#include "workspace/fsv.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "foundation/dctrack.h"
#include "foundation/map.h"
#include "foundation/valdlg.h"
#include "foundation/wnd.h"
#include "model/envsetup.h"
#include "model/obdraw.h"
#include "model/pgdraw.h"
#include "model/pgs.h"
#include "workspace/thumb.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

const char kFsvClass[] = "qzfsvclass";

namespace {
// Carries the view into WM_CREATE; fsvOpen sets it just before creating the window and clears it
// right after.
HWND g_createView = nullptr;
// A COLORREF holds blue in its high byte, so this is pure blue.
const COLORREF kInk = 0xFF0000;

// The state block's handle lives in the window's extra bytes. It is null before onFsvCreate has
// stored it and again after WM_NCDESTROY.
GmHandle fsvState(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, kFsvLongState)); }

// Answers a snapshot, all zero when the window has no state. Writing to it does not change the
// viewer, and its ink handles still belong to the window's block.
FsvState get(HWND w)
{
    FsvState s = {};
    GmLock<FsvState> p(fsvState(w));
    if (p) s = *p.get();
    return s;
}

int pagesOf(HWND w) { return wsGetPageCount(get(w).view); }

void clearInk(HWND w)
{
    GmLock<FsvState> p(fsvState(w));
    if (!p) return;
    gmFree(p->inkPoints);
    gmFree(p->inkCounts);
    // Handles and totals are reset together, so the next stroke starts new blocks at offset 0.
    p->inkPoints = p->inkCounts = nullptr;
    p->strokes = p->inkBytes = 0;
}

// The grid cell of slot i.
RECT cellOf(const RECT& client, const FsvState& s, int i)
{
    // Counts below 1 are raised to 1, which keeps the divisions below from dividing by zero.
    const int cols = std::max<int>(s.columns, 1), rows = std::max<int>(s.rows, 1);
    // Slots run row by row. For an 800 by 600 client with 2 columns and 2 rows, slot 3 is
    // (400,300)-(800,600), and the margin below makes it (408,308)-(792,592).
    const int cw = client.right / cols, ch = client.bottom / rows;
    RECT r = {(i % cols) * cw, (i / cols) * ch, (i % cols) * cw + cw, (i / cols) * ch + ch};
    // Cells of 16 pixels or less get no margin, because taking 8 from each side would leave
    // nothing or turn them inside out.
    if (rows > 1 && cw > 16 && ch > 16) InflateRect(&r, -8, -8);
    return r;
}

// Gives each half a margin of 12 and then pushes both back against the middle, so the pages meet
// at the spine. For a client of 1000 by 700 the left is (24,12)-(500,688) and the right
// (500,12)-(976,688).
void bookRects(const RECT& c, RECT* left, RECT* right)
{
    const int mid = c.right / 2;
    *left = RECT{c.left, c.top, mid, c.bottom};
    InflateRect(left, -12, -12);
    OffsetRect(left, mid - left->right, 0);
    *right = RECT{mid, c.top, c.right, c.bottom};
    InflateRect(right, -12, -12);
    OffsetRect(right, mid - right->left, 0);
}

void drawPage(HWND w, HDC dc, const FsvState& s, int n, const RECT& r, bool frame)
{
    if (n < 0 || n >= wsGetPageCount(s.view)) return;
    GmHandle form = wsGetForm(s.view);
    // Asks first for the page as the form holds it; only when that gives none does the view supply
    // it, and loaded remembers that.
    GmHandle page = pgdGetPage(frmGetPgd(form), n);
    bool loaded = false;
    if (!page) {
        page = wsGetPage(s.view, static_cast<int16_t>(n));
        loaded = page != nullptr;
    }
    if (!page) return;
    // Whatever the page drawing selects or maps in the DC is undone before the next page is drawn.
    const int saved = SaveDC(dc);
    thumbDrawPage(s.view, dc, page, n, &r, frame, 0);
    RestoreDC(dc, saved);
    (void)w;
    // Only a page obtained through wsGetPage above is unloaded again, and never the current one,
    // which the view is still using.
    if (loaded && n != wsGetCurPageIndex(s.view)) frmUnloadPage(wsGetState(s.view), n);
}

// An empty sheet of the page's size fitted into the rectangle.
void drawEmptySheet(HDC dc, const FsvState& s, int like, const RECT& r)
{
    GmHandle page = wsGetCurPage(s.view);
    (void)like;
    // The size used when there is no current page: 12240 by 15840 at 1440 units to the inch is 8.5
    // by 11 inches.
    PageRect pr = {0, 0, 12240, 15840};
    if (page) pgGetPageRect(page, &pr);
    const int16_t z = thumbFitZoom(r.right - r.left, r.bottom - r.top, GetDeviceCaps(dc, LOGPIXELSX),
                                   GetDeviceCaps(dc, LOGPIXELSY), pr.right - pr.left, pr.bottom - pr.top);
    // Units become pixels at the fitted zoom: 12240 / 1440 is 8.5 inches, at 96 dots per inch 816
    // pixels, and at zoom 50 it is 408.
    const int w = static_cast<int>((pr.right - pr.left) / 1440.0 * GetDeviceCaps(dc, LOGPIXELSX) * z / 100.0);
    const int h = static_cast<int>((pr.bottom - pr.top) / 1440.0 * GetDeviceCaps(dc, LOGPIXELSY) * z / 100.0);
    // Half of the space left over goes on each side, which centres the sheet.
    const int x = r.left + (r.right - r.left - w) / 2, y = r.top + (r.bottom - r.top - h) / 2;
    HGDIOBJ ob = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ op = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, x, y, x + w, y + h);
    SelectObject(dc, op);
    SelectObject(dc, ob);
}

void drawInk(HDC dc, const FsvState& s)
{
    if (s.strokes <= 0 || !s.inkPoints || !s.inkCounts) return;
    GmLock<POINT> pts(s.inkPoints);
    GmLock<int32_t> counts(s.inkCounts);
    if (!pts || !counts) return;
    // PolyPolyline wants DWORD counts while the block keeps int32_t, hence the copy. All strokes
    // lie end to end in one point array, and the counts tell where each one stops.
    std::vector<DWORD> n(counts.get(), counts.get() + s.strokes);
    HPEN pen = CreatePen(PS_SOLID, 3, kInk);
    HGDIOBJ old = SelectObject(dc, pen);
    PolyPolyline(dc, pts.get(), n.data(), static_cast<DWORD>(n.size()));
    // The pen has to be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void onFsvPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    fsvDraw(w, dc);
    SetCursor(old);
    EndPaint(w, &ps);
}

// WM_PRINTCLIENT: the class background, then the pages and the ink.
void onFsvPrintClient(HWND w, HDC dc)
{
    RECT c;
    GetClientRect(w, &c);
    HBRUSH bg = reinterpret_cast<HBRUSH>(GetClassLongPtrA(w, GCLP_HBRBACKGROUND));
    FillRect(dc, &c, bg ? bg : static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    fsvDraw(w, dc);
}

void setFirst(HWND w, int first)
{
    bool changed = false;
    {
        GmLock<FsvState> p(fsvState(w));
        if (!p) return;
        changed = p->first != first;
        p->first = static_cast<int16_t>(first);
    }
    if (changed) InvalidateRect(w, nullptr, TRUE);
}

void setLayout(HWND w, int cols, int rows, int book)
{
    bool modeChanged = false;
    {
        GmLock<FsvState> p(fsvState(w));
        if (!p) return;
        // Book and grid modes step through different first pages, so changing between them, or
        // between the two book kinds, starts again at page 0. A change of grid alone keeps the
        // place.
        modeChanged = p->book != book;
        p->columns = static_cast<int16_t>(cols);
        p->rows = static_cast<int16_t>(rows);
        p->book = static_cast<int16_t>(book);
        if (modeChanged) p->first = 0;
    }
    // Ink is kept in client pixels, so it would lie over the wrong spots once the pages are laid
    // out anew.
    clearInk(w);
    InvalidateRect(w, nullptr, TRUE);
}

void close(HWND w)
{
    // The frame was hidden by fsvOpen. It is shown before the viewer is destroyed, so that Windows
    // has a visible window of the program to activate next.
    if (HWND frame = GetWindow(w, GW_OWNER)) ShowWindow(frame, SW_SHOW);
    DestroyWindow(w);
}

void optionsMenu(HWND w)
{
    HMENU m = CreatePopupMenu();
    const bool one = pagesOf(w) <= 1;
    const UINT grey = one ? MF_GRAYED : 0;
    AppendMenuA(m, MF_STRING | grey, kFsvSingle, "&Single Page");
    AppendMenuA(m, MF_STRING | grey, kFsvTwoCols, "&Two Columns");
    AppendMenuA(m, MF_STRING | grey, kFsvWestern, "Book, &Western");
    AppendMenuA(m, MF_STRING | grey, kFsvEastern, "Book, &Easten");
    AppendMenuA(m, MF_STRING | grey, kFsvGrid, "&Change Grid...");
    AppendMenuA(m, MF_STRING | (get(w).preview ? MF_CHECKED : 0), kFsvPreview, "&Preview Mode");
    POINT p;
    GetCursorPos(&p);
    // TPM_RETURNCMD makes the call answer the chosen id instead of sending WM_COMMAND; 0 means the
    // menu was dismissed.
    const int id = TrackPopupMenu(m, TPM_RETURNCMD | TPM_LEFTALIGN, p.x, p.y, 0, w, nullptr);
    DestroyMenu(m);
    if (id) fsvCommand(w, id);
}

void onPress(HWND w, LPARAM lp)
{
    // Only an answer of 0 goes on to freehand drawing; any other ends the press here.
    if (wndTrackLeftClick(w, lp) != 0) return;
    // The casts keep the sign, since mouse coordinates can be negative.
    POINT start = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    int32_t n = 0;
    GmHandle pts = dcTrackFreehand(w, start, &n, 3, kInk);
    // A line needs two points, so a press that yields fewer adds no stroke.
    if (pts && n > 1) {
        GmLock<int32_t> p(pts);
        if (p) fsvAddStroke(w, p.get(), n);
    }
    gmFree(pts);
    // Repaints without erasing the background, from the stored strokes.
    InvalidateRect(w, nullptr, FALSE);
}

void onDblClk(HWND w, LPARAM lp)
{
    POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    // Page and view are read before close, because destroying the window frees the state they come
    // from.
    const int page = fsvPageAt(w, p);
    const HWND view = get(w).view;
    close(w);
    if (page >= 0 && page != wsGetCurPageIndex(view))
        PostMessageA(view, WM_COMMAND, kWsCmdShowPage, static_cast<LPARAM>(static_cast<uint16_t>(page)));
}

void onFsvCreate(HWND w)
{
    GmHandle h = gmReAlloc(nullptr, sizeof(FsvState));
    GmLock<FsvState> p(h);
    // Returning here leaves the window long empty, which fsvProc turns into a failed creation.
    if (!p) return;
    p->view = g_createView;
    p->first = static_cast<int16_t>(std::max<int>(wsGetCurPageIndex(g_createView), 0));
    p->columns = p->rows = 1;
    SetWindowLongPtrA(w, kFsvLongState, reinterpret_cast<LONG_PTR>(h));
}

LRESULT CALLBACK fsvProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // Answering -1 to WM_CREATE makes CreateWindowExA return null, so no viewer exists without its
    // state.
    case WM_CREATE: onFsvCreate(w); return fsvState(w) ? 0 : -1;
    case WM_PAINT: onFsvPaint(w); return 0;
    case WM_PRINTCLIENT: onFsvPrintClient(w, reinterpret_cast<HDC>(wp)); return 0;
    case WM_COMMAND: fsvCommand(w, LOWORD(wp)); return 0;
    case WM_KEYDOWN:
        switch (wp) {
        case VK_NEXT: case VK_RIGHT: case VK_DOWN: fsvCommand(w, kFsvNext); return 0;
        case VK_PRIOR: case VK_LEFT: case VK_UP: fsvCommand(w, kFsvPrev); return 0;
        case VK_ESCAPE: close(w); return 0;
        default: return 0;
        }
    case WM_LBUTTONDOWN: onPress(w, lp); return 0;
    case WM_LBUTTONDBLCLK: onDblClk(w, lp); return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wp itself, so they are masked off. Closing goes
        // through close so that the hidden frame comes back.
        if ((wp & 0xFFF0) == SC_CLOSE) {
            close(w);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // The ink handles are stored inside the state block, so they are freed before it. The long
        // is then zeroed so that later calls find no state.
        clearInk(w);
        gmFree(fsvState(w));
        SetWindowLongPtrA(w, kFsvLongState, 0);
        break;
    default: break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}
}  // namespace

void fsvDraw(HWND viewer, HDC dc)
{
    if (!dc || !fsvState(viewer)) return;
    const FsvState s = get(viewer);
    RECT c;
    GetClientRect(viewer, &c);
    const int saved = SaveDC(dc);
    dcPushMapping();
    // Preview Mode: the object drawing's printing switch leaves out what is
    // marked No Print (the sheets stay as on screen).
    const bool wasNoPrint = obGetNoPrintMode();
    // The switch is shared by all object drawing, so the value found above is put back after the
    // pages are drawn.
    if (s.preview) obSetNoPrintMode(true);
    const int pages = wsGetPageCount(s.view);
    if (s.book == 0) {
        const int n = std::max<int>(s.columns, 1) * std::max<int>(s.rows, 1);
        // Slots beyond the last page are left as background.
        for (int i = 0; i < n; ++i)
            if (s.first + i < pages) drawPage(viewer, dc, s, s.first + i, cellOf(c, s, i), n > 1);
    } else {
        RECT l, r;
        bookRects(c, &l, &r);
        const FsvSlots slots = fsvBookSlots(s.first, s.book, pages);
        // A slot of -2 gets an empty sheet, while -1 draws nothing.
        if (slots.left >= 0) drawPage(viewer, dc, s, slots.left, l, true);
        else if (slots.left == -2) drawEmptySheet(dc, s, s.first, l);
        if (slots.right >= 0) drawPage(viewer, dc, s, slots.right, r, true);
        else if (slots.right == -2) drawEmptySheet(dc, s, s.first, r);
    }
    obSetNoPrintMode(wasNoPrint);
    dcPopMapping();
    RestoreDC(dc, saved);
    // Ink comes last, on top of the pages, and only after the DC is restored, because its points
    // are client pixels without any mapping.
    drawInk(dc, s);
}


// Page 0 stands alone like a cover; after it, first and the following page face each other. With 4
// pages in a western book, first 0 gives {-1, 0}, 1 gives {1, 2} and 3 gives {3, -2}. Mode 2 swaps
// the sides, so first 1 gives {2, 1}.
FsvSlots fsvBookSlots(int first, int book, int pages)
{
    FsvSlots s = {-1, -1};
    if (first < 0 || first >= pages) return s;
    const bool western = book != 2;
    if (first == 0) {
        (western ? s.right : s.left) = 0;
        return s;
    }
    const int facing = first + 1 < pages ? first + 1 : -2;
    if (western) s = FsvSlots{first, facing};
    else s = FsvSlots{facing, first};
    return s;
}

// In a book the cover takes a step of 1 and spreads take 2, giving 0, 1, 3, 5. A grid moves by one
// row: 2 columns and 5 pages give 0, 2, 4, and there it stays because 6 is past the end.
int fsvNextFirst(int first, int columns, int book, int pages)
{
    const int step = book == 0 ? std::max(columns, 1) : (first == 0 ? 1 : 2);
    return first + step < pages ? first + step : first;
}

// Book layouts are set with 2 columns, so this also walks spreads back: 3 to 1, then 1 to 0
// because -1 is raised to 0.
int fsvPrevFirst(int first, int columns) { return std::max(0, first - std::max(columns, 1)); }

bool fsvRegister(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    // The class stays registered between viewers, so later openings stop here.
    if (GetClassInfoA(inst, kFsvClass, &wc)) return true;
    // Without CS_DBLCLKS the window would never receive WM_LBUTTONDBLCLK, and a double click could
    // not pick a page.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = fsvProc;
    // Room for the state handle kept at kFsvLongState.
    wc.cbWndExtra = 8;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = envGetWsBkBrush();
    if (!wc.hbrBackground) wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = kFsvClass;
    return RegisterClassA(&wc) != 0;
}

HWND fsvOpen(HWND frame, HWND view, HFONT font)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    if (!wsGetState(view) || !fsvRegister(inst)) return nullptr;
    const int pages = wsGetPageCount(view);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    g_createView = view;
    // As the window is a popup, frame becomes its owner, which is how close finds it again.
    HWND w = CreateWindowExA(0, kFsvClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_MAXIMIZE, work.left,
                             work.top, work.right - work.left, work.bottom - work.top, frame, nullptr, inst, nullptr);
    g_createView = nullptr;
    if (!w) return nullptr;
    RECT c;
    GetClientRect(w, &c);
    const struct { int id; const char* text; bool multi; } buttons[] = {
        {kFsvPrev, "Prev", true}, {kFsvNext, "Next", true}, {kFsvOptions, "Options", false}, {kFsvClose, "Close", false}};
    int y = 0;
    // The buttons stack down the right edge. With a single page Prev and Next are skipped, so
    // Options is at 0 and Close at 20.
    for (const auto& b : buttons) {
        if (b.multi && pages <= 1) continue;
        HWND btn = CreateWindowExA(0, "button", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, c.right - 50, y, 50, 20,
                                   w, reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), inst, nullptr);
        if (btn && font) SendMessageA(btn, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        y += 20;
    }
    // Hidden only once the viewer exists; a failed creation returns earlier with the frame still
    // visible.
    if (frame) ShowWindow(frame, SW_HIDE);
    UpdateWindow(w);
    return w;
}

void fsvCommand(HWND w, int id)
{
    const FsvState s = get(w);
    const int pages = wsGetPageCount(s.view);
    switch (id) {
    case kFsvNext:
        clearInk(w);
        setFirst(w, fsvNextFirst(s.first, s.columns, s.book, pages));
        // Needed even when the page stays the same, at either end of the document, because the ink
        // has just been removed.
        InvalidateRect(w, nullptr, TRUE);
        break;
    case kFsvPrev:
        clearInk(w);
        setFirst(w, fsvPrevFirst(s.first, s.columns));
        InvalidateRect(w, nullptr, TRUE);
        break;
    case kFsvOptions: optionsMenu(w); break;
    case kFsvClose: close(w); break;
    case kFsvSingle: setLayout(w, 1, 1, 0); break;
    case kFsvTwoCols: setLayout(w, 2, 1, 0); break;
    case kFsvWestern: setLayout(w, 2, 1, 1); break;
    case kFsvEastern: setLayout(w, 2, 1, 2); break;
    case kFsvGrid: {
        int16_t cols = s.columns, rows = s.rows;
        // Both counts are capped at 8, and the book mode is passed on unchanged.
        if (dlgColRow(w, "Columns/Rows", 8, &cols, 8, &rows)) setLayout(w, std::min<int>(cols, 8), std::min<int>(rows, 8), s.book);
        break;
    }
    case kFsvPreview: {
        GmLock<FsvState> p(fsvState(w));
        if (p) p->preview = p->preview ? 0 : 1;
        InvalidateRect(w, nullptr, TRUE);
        break;
    }
    default: break;
    }
}

// Each successful lock must be matched by fsvUnlock; null means the window has no state and
// nothing was locked.
FsvState* fsvLock(HWND viewer)
{
    GmHandle h = fsvState(viewer);
    return h ? static_cast<FsvState*>(gmLock(h)) : nullptr;
}

void fsvUnlock(HWND viewer) { gmUnlock(fsvState(viewer)); }

// Appends one stroke of n x,y pairs at 8 bytes a point. A 3-point stroke after one of 5 grows the
// points from 40 to 64 bytes, copies to offset 40 and writes 3 into the second count.
bool fsvAddStroke(HWND w, const int32_t* xy, int32_t n)
{
    if (!xy || n < 2) return false;
    GmLock<FsvState> p(fsvState(w));
    if (!p) return false;
    GmHandle pts = gmReAlloc(p->inkPoints, p->inkBytes + n * 8);
    if (!pts) return false;
    // Stored at once, since the old handle may no longer be valid. If the counts then fail to
    // grow, inkBytes and strokes are unchanged and the extra room is ignored.
    p->inkPoints = pts;
    GmHandle counts = gmReAlloc(p->inkCounts, (p->strokes + 1) * 4);
    if (!counts) return false;
    p->inkCounts = counts;
    {
        GmLock<unsigned char> d(pts);
        memcpy(d.get() + p->inkBytes, xy, static_cast<size_t>(n) * 8);
    }
    {
        GmLock<int32_t> c(counts);
        c.get()[p->strokes] = n;
    }
    // The totals move only after both copies, so earlier strokes remain intact on every failure
    // above.
    p->inkBytes += n * 8;
    ++p->strokes;
    return true;
}

int fsvPageAt(HWND w, POINT p)
{
    const FsvState s = get(w);
    RECT c;
    GetClientRect(w, &c);
    const int pages = wsGetPageCount(s.view);
    if (s.book) {
        RECT l, r;
        bookRects(c, &l, &r);
        const FsvSlots slots = fsvBookSlots(s.first, s.book, pages);
        // Empty sheets (-2) and unused sides (-1) both answer -1, since neither is a page.
        if (PtInRect(&l, p)) return slots.left >= 0 ? slots.left : -1;
        if (PtInRect(&r, p)) return slots.right >= 0 ? slots.right : -1;
        return -1;
    }
    const int cols = std::max<int>(s.columns, 1), rows = std::max<int>(s.rows, 1);
    // At least one pixel per cell, so a tiny window cannot cause a division by zero.
    const int cw = std::max<int>(c.right / cols, 1), ch = std::max<int>(c.bottom / rows, 1);
    const int col = p.x / cw, row = p.y / ch;
    if (col < 0 || col >= cols || row < 0 || row >= rows) return -1;
    // The inverse of cellOf, with margins counted as part of the cell. In an 800 by 600 client
    // with a 2 by 2 grid and first 4, the point (450,310) is column 1, row 1, so page 4 + 2 + 1 =
    // 7.
    const int page = s.first + row * cols + col;
    return page < pages ? page : -1;
}
