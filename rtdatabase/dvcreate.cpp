// DataView windows: their classes, creation, cascading, and the instance's
// set-up and release.
#include <cstdio>
#include <cstring>
#include "foundation/wnd.h"
#include "store/olb.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"

namespace {
// Registers the view classes, makes the windows and looks after the instance each one carries.
// Creation makes the window first, then attaches an instance holding an empty database, and only
// then lists and shows the view. Font, line metrics and default widths are set up in that order,
// as each is derived from the one before. Closing a view and recovering from an error share one
// release of the contents, and recovery then sets the same block up again.
const DWORD kDvClassStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
const DWORD kDvStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL;

bool registerOne(HINSTANCE inst, const char* name, const char* icon, const char* menu)
{
    WNDCLASSA wc = {};
    // A class that is already there counts as success, so registering can be repeated for each new
    // view.
    if (GetClassInfoA(inst, name, &wc)) return true;
    wc.style = kDvClassStyle;
    wc.lpfnWndProc = dvWndProc;
    // Room for window long 4, which holds the instance handle.
    wc.cbWndExtra = 8;
    wc.hInstance = inst;
    wc.hIcon = LoadIconA(inst, icon);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = menu;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

// A new instance stored in window long 4; false when memory fails (the
// window is then destroyed by the creator).
bool attachInstance(HWND w, HWND owner, int16_t xferCommand)
{
    GmHandle h = gmReAlloc(nullptr, kDvInstanceSize);
    if (!h) return false;
    bool ok;
    {
        GmLock<DvInstance> d(h);
        memset(d.get(), 0, kDvInstanceSize);
        ok = dvInitInstance(w, d.get());
        // Set after dvInitInstance, which clears the whole record.
        d->xferCommand = xferCommand;
        d->owner = owner;
    }
    if (!ok) {
        {
            // Set-up may have got part of the way, so whatever it made is released before the
            // block itself.
            GmLock<DvInstance> d(h);
            dvFreeContents(d.get());
        }
        gmFree(h);
        return false;
    }
    SetWindowLongA(w, 4, static_cast<LONG>(reinterpret_cast<LONG_PTR>(h)));
    return true;
}

HWND createView(HWND owner, const char* className, DWORD exStyle, const char* title, DWORD style, const RECT* rect,
                int16_t xferCommand)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    if (!dvRegisterClasses(inst)) return nullptr;
    RECT r = rect ? *rect : RECT{0, 0, 500, 260};
    // Messages sent during creation, such as WM_CREATE, reach dvWndProc while window long 4 is
    // still 0.
    HWND w = CreateWindowExA(exStyle, className, title ? title : "", style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, owner, nullptr, inst, nullptr);
    if (!w) return nullptr;
    // A view without its instance has no state: it is not kept.
    if (!attachInstance(w, owner, xferCommand)) {
        DestroyWindow(w);
        return nullptr;
    }
    dvListAdd(w);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}
}  // namespace

int dvRegisterClasses(HINSTANCE instance)
{
    if (!registerOne(instance, kDvClass, "xdv", "KZ_DATAVIEW")) return 0;
    if (!registerOne(instance, kDvCartClass, "xdv_scart", "KZ_DVS")) return 0;
    if (!LoadIconA(instance, "xqv")) return 1;
    // The results are not looked at, so the query view classes do not affect the answer.
    registerOne(instance, kDvQueryClass, "xqv", "KZ_QUERYVIEW");
    registerOne(instance, kDvQvChildClass, "xqv", nullptr);
    return 1;
}

HWND dvCreate(HWND owner, const char* className, const char* title, DWORD style, const RECT* rect,
              int16_t xferCommand)
{
    RECT r = rect ? *rect : RECT{0, 0, 500, 260};
    // Works on a copy, so the caller's rectangle stays unchanged.
    dvCascadeRect(&r);
    return createView(owner, className, 0, title, style, &r, xferCommand);
}

HWND dvCreateDataView(HWND owner, const char* title, DWORD style, const RECT* rect, int16_t xferCommand)
{
    return dvCreate(owner, kDvClass, title, style ? style : kDvStyle, rect, xferCommand);
}

HWND dvCreateCart(HWND owner, const char* title, const RECT* rect, int16_t xferCommand)
{
    RECT r;
    if (rect) {
        r = *rect;
    } else {
        RECT area;
        wndGetWorkArea(&area);
        // In a work area of 1920 x 1040 at the origin this is left 1420, top 780, right 1920,
        // bottom 1040.
        r = {area.right - 500, area.bottom - 260, area.right, area.bottom};
    }
    return createView(owner, kDvCartClass, WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW, title, kDvStyle, &r, xferCommand);
}

void dvCascadeRect(RECT* rect)
{
    if (!rect || dvListCount() == 0) return;
    RECT area;
    wndGetWorkArea(&area);
    const LONG w = rect->right - rect->left, h = rect->bottom - rect->top;
    // One scroll-bar width. At 17 pixels, a rectangle at 100,100 over a view there moves to
    // 117,117, and if a later view in the list sits at that corner, on to 134,134.
    const LONG step = GetSystemMetrics(SM_CXVSCROLL);
    int16_t from = 0;
    for (int moves = 0; moves < kDvCascadeMax;) {
        int16_t found = -1;
        for (int16_t i = from; i < dvListCount(); ++i) {
            RECT v;
            if (GetWindowRect(dvListAt(i), &v) && v.left == rect->left && v.top == rect->top) {
                found = i;
                break;
            }
        }
        if (found < 0) break;
        LONG left = rect->left + step, top = rect->top + step;
        // At the right edge the rectangle stops and keeps its size. At the bottom it starts again
        // from the top.
        if (left > area.right - w) left = area.right - w;
        if (top > area.bottom - h) top = 0;
        *rect = {left, top, left + w, top + h};
        ++moves;
        // The search goes on behind the view just found, so each view causes at most one step.
        from = static_cast<int16_t>(found + 1);
    }
}

// ---- the instance ----
HFONT dvCreateFont(DvInstance* d)
{
    if (!d) return nullptr;
    d->font.lfFaceName[LF_FACESIZE - 1] = 0;
    // An empty face name means no font was chosen yet. The default is then written into the
    // instance, replacing the whole font record, height included. The caller deletes the font
    // returned.
    if (!d->font.lfFaceName[0]) {
        LOGFONTA f = {};
        f.lfHeight = -12;
        f.lfWeight = FW_NORMAL;
        f.lfCharSet = ANSI_CHARSET;
        f.lfQuality = ANTIALIASED_QUALITY;
        strcpy(f.lfFaceName, "Arial");
        d->font = f;
    }
    return CreateFontIndirectA(&d->font);
}

namespace {
// Width of a run of n '5' characters in the font on the window's DC.
int32_t fivesWidth(HWND view, HFONT font, int n)
{
    if (!font) return 32;
    char fives[16];
    // Keeps the run inside the 16-byte buffer.
    if (n > 15) n = 15;
    memset(fives, '5', static_cast<size_t>(n));
    HDC dc = GetDC(view);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE s = {32, 0};
    GetTextExtentPoint32A(dc, fives, n, &s);
    SelectObject(dc, old);
    ReleaseDC(view, dc);
    return s.cx;
}
}  // namespace

int32_t dvNumberWidthFor(HWND view, const DvInstance* d)
{
    // dvCreateFont may write the default font into the record it is given, so it gets a copy and
    // the caller's stays as it is.
    DvInstance copy = *d;
    HFONT font = dvCreateFont(&copy);
    const int32_t w = fivesWidth(view, font, dvNumberDigits(d->rowCount));
    if (font) DeleteObject(font);
    return w;
}

void dvUpdateMetrics(HWND view, DvInstance* d)
{
    HFONT font = dvCreateFont(d);
    TEXTMETRICA tm = {};
    // Fallback values for when no font can be made.
    tm.tmAveCharWidth = 7;
    tm.tmHeight = 14;
    if (font) {
        HDC dc = GetDC(view);
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(view, dc);
        DeleteObject(font);
    }
    const int32_t h = tm.tmHeight + tm.tmExternalLeading;
    d->charWidth = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 7;
    // A fifth is added as line spacing: a text height of 15 gives rows of 18.
    d->lineHeight = d->headerHeight = d->rowHeight = h + h / 5 > 0 ? h + h / 5 : 16;
    d->minWidth = 3 * d->charWidth;
}

bool dvInitInstance(HWND view, DvInstance* d)
{
    // The font outlives the clearing, so a view set up again keeps its look. The handles do not,
    // so a used instance must go through dvFreeContents first.
    const LOGFONTA keep = d->font;
    memset(d, 0, kDvInstanceSize);
    d->font = keep;
    d->size = kDvInstanceSize;
    d->kind = kDvInstanceKind;
    d->version = 1;
    dvUpdateMetrics(view, d);
    // Needs the character width set by dvUpdateMetrics: at 7 pixels these columns are 112 wide.
    d->defaultWidth = d->nameWidth = d->timeWidth = 16 * d->charWidth;
    d->numberWidth = dvNumberWidthFor(view, d);
    d->timeStyle = 12;
    d->selColumn = d->selRow = -1;
    d->flags = kDvNameColumn;
    d->sortKeyLength = 64;
    GmHandle id = olbNewEmptyId();
    // A view starts with an empty database at an empty path, so it has a descriptor before any
    // file is opened. Without one the set-up fails.
    d->db = id ? rcdNewDbDesc(nullptr, id, "", dbCompareLayout) : nullptr;
    if (d->db) olbNoIdCheck(d->db);
    return d->db != nullptr;
}

void dvFreeContents(DvInstance* d)
{
    if (!d) return;
    olbFreeLib(d->db);
    gmFree(d->dir);
    gmFree(d->columns);
    gmFree(d->rows);
    gmFree(d->title);
    gmFree(d->undoData);
    gmFree(d->reserved1[0]);
    gmFree(d->reserved1[1]);
    // Cleared so that a second release cannot free the same handles. The instance block itself
    // stays with the caller.
    d->db = d->dir = d->columns = d->rows = d->title = d->undoData = nullptr;
    d->reserved1[0] = d->reserved1[1] = nullptr;
}

void dvDestroyInstance(HWND view)
{
    GmHandle h = dvGetData(view);
    // Cleared before the release, so the window no longer leads to an instance that is being taken
    // apart.
    SetWindowLongA(view, 4, 0);
    if (!h) return;
    {
        GmLock<DvInstance> d(h);
        dvFreeContents(d.get());
    }
    gmFree(h);
}

void dvResetAfterError(HWND view)
{
    {
        DvRef d(view);
        if (!d) return;
        // Saved across the set-up, which clears the record. The font needs no saving here, as
        // dvInitInstance keeps it.
        const HWND owner = d->owner;
        const int16_t xfer = d->xferCommand;
        const uint16_t sortFlags = d->sortFlags;
        const uint16_t temp = d->flags & kDvTemporary;
        dvFreeContents(d.get());
        dvInitInstance(view, d.get());
        d->owner = owner;
        d->xferCommand = xfer;
        d->sortFlags = sortFlags;
        (void)temp;
    }
    // Done after the DvRef scope, when the instance is complete again, so title, scroll bars and
    // grid show the empty database.
    dvUpdateTitle(view);
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
}
