// Forms opened at a page and the popup page window.
#include "model/pgwin.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "foundation/flpath.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "foundation/wnd.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgdraw.h"

const char kPgwClass[] = "qz_pgwin";

namespace {
GmHandle recOf(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, kPgwRecSlot)); }

// Draws the page and, on the first paint only, starts the closing timer, so the display time
// counts from when the page is first shown and not from creation. BeginPaint and EndPaint run even
// without a page, because an update region left invalid would bring WM_PAINT again and again.
void onPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    GmHandle rec = recOf(w);
    GmHandle page = nullptr;
    int16_t time = 0;
    bool first = false;
    {
        // The fields are copied out so that the record is not locked while the page draws.
        GmLock<PopupPageRec> r(rec);
        if (r) {
            page = r->page;
            time = r->time;
            first = r->timerId == 0;
        }
    }
    if (dc && page) pgRenderToDC(w, dc, page);
    EndPaint(w, &ps);
    if (rec && first) {
        // A time of zero or less becomes 1 ms, so such a popup closes almost at once after its
        // first paint. The nonzero timerId set below keeps later paints from starting the timer
        // over.
        SetTimer(w, kPgwTimer, static_cast<UINT>(time > 0 ? time : 1), nullptr);
        GmLock<PopupPageRec> r(rec);
        if (r) r->timerId = kPgwTimer;
    }
}

// Frees the form once and sends the closing notice once.
void onClose(HWND w)
{
    GmHandle rec = recOf(w);
    GmHandle form = nullptr;
    HWND notify = nullptr;
    int16_t command = 0;
    {
        GmLock<PopupPageRec> r(rec);
        if (!r) return;
        form = r->form;
        notify = r->notify;
        command = r->command;
        // WM_CLOSE runs this function and then DestroyWindow, whose WM_DESTROY runs it again.
        // Clearing form, page and notify here is what keeps the second pass from freeing the form
        // twice or posting a second notice.
        r->form = r->page = nullptr;
        r->notify = nullptr;
        if (r->timerId) KillTimer(w, static_cast<UINT_PTR>(r->timerId));
        r->timerId = 0;
    }
    frmFree(form);
    // The notice is posted, so the receiver handles it later from its own queue and not in the
    // middle of the closing. The cast through uint16_t restores ids above 32767: 40000 is kept in
    // the record as -25536 and goes out as 40000 again.
    if (notify) PostMessageA(notify, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(command)), 0);
}

LRESULT CALLBACK pgwProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: onPaint(w); return 0;
    case WM_TIMER:
        // Timer and click only destroy the window; the cleanup follows through WM_DESTROY.
        if (wp == kPgwTimer) DestroyWindow(w);
        return 0;
    case WM_LBUTTONDOWN: DestroyWindow(w); return 0;
    case WM_CLOSE: onClose(w); DestroyWindow(w); return 0;
    case WM_DESTROY: onClose(w); return 0;
    // The record must outlast WM_DESTROY, where onClose still reads it, so it is freed with the
    // last message the window gets. The slot is cleared first so that recOf cannot return a freed
    // handle.
    case WM_NCDESTROY: {
        GmHandle rec = recOf(w);
        SetWindowLongPtrA(w, kPgwRecSlot, 0);
        gmFree(rec);
        break;
    }
    }
    return DefWindowProcA(w, msg, wp, lp);
}
}  // namespace

int frmOpenAtPage(HWND window, const char* folder, const char* name, int index, const char* password,
                  GmHandle* form, GmHandle* page)
{
    if (form) *form = nullptr;
    if (page) *page = nullptr;
    char path[kFlPathMax];
    GmHandle f = nullptr, p = nullptr;
    // The page belongs to the form, so when the password does not match, freeing the form below is
    // enough and p is simply dropped.
    if (name && flJoinPath(path, folder ? folder : "", name)) f = qzfOpenForm(window, path, index, &p);
    if (f && frmCheckPassword(f, password ? password : "")) {
        if (form) *form = f;
        if (page) *page = p;
        return 1;
    }
    frmFree(f);
    MessageBeep(MB_OK);
    return 0;
}

int pgRenderToDC(HWND window, HDC dc, GmHandle page)
{
    if (!page || !dc) return 0;
    PageRect inner;
    pgGetInnerRect(page, &inner);
    int16_t unit = 0;
    pgGetAttr(page, kPgaUnit, &unit);
    // Unit, zoom and origin are changed for this one drawing only. The mapping is pushed here and
    // popped at the end, while the scroll origin is saved by hand and set to zero, as it would
    // otherwise shift the page away from the DC's corner.
    dcPushMapping();
    int32_t sx, sy;
    dcGetScrollOrg(&sx, &sy);
    dcSetScrollOrg(0, 0);
    if (unit > 0) unSetUnit(nullptr, unit);
    dcSetZoomOnDC(dc, 100);
    dcPrepareOrg(dc, inner.left, inner.top);
    int done = pgDrawPageSimple(window, dc, nullptr, page, 0, nullptr, false, false);
    dcSetScrollOrg(sx, sy);
    dcPopMapping();
    return done;
}

void pgPopupRect(HWND, GmHandle page, RECT* out)
{
    if (!out) return;
    *out = RECT{0, 0, 0, 0};
    if (!page) return;
    PageRect inner;
    pgGetInnerRect(page, &inner);
    HDC screen = GetDC(nullptr);
    int lpx = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    int lpy = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // Page lengths are in twips, 1440 to the inch: an inner width of 5760 at 96 dots per inch
    // gives 384 pixels. Width and height are then limited separately, so a page too large for the
    // work area is cut off and not scaled down.
    out->right = MulDiv(inner.right - inner.left, lpx, 1440);
    out->bottom = MulDiv(inner.bottom - inner.top, lpy, 1440);
    RECT work;
    wndGetWorkArea(&work);
    if (out->right > work.right - work.left) out->right = work.right - work.left;
    if (out->bottom > work.bottom - work.top) out->bottom = work.bottom - work.top;
}

ATOM pgwRegisterClass(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = pgwProc;
    // The extra bytes hold the record's handle at offset kPgwRecSlot: slot 4 plus a four-byte
    // handle just fills the 8 bytes. Changing one constant means checking the other.
    wc.cbWndExtra = kPgwExtra;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kPgwClass;
    return RegisterClassA(&wc);
}

HWND pgwCreate(HWND owner, HINSTANCE inst, const RECT* rect, const char* title, DWORD style,
               GmHandle form, GmHandle page, int value, int time)
{
    GmHandle rec = gmReAlloc(nullptr, sizeof(PopupPageRec));
    if (!rec) {
        frmFree(form);
        return nullptr;
    }
    {
        // timerId and notify are not filled in here, yet onPaint takes a timerId of 0 as "not
        // started" and onClose posts to any notify that is set, so both count on the new block
        // being zeroed.
        GmLock<PopupPageRec> r(rec);
        r->length = sizeof(PopupPageRec);
        r->type = kPgwRecType;
        r->value = static_cast<int16_t>(value);
        r->time = static_cast<int16_t>(time);
        r->form = form;
        r->page = page;
    }
    RECT at = rect ? *rect : RECT{0, 0, 100, 100};
    // WS_VISIBLE is held back until the record is in its slot; a window painted earlier would find
    // no page to draw.
    HWND w = CreateWindowExA(WS_EX_TOPMOST, kPgwClass, title ? title : "", style & ~WS_VISIBLE,
                             at.left, at.top, at.right - at.left, at.bottom - at.top, owner, nullptr,
                             inst, nullptr);
    // The window never received the record, so its message handler cannot free it, and both record
    // and form are released here.
    if (!w) {
        gmFree(rec);
        frmFree(form);
        msgError(owner, "Can not create page window");
        return nullptr;
    }
    SetWindowLongPtrA(w, kPgwRecSlot, reinterpret_cast<LONG_PTR>(rec));
    SetWindowPos(w, HWND_TOPMOST, at.left, at.top, at.right - at.left, at.bottom - at.top, SWP_SHOWWINDOW);
    // Paints at once instead of waiting for the message loop, which also starts the closing timer.
    UpdateWindow(w);
    return w;
}

HWND pgwOpen(HWND owner, HINSTANCE inst, const char* folder, const char* name, const char* password,
             int index, int time, int value)
{
    GmHandle form = nullptr, page = nullptr;
    if (!frmOpenAtPage(owner, folder, name, index, password, &form, &page)) return nullptr;
    RECT r;
    pgPopupRect(owner, page, &r);
    rcCenterOnWorkArea(&r);
    return pgwCreate(owner, inst, &r, "", WS_POPUP | WS_VISIBLE | WS_BORDER, form, page, value, time);
}

void pgwSetNotify(HWND window, HWND notify, int command)
{
    GmLock<PopupPageRec> r(recOf(window));
    if (!r) return;
    r->notify = notify;
    r->command = static_cast<int16_t>(command);
}

// Answers null once the popup has begun to close, because onClose clears the page. The page stays
// the form's and must not be freed by the caller.
GmHandle pgwGetPage(HWND window)
{
    GmLock<PopupPageRec> r(recOf(window));
    return r ? r->page : nullptr;
}

// Splits at the first line feed only: "a\nb\nc" gives "a" and "b\nc". Without a line feed the
// whole text is the first line and rest stays empty. Both outputs are cleared before text is read,
// so neither may be the buffer that text points to, and each needs room for its part, as no size
// is passed.
void strSplitFirstLine(const char* text, char* first, char* rest)
{
    if (first) first[0] = 0;
    if (rest) rest[0] = 0;
    if (!text) return;
    const char* lf = strchr(text, '\n');
    size_t n = lf ? static_cast<size_t>(lf - text) : strlen(text);
    if (first) {
        memcpy(first, text, n);
        first[n] = 0;
    }
    if (rest && lf) strcpy(rest, lf + 1);
}

// out needs room for both texts plus two bytes and must not overlap either of them, since sprintf
// reads them while writing.
void strJoinLines(char* out, const char* a, const char* b)
{
    if (out) sprintf(out, "%s\n%s", a ? a : "", b ? b : "");
}

// Each axis is compared on its own, not the straight distance: with d = 4, offsets of 3 and 3
// answer 0, while 4 and 0 answer 1.
int ptFarApart(POINT p, POINT q, int d)
{
    return (abs(p.x - q.x) >= d || abs(p.y - q.y) >= d) ? 1 : 0;
}
