// The page window in set-up mode: set-up objects framed in red under the
// mouse and filled by a click, the set-up commands, the watch of the form's
// file.
#include "runtime/fsu.h"
#include "editing/uoactivate.h"
#include "editor/txeditstate.h"
#include "fillin/fispoint.h"
#include "foundation/appenv.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "runtime/rws.h"
#include "runtime/rwsforms.h"
#include "store/uoobj.h"
#include "workspace/wspage.h"
#include "workspace/wsmode.h"
#include "workspace/wsscroll.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// The object whose red frame is on the screen. The frame is drawn by inversion, so this must match
// what is visible: after a repaint that removes the frame it has to be null, or the next toggle
// would draw a frame instead of erasing one.
GmHandle gHot = nullptr;
// The page window's own base procedure while fsuWndProc stands in for it.
WNDPROC gBaseProc = nullptr;
// The window gBaseProc was taken from; the saved procedure is not used for another one.
HWND gBaseOf = nullptr;

LRESULT callBase(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (gBaseProc && w == gBaseOf) return CallWindowProcA(gBaseProc, w, msg, wp, lp);
    // Here the recorded base procedure is fsuWndProc itself. Passing the message to it would come
    // straight back to this function without end, so the default procedure takes it.
    if (wsGetBaseProc(w) == fsuWndProc) return DefWindowProcA(w, msg, wp, lp);
    return wsCallBaseProc(w, msg, wp, lp);
}

// Turns the mouse position in lp, in device units, into page units under the window's own mapping.
// Push and pop leave the caller's mapping as it was.
PagePoint pagePoint(HWND w, LPARAM lp)
{
    PagePoint out = {0, 0};
    dcPushMapping();
    wsSelectMapping(w);
    dcDevToPagePt(lp, &out);
    dcPopMapping();
    return out;
}

GmHandle setupObjectAt(HWND w, LPARAM lp)
{
    GmHandle obj = fisObjectAtPoint(w, pagePoint(w, lp));
    return obj && obGetType(obj) == kObtUserObject ? obj : nullptr;
}

// The red frame drawn twice vanishes (R2_NOTXORPEN).
void toggleFrame(HWND w, GmHandle obj)
{
    if (!obj || !gmIsLive(obj)) return;
    PageRect r;
    obGetRect(obj, &r);
    HDC dc = GetDC(w);
    if (!dc) return;
    RECT d;
    wsPageRectToDev(w, dc, &r, &d);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The old drawing mode, brush and pen all go back before the DC is released. The pen must be
    // out of the DC before DeleteObject, because GDI does not delete a selected pen.
    const int rop = SetROP2(dc, R2_NOTXORPEN);
    Rectangle(dc, d.left, d.top, d.right, d.bottom);
    SetROP2(dc, rop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    ReleaseDC(w, dc);
}

void onMouseMove(HWND w, LPARAM lp)
{
    if (txGetEditObj()) return;
    // A frame cannot be erased for an object that is gone, so the handle is just forgotten.
    if (gHot && !gmIsLive(gHot)) gHot = nullptr;
    GmHandle obj = setupObjectAt(w, lp);
    if (obj == gHot) return;
    // The old frame is erased before the new one is drawn. toggleFrame ignores null, which covers
    // moving on to or off an object.
    toggleFrame(w, gHot);
    gHot = obj;
    toggleFrame(w, gHot);
}

void onClick(HWND w, LPARAM lp)
{
    if (txGetEditObj()) return;
    GmHandle obj = setupObjectAt(w, lp);
    if (!obj) return;
    char home[MAX_PATH] = "";
    appHomePath(home, "");
    uoActivate(w, obj, home);
    // The object is drawn again (filled, or its text open): the red frame
    // went with it.
    gHot = nullptr;
    // When the activation opened a text for editing, the mode word says so until kUoCmdTextFilled
    // sets it back to kFsuMode.
    if (txGetEditObj()) wsSetModeWord(w, kRwsModeTextEdit);
}

// The commands that rwsCommand handles during set-up as well, among them the range 180 to 189 with
// both ends. An id neither listed here nor handled in onCommand has no effect.
bool passedOn(int id)
{
    switch (id) {
    case 152: case 176: case 200: case 201: case 202: case 203: case 215: case 216: case 439: case 606:
    case 809: case 810: case 2100: case 2250: case 2251: return true;
    default: return id >= 180 && id <= 189;
    }
}

LRESULT onCommand(HWND w, WPARAM wp, LPARAM lp)
{
    const int id = LOWORD(wp);
    if (passedOn(id)) return rwsCommand(w, wp, lp);
    switch (id) {
    case 800: case 802: case 807: case 9318: hlpShowKeyword(w, "Form Setup"); return 0;
    case 9101:
    case kFsuCmdFinish: fsuFinish(w); return 0;
    case kUoCmdTextFilled:
        uoTextFillEnd(w, lp);
        gHot = nullptr;
        // The text mode ended to the base procedure (this one); the fill
        // selects what it filled, which may start a mode of its own: left
        // again, so the window stays in set-up.
        if (GetWindowLongA(w, GWL_WNDPROC) != reinterpret_cast<LONG>(fsuWndProc)) wsExitMode(w, false);
        wsSetModeWord(w, kFsuMode);
        return 0;
    case kFsuCmdResetAll:
        // A running mode is ended before the contents go, so that no edit is left open on an
        // object being emptied.
        SendMessageA(w, kWsMsgEndMode, 0, 0);
        fsuResetAll(w);
        // The repaint takes the red frame with it.
        gHot = nullptr;
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    default: return 0;
    }
}

void onSetFocus(HWND w)
{
    // 0 means the file is unchanged. Otherwise the set-up ends without saving, and the form is
    // closed.
    if (rwsFormFileChanged(w, false) == 0) return;
    msgError(w, "The current form has been changed.  Form setup is cancelled.");
    fsuEnd(w, false);
}

void onClose(HWND w)
{
    fsuEnd(w, false);
    // fsuEnd may already have closed the window, so both the window and its state are tested
    // before the normal closing runs.
    if (IsWindow(w) && wsGetState(w)) rwsOnClose(w);
}
}  // namespace

// Checks that the handle is live at each call, since the object can be deleted while gHot still
// names it.
GmHandle fsuHighlighted() { return gHot && gmIsLive(gHot) ? gHot : nullptr; }

void fsuInstallProc(HWND page)
{
    if (!page || !wsGetState(page)) return;
    // On a second call for the same window the base is already fsuWndProc; saving it would lose
    // the real procedure.
    if (wsGetBaseProc(page) != fsuWndProc) {
        gBaseProc = wsGetBaseProc(page);
        gBaseOf = page;
    }
    wsEnterMode(page, kFsuMode, fsuWndProc, 0, 0);
    SetWindowLongA(page, kWsLongBaseProc, reinterpret_cast<LONG>(fsuWndProc));
    gHot = nullptr;
}

void fsuRestoreBase(HWND page)
{
    // Acts only for the window whose procedure was saved. A second call finds gBaseOf null and
    // changes nothing.
    if (!page || page != gBaseOf || !gBaseProc) return;
    SetWindowLongA(page, kWsLongBaseProc, reinterpret_cast<LONG>(gBaseProc));
    gBaseProc = nullptr;
    gBaseOf = nullptr;
}

// Works on the current page only and counts the objects actually emptied. Objects without content
// are skipped, so a page with nothing filled gives 0 and leaves the form unmodified.
int fsuResetAll(HWND page)
{
    GmHandle cur = page ? wsGetCurPage(page) : nullptr;
    if (!cur) return 0;
    int n = 0;
    for (GmHandle h : fsuUserObjects(cur)) {
        if (!uoHasContent(h)) continue;
        // Invalidated while the content is still there, so the area it covers now is repainted.
        wsInvalidateObj(page, h);
        if (uoSetContent(h, nullptr)) ++n;
    }
    if (n) wsSetModified(page);
    return n;
}

LRESULT CALLBACK fsuWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Without a page state the handlers below have nothing to work on, so the message goes to the
    // base procedure.
    if (!wsGetState(w)) return callBase(w, msg, wp, lp);
    switch (msg) {
    case WM_SETFOCUS: onSetFocus(w); return 0;
    case WM_PAINT: rwsPaint(w); return 0;
    case WM_CLOSE: onClose(w); return 0;
    case WM_ERASEBKGND: wsEraseBkgnd(w, reinterpret_cast<HDC>(wp)); return 1;
    case WM_COMMAND: return onCommand(w, wp, lp);
    case WM_HSCROLL:
    case WM_VSCROLL: wsOnScroll(w, msg, LOWORD(wp), lp); return 0;
    case WM_MOUSEMOVE: onMouseMove(w, lp); return 0;
    case WM_LBUTTONDOWN: onClick(w, lp); return 0;
    // The page window's own clean-up runs on destruction.
    case WM_DESTROY: gHot = nullptr; return callBase(w, msg, wp, lp);
    case WM_NCDESTROY: {
        gHot = nullptr;
        // The base procedure runs first, because callBase still needs gBaseProc and gBaseOf; they
        // are cleared after it.
        const LRESULT r = callBase(w, msg, wp, lp);
        if (w == gBaseOf) {
            gBaseProc = nullptr;
            gBaseOf = nullptr;
        }
        return r;
    }
    // Other messages, key presses for example, go to the system's default and not to the page
    // window's base procedure.
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}
