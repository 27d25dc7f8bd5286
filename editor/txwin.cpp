// The child edit window: its class, creation over a text object, painting,
// messages and closing.
#include "editor/txwin.h"
#include <algorithm>
#include <cstdlib>
#include "editor/txcaret.h"
#include "editor/txcommand.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txkeys.h"
#include "editor/txanywnd.h"
#include "editor/txredraw.h"
#include "editor/txsel.h"
#include "foundation/map.h"
#include "model/obgeo.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"

namespace {
const char kClass[] = "qz_txedit";
ATOM g_atom = 0;

GmHandle stateOf(HWND window) { return reinterpret_cast<GmHandle>(GetWindowLongA(window, kTxwLongState)); }

// The window's block, in the layout of the editor's state: the object and
// the end notification.
GmHandle newState(GmHandle obj)
{
    GmHandle block = gmReAlloc(nullptr, sizeof(TxEditState));
    if (!block) return nullptr;
    GmLock<TxEditState> s(block);
    *s.get() = TxEditState{};
    s->size = sizeof(TxEditState);
    s->version = kTxEditStateVersion;
    s->obj = obj;
    s->insertMode = 1;
    s->outsideToWnd = 1;
    s->selShowMode = 0;
    return block;
}

int16_t endNotifyOf(HWND window)
{
    GmLock<TxEditState> s(stateOf(window));
    return s ? s->endNotify : 0;
}

COLORREF winBackColour(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    return r ? static_cast<COLORREF>(r->backColor) : RGB(255, 255, 255);
}

// The class brush is the open window's: one made at creation, deleted at
// close.
void setClassBrush(HWND window, HBRUSH brush)
{
    HBRUSH old = reinterpret_cast<HBRUSH>(SetClassLongPtrA(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush)));
    if (old) DeleteObject(old);
}

// The page mapping of the parent with no scroll: page point 0, 0 is the
// window's origin. Undone by the guard's end.
struct UnscrolledMapping {
    explicit UnscrolledMapping(HWND window)
    {
        txHostSelectMapping(GetParent(window));
        dcGetScrollOrg(&x_, &y_);
        dcSetScrollOrg(0, 0);
    }
    ~UnscrolledMapping() { dcSetScrollOrg(x_, y_); }
    UnscrolledMapping(const UnscrolledMapping&) = delete;
    UnscrolledMapping& operator=(const UnscrolledMapping&) = delete;
private:
    int32_t x_ = 0, y_ = 0;
};

int onCreate(HWND window, const CREATESTRUCTA* cs)
{
    GmHandle obj = static_cast<GmHandle>(cs->lpCreateParams);
    if (!obj) return -1;
    GmHandle block = newState(obj);
    if (!block) return -1;
    SetWindowLongA(window, kTxwLongState, reinterpret_cast<LONG>(block));
    if (!txStartEdit(window, obj, 0, -1)) {
        SetWindowLongA(window, kTxwLongState, 0);
        gmFree(block);
        return -1;
    }
    setClassBrush(window, CreateSolidBrush(winBackColour(obj)));
    SetFocus(window);
    return 0;
}

void winOnLButtonDown(HWND window, LPARAM lp)
{
    if (GetFocus() != window) SetFocus(window);
    txOnLButtonDown(window, lp);
}

void winOnDblClick(HWND window, LPARAM lp)
{
    if (!txOnDblClick(window, lp) && txDblClkEnds()) txwClose(window);
}

}  // namespace

int txEditWndCommand(HWND window, int id, HWND control)
{
    // The frame growth and the two ruler commands have no meaning in a
    // window of its own.
    if (id == 702 || id == 2101 || id == 2102) return 0;
    return txOnCommand(window, id, reinterpret_cast<LPARAM>(control));
}

ATOM txwRegister(HINSTANCE instance)
{
    if (g_atom) return 1;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = txwProc;
    wc.cbWndExtra = kTxwExtra;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_IBEAM));
    wc.lpszClassName = kClass;
    g_atom = RegisterClassA(&wc);
    return g_atom;
}

HWND txwCreate(HWND parent, DWORD style, GmHandle obj, int16_t endNotify)
{
    if (!parent || !obj) return nullptr;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    if (!txwRegister(instance)) return nullptr;
    PageRect inner;
    if (!txGetInnerRect(obj, &inner)) return nullptr;
    POINT pts[2] = {{inner.left, inner.top}, {inner.right, inner.bottom}};
    HDC dc = txHostGetDC(parent);
    if (!dc) return nullptr;
    LPtoDP(dc, pts, 2);
    ReleaseDC(parent, dc);
    const int x = std::min(pts[0].x, pts[1].x), y = std::min(pts[0].y, pts[1].y);
    const int cx = std::abs(pts[1].x - pts[0].x), cy = std::abs(pts[1].y - pts[0].y);
    // The object moves before the edit opens on it, so the edit's frame and
    // lines are laid out where the window shows them.
    obOffsetSelf(obj, -inner.left, -inner.top);
    HWND window = CreateWindowExA(0, kClass, "", style, x, y, cx, cy, parent, nullptr, instance, obj);
    if (!window) {
        obOffsetSelf(obj, inner.left, inner.top);
        return nullptr;
    }
    // The whole corner is kept, so that an object far down a long page
    // comes back to its place.
    SetWindowLongA(window, kTxwLongCornerX, inner.left);
    SetWindowLongA(window, kTxwLongCornerY, inner.top);
    {
        GmLock<TxEditState> s(stateOf(window));
        if (s) s->endNotify = endNotify;
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

void txwDraw(HWND window, HDC dc, const RECT* update)
{
    GmHandle obj = txGetEditObj();
    if (!dc || !obj || txGetEditWnd() != window) return;
    PageRect inner;
    TxDrawSave save;
    if (!txBeginDrawObj(dc, obj, &inner, &save)) return;
    const int oldBk = SetBkMode(dc, TRANSPARENT);
    GmHandle first = nullptr, last = nullptr;
    txVisibleLines(update, &first, &last);
    if (first) txDrawLines(dc, first, last);
    txInvertSel(window, dc);
    txResetRedraw();
    SetBkMode(dc, oldBk);
    txEndDraw(dc, &save);
}

void txwPaint(HWND window)
{
    const bool hide = GetUpdateRect(window, nullptr, FALSE) != 0;
    if (hide) HideCaret(window);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc) {
        UnscrolledMapping unscrolled(window);
        dcPreparePage(dc);
        POINT pts[2] = {{ps.rcPaint.left, ps.rcPaint.top}, {ps.rcPaint.right, ps.rcPaint.bottom}};
        DPtoLP(dc, pts, 2);
        const RECT update = {std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y),
                             std::max(pts[0].x, pts[1].x), std::max(pts[0].y, pts[1].y)};
        txwDraw(window, dc, &update);
    }
    EndPaint(window, &ps);
    if (hide) ShowCaret(window);
}

namespace {
// Ends the edit, moves the object back, posts the end record and frees the
// window's block and brush; the window itself stays. None when the window
// was already finished.
GmHandle winFinish(HWND window)
{
    GmHandle block = stateOf(window);
    if (!block) return nullptr;
    const bool modified = txGetEditWnd() == window && txIsModified();
    const int16_t notify = endNotifyOf(window);
    GmHandle obj = nullptr;
    {
        GmLock<TxEditState> s(block);
        obj = s ? s->obj : nullptr;
    }
    if (txGetEditObj() && txGetEditWnd() == window) {
        GmHandle rebuilt = txEndEdit(window, 0);
        if (rebuilt) obj = rebuilt;
    }
    if (obj) {
        PageRect inner;
        if (txGetInnerRect(obj, &inner)) {
            const int32_t x = GetWindowLongA(window, kTxwLongCornerX), y = GetWindowLongA(window, kTxwLongCornerY);
            obOffsetSelf(obj, x - inner.left, y - inner.top);
        }
    }
    // The parent learns which object came back and whether its text changed,
    // so that it can put it in place, select it and mark its page modified.
    HWND parent = GetParent(window);
    if (parent) {
        GmHandle rec = txNewEditEndRec(obj, 0, 0, false, modified);
        if (rec && !PostMessageA(parent, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(notify)),
                                 reinterpret_cast<LPARAM>(rec)))
            gmFree(rec);
    }
    setClassBrush(window, nullptr);
    SetWindowLongA(window, kTxwLongState, 0);
    gmFree(block);
    return obj;
}
}  // namespace

GmHandle txwClose(HWND window)
{
    if (!stateOf(window)) return nullptr;
    GmHandle obj = winFinish(window);
    DestroyWindow(window);
    return obj;
}

GmHandle txwGetObj(HWND window)
{
    if (!window || GetWindowLongA(window, GWL_WNDPROC) != reinterpret_cast<LONG>(txwProc)) return nullptr;
    GmLock<TxEditState> s(stateOf(window));
    return s ? s->obj : nullptr;
}

LRESULT CALLBACK txwProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: return onCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lp));
    case WM_PAINT: txwPaint(window); return 0;
    case WM_SETFOCUS: txOnSetFocus(window); return 0;
    case WM_KILLFOCUS: txOnKillFocus(window); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: txOnKey(window, msg, wp, lp); return 0;
    case WM_COMMAND: txEditWndCommand(window, LOWORD(wp), reinterpret_cast<HWND>(lp)); return 0;
    case WM_MOUSEMOVE: txSetEditCursor(window, lp); return 0;
    case WM_LBUTTONDOWN: winOnLButtonDown(window, lp); return 0;
    case WM_LBUTTONDBLCLK: winOnDblClick(window, lp); return 0;
    case WM_VSCROLL:
        if (LOWORD(wp) <= SB_PAGEDOWN) {
            txOnVScroll(window, LOWORD(wp), lp);
            return 0;
        }
        break;
    case WM_CLOSE:
    case 1025: txwClose(window); return 0;
    case 1027: txBuildEditObj(window); return 0;
    case WM_DESTROY:
        // Destroyed without a close: the object still goes back to its
        // corner and its owner, so that it is not lost with the window.
        winFinish(window);
        return 0;
    default: break;
    }
    return DefWindowProcA(window, msg, wp, lp);
}
