// The slide show's window: opening over the desktop, painting with the
// page's transition, the strip, the pen, the tool menu, keys and commands,
// and closing back to the frame.
#include "runtime/pres.h"
#include <cstring>
#include "fillin/fispoint.h"
#include "fillin/fisstate.h"
#include "foundation/flfile.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "graphics/imgtrans.h"
#include "model/envsetup.h"
#include "model/pg.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/rws.h"
#include "runtime/rwsforms.h"
#include "workspace/clr.h"
#include "workspace/doc.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Runs one slide show at a time in its own popup window. presShow creates the window, sets its
// view state, enters the show mode with presWndProc, hides the frame and opens the form;
// presOnClose takes this back and shows the frame again. Page keys, strip buttons and the close
// command act through posted messages, and commands without a case here go on to rwsCommand. The
// window, its frame, the pen colour and the stroke state are shared by the handlers. Painting and
// erasing both ask transitionParams, so they agree on whether a transition plays.
const char kPageClass[] = "vxkz_ws";
HWND gShow = nullptr;
HWND gPresFrame = nullptr;
COLORREF gPenColor = RGB(0, 0, 255);
bool gStroking = false;
POINT gLast = {0, 0};
bool gMenuOpen = false;

bool viewLive(HWND w) { return w && IsWindow(w); }
// Posting lets the running handler return first, so a close command cannot destroy the window
// while a mouse handler still uses it.
void post(HWND w, int id) { PostMessageA(w, WM_COMMAND, static_cast<WPARAM>(id), 0); }
// The words are read as signed because a captured mouse can lie left of or above the window: -5
// would otherwise become 65531.
POINT pointOf(LPARAM lp) { return POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))}; }

// The frame of a page window shown in a document window.
HWND frameOf(HWND view)
{
    // The climb goes from the page window to its document window, that window's parent and then
    // the frame; a gap on the way gives no frame, and nothing is hidden.
    HWND doc = viewLive(view) ? wsGetDocWnd(view) : nullptr;
    HWND client = doc ? GetParent(doc) : nullptr;
    return client ? GetParent(client) : nullptr;
}

void takeText(GmHandle block, char* out, size_t size)
{
    out[0] = 0;
    GmLock<char> t(block);
    if (!t) return;
    // Longer text is cut to size - 1 characters, which leaves room for the zero.
    const size_t n = gmSize(block) < size - 1 ? gmSize(block) : size - 1;
    memcpy(out, t.get(), n);
    out[n] = 0;
}

PresStrip stripOf(HWND w)
{
    RECT c;
    GetClientRect(w, &c);
    return presStripLayout(c.right, c.bottom, wsGetPageCount(w));
}

bool transitionParams(HWND w, int32_t params[10])
{
    GmHandle page = wsGetCurPage(w);
    GmHandle effect = page ? pgGetEffect(page) : nullptr;
    const bool has = presEffectParams(effect, params);
    gmFree(effect);
    // The no-transition flag wins over a valid record; plainRepaint relies on this.
    return has && !fisGetNoTransition(w);
}

void drawButton(HDC dc, HINSTANCE inst, const char* name, const RECT& r)
{
    HBITMAP bmp = LoadBitmapA(inst, name);
    // Without the bitmap resource a raised grey face is drawn, so the button can still be seen and
    // clicked.
    if (!bmp) {
        RECT face = r;
        FillRect(dc, &face, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        DrawEdge(dc, &face, EDGE_RAISED, BF_RECT);
        return;
    }
    BITMAP info = {};
    GetObjectA(bmp, sizeof info, &info);
    if (HDC mem = CreateCompatibleDC(dc)) {
        HGDIOBJ old = SelectObject(mem, bmp);
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, info.bmWidth, info.bmHeight,
                   SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteObject(bmp);
}

void drawStrip(HWND w, HDC dc)
{
    const PresStrip s = stripOf(w);
    HINSTANCE inst = wndGetInstance(w);
    for (int i = 0; i < kPresBtnCount; ++i)
        if (s.shown[i]) drawButton(dc, inst, presButtonBitmap(i), s.rect[i]);
}

// The whole page into a white client-sized bitmap, then the transition.
void paintWithTransition(HWND w, HDC dc, const int32_t params[10])
{
    RECT c;
    GetClientRect(w, &c);
    HBITMAP bmp = CreateCompatibleBitmap(dc, c.right, c.bottom);
    HDC mem = bmp ? CreateCompatibleDC(dc) : nullptr;
    // When the bitmap or its memory context cannot be made, the page is painted directly and the
    // transition is left out.
    if (!mem) {
        if (bmp) DeleteObject(bmp);
        rwsPaintOn(w, dc, nullptr);
        return;
    }
    HGDIOBJ old = SelectObject(mem, bmp);
    FillRect(mem, &c, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    rwsPaintOn(w, mem, nullptr);
    // The bitmap must leave this context before the transition gets it, since GDI lets a bitmap be
    // selected into only one context at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
    imgPaintTransition(dc, bmp, &c, params);
    DeleteObject(bmp);
}

void presOnPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc) return;
    int32_t params[10];
    const int saved = SaveDC(dc);
    if (transitionParams(w, params)) paintWithTransition(w, dc, params);
    else rwsPaintOn(w, dc, &ps.rcPaint);
    // The strip is laid out in client pixels, so mapping or clipping left by the page painting is
    // undone before it is drawn.
    RestoreDC(dc, saved);
    drawStrip(w, dc);
    EndPaint(w, &ps);
}

LRESULT presOnEraseBkgnd(HWND w, WPARAM wp, LPARAM lp)
{
    int32_t params[10];
    // Erasing here would wipe the picture still on the screen before the transition paints over
    // it.
    if (transitionParams(w, params)) return 1;
    return wsCallBaseProc(w, WM_ERASEBKGND, wp, lp);
}

void plainRepaint(HWND w)
{
    fisSetNoTransition(w, true);
    InvalidateRect(w, nullptr, TRUE);
    // The paint has to happen while the flag is set; left to the message queue, it would come
    // after the flag is cleared and play the transition.
    UpdateWindow(w);
    fisSetNoTransition(w, false);
}

void setPenCursor(HWND w)
{
    HCURSOR c = wsIsPenMode(w) ? LoadCursorA(wndGetInstance(w), "pen") : nullptr;
    if (!c) c = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    // The default handling of WM_SETCURSOR puts back the class cursor on mouse moves, so the class
    // is changed too; SetCursor alone would not last.
    SetClassLongPtrA(w, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(c));
    SetCursor(c);
}

void togglePen(HWND w)
{
    wsSetPenMode(w, !wsIsPenMode(w));
    setPenCursor(w);
}

void openToolMenu(HWND w, POINT client)
{
    // The flag stays set until mnuTrackPopup returns, so a click handled in the meantime cannot
    // open a second menu.
    if (gMenuOpen) return;
    int16_t n = 0, zn = 0;
    const MenuItemDef* tool = presToolMenu(&n);
    const MenuItemDef* zoom = presZoomMenu(&zn);
    HMENU menu = mnuCreatePopup(tool, n);
    if (!menu) return;
    if (HMENU sub = mnuCreatePopup(zoom, zn)) {
        for (int i = 0; i < zn; ++i) CheckMenuItem(sub, static_cast<UINT>(i), MF_BYPOSITION | MF_UNCHECKED);
        // The mark is set by command after the marks are cleared by position; a zoom without an
        // entry here leaves none marked.
        CheckMenuItem(sub, static_cast<UINT>(envZoomToCmd(wsGetZoomCode(w))), MF_BYCOMMAND | MF_CHECKED);
        // Once attached, the submenu belongs to the tool menu, and the DestroyMenu below frees
        // both.
        ModifyMenuA(menu, kPresViewPos, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                    tool[kPresViewPos].text);
    }
    CheckMenuItem(menu, kPresCmdPenDraw, MF_BYCOMMAND | (wsIsPenMode(w) ? MF_CHECKED : MF_UNCHECKED));
    POINT screen = client;
    ClientToScreen(w, &screen);
    gMenuOpen = true;
    mnuTrackPopup(menu, w, screen, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    gMenuOpen = false;
    DestroyMenu(menu);
}

// A strip button's action; whether a command was posted.
bool runButton(HWND w, int button, POINT p)
{
    switch (button) {
    case kPresBtnPrev: post(w, 617); return true;
    case kPresBtnNext: post(w, 618); return true;
    case kPresBtnClose: post(w, kPresCmdClose); return true;
    case kPresBtnTool: openToolMenu(w, p); return false;
    default: return false;
    }
}

// A press is tried in a fixed order: strip button, pen stroke, then an object on the page. A press
// on an empty part of the page does nothing.
void presOnLButtonDown(HWND w, WPARAM wp, POINT p)
{
    const int button = presStripHit(stripOf(w), p);
    if (button >= 0) {
        // Pen mode ends before the button acts, so the page shown next is not drawn on by
        // accident.
        wsSetPenMode(w, false);
        setPenCursor(w);
        runButton(w, button, p);
        return;
    }
    if (wsIsPenMode(w)) {
        gStroking = true;
        gLast = p;
        // With the capture held, a release outside the window still arrives here and ends the
        // stroke.
        SetCapture(w);
        return;
    }
    dcPushMapping();
    wsSelectMapping(w);
    PagePoint pt = {0, 0};
    dcDevToPagePt(MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)), &pt);
    dcPopMapping();
    if (fisObjectAtPoint(w, pt)) rwsOnLButtonDown(w, wp, p);
}

// Windows sends the second press of a quick pair as a double click, so the strip is tested here
// too; otherwise fast clicking on the next button would lose every second press. Elsewhere the
// double click switches the pen.
void presOnLButtonDblClk(HWND w, POINT p)
{
    const int button = presStripHit(stripOf(w), p);
    if (button >= 0) {
        wsSetPenMode(w, false);
        setPenCursor(w);
        runButton(w, button, p);
        return;
    }
    togglePen(w);
}

void endStroke()
{
    if (!gStroking) return;
    // The flag is cleared first because ReleaseCapture sends WM_CAPTURECHANGED back to this window
    // at once.
    gStroking = false;
    if (GetCapture() == gShow) ReleaseCapture();
}

void presOnMouseMove(HWND w, WPARAM wp, POINT p)
{
    if (gStroking && (wp & MK_LBUTTON)) {
        HDC dc = GetDC(w);
        if (dc) {
            HPEN pen = CreatePen(PS_SOLID, 3, gPenColor);
            HGDIOBJ old = SelectObject(dc, pen);
            // Each move adds one segment from the last point straight onto the window. Nothing
            // records it, so a repaint of that area removes the stroke.
            MoveToEx(dc, gLast.x, gLast.y, nullptr);
            LineTo(dc, p.x, p.y);
            SelectObject(dc, old);
            DeleteObject(pen);
            ReleaseDC(w, dc);
        }
        gLast = p;
        return;
    }
    // A stroke still marked as running without the left button down has missed its release and is
    // ended here.
    if (gStroking) endStroke();
    if (wsIsPenMode(w)) setPenCursor(w);
    else rwsOnMouseMove(w, wp, p);
}

void presOnRButtonUp(HWND w, POINT p)
{
    dcPushMapping();
    wsSelectMapping(w);
    PagePoint pt = {0, 0};
    dcDevToPagePt(MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)), &pt);
    dcPopMapping();
    if (GmHandle obj = fisObjectAtPoint(w, pt)) {
        GmHandle link = fisLinkAtPoint(w, obj, pt);
        // Only the existence of a link matters, so its block is freed at once; a right click on a
        // link opens no menu.
        const bool has = link != nullptr;
        gmFree(link);
        if (has) return;
    }
    openToolMenu(w, p);
}

void presOnKeyDown(HWND w, UINT key)
{
    const int action = presKeyAction(key);
    if (action < 0) PostMessageA(w, WM_CLOSE, 0, 0);
    else if (action > 0) post(w, action);
}

void resetPage(HWND w)
{
    // The zoom goes back to 100 % before the page is fitted, because the fit converts the client
    // area with the mapping in force.
    wsSetZoom(w, wsZoomCodeOf(0, 100), 100, nullptr, nullptr, 1);
    pgFitInView(w, wsGetCurPage(w));
    plainRepaint(w);
}

LRESULT presOnCommand(HWND w, WPARAM wp, LPARAM lp)
{
    switch (LOWORD(wp)) {
    case kPresCmdZoomMenu: {
        int16_t n = 0;
        const MenuItemDef* zoom = presZoomMenu(&n);
        mnuPopupAt(w, lp, zoom, n);
        return 0;
    }
    case kPresCmdNothing: return 0;
    case kPresCmdRefresh: plainRepaint(w); return 0;
    case kPresCmdHelp: hlpShowKeyword(w, "Slide Show"); return 0;
    case kPresCmdPenDraw: togglePen(w); return 0;
    case kPresCmdPenColor: clrChooseColor(w, "Pen Color", &gPenColor); return 0;
    case kPresCmdClose: PostMessageA(w, WM_CLOSE, 0, 0); return 0;
    case kPresCmdResetPage: resetPage(w); return 0;
    default: return rwsCommand(w, wp, lp);
    }
}

void presOnClose(HWND w)
{
    // The stroke ends while gShow still names this window, which endStroke compares with the
    // capture. The form and history are then released before the window is destroyed, and the
    // frame is shown last.
    endStroke();
    rwsCloseForm(w);
    fisFreeHistory(w);
    DestroyWindow(w);
    if (gShow == w) gShow = nullptr;
    if (viewLive(gPresFrame)) ShowWindow(gPresFrame, SW_SHOW);
}

HWND createShowWindow(HWND frame)
{
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    HINSTANCE inst = frame ? wndGetInstance(frame) : GetModuleHandleA(nullptr);
    return CreateWindowExA(0, kPageClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MAXIMIZE,
                           desk.left, desk.top, desk.right - desk.left, desk.bottom - desk.top, nullptr, nullptr,
                           inst, nullptr);
}
}  // namespace

HWND presWindow() { return viewLive(gShow) ? gShow : nullptr; }
COLORREF presPenColor() { return gPenColor; }

int presShow(HWND view, LPARAM arg)
{
    // A show that already runs keeps its form: neither arg nor the view's page is looked at.
    if (viewLive(gShow)) {
        ShowWindow(gShow, SW_SHOWMAXIMIZED);
        return 1;
    }
    char path[kFlPathMax + 32] = {0};
    int16_t index = 0;
    GmHandle named = reinterpret_cast<GmHandle>(arg);
    if (named) {
        char text[kFlPathMax + 32];
        takeText(named, text, sizeof text);
        rwsParseTargetText(text, path, &index);
        // The page found in the text is dropped, so a named file starts at its first page.
        index = 0;
    } else if (viewLive(view)) {
        wsGetFileName(view, path);
        index = wsGetCurPageIndex(view);
    }
    HWND frame = frameOf(view);
    HWND w = createShowWindow(frame);
    if (!w) return 0;
    gShow = w;
    gPresFrame = frame;
    gStroking = false;
    wsSetRulersShown(w, false);
    wsSetFullScreen(w, true);
    wsSetPenMode(w, false);
    wsSetZoomCodeWord(w, wsZoomCodeOf(0, 100));
    wsSetZoomPercent(w, 100);
    // The mode is entered with presWndProc before the form is opened, so the window is already set
    // up as a show when the form loads.
    wsEnterMode(w, kPresMode, presWndProc, 0, 0);
    if (viewLive(frame)) ShowWindow(frame, SW_HIDE);
    SetWindowLongA(w, GWL_STYLE,
                   (GetWindowLongA(w, GWL_STYLE) & ~(WS_CAPTION | WS_BORDER | WS_DLGFRAME)) | WS_MAXIMIZE);
    // Opening a form may end with the window closed, so w is tested again before each further use.
    // A show of the view's own form also takes over its current entries: the open edit is
    // committed, and an image of the record is shown in the new window.
    if (path[0] && rwsOpenFileAt(w, path, index) && viewLive(w) && !named && viewLive(view)) {
        ibCommitEdit(view);
        if (GmHandle image = rcdMakeImage(view)) {
            if (viewLive(w)) rcdShowRecord(w, image, false);
            gmFree(image);
        }
    }
    // If the window did not survive the opening, the frame hidden above is shown again, or the
    // user would be left with neither.
    if (!viewLive(w)) {
        gShow = nullptr;
        if (viewLive(frame)) ShowWindow(frame, SW_SHOW);
        return 0;
    }
    // The page shows at 100 % without scroll bars: the keys and the strip
    // turn pages, the wheel with Ctrl zooms.
    ShowScrollBar(w, SB_BOTH, FALSE);
    SetWindowLongA(w, GWL_STYLE, GetWindowLongA(w, GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL));
    ShowWindow(w, SW_SHOWMAXIMIZED);
    SetForegroundWindow(w);
    SetFocus(w);
    return 1;
}

LRESULT CALLBACK presWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // A window without workspace state has nothing the handlers could work on, so its messages go
    // straight to the base procedure.
    if (!wsGetState(w)) return wsCallBaseProc(w, msg, wp, lp);
    switch (msg) {
    case WM_PAINT: presOnPaint(w); return 0;
    case WM_ERASEBKGND: return presOnEraseBkgnd(w, wp, lp);
    case WM_LBUTTONDOWN: presOnLButtonDown(w, wp, pointOf(lp)); return 0;
    case WM_LBUTTONDBLCLK: presOnLButtonDblClk(w, pointOf(lp)); return 0;
    case WM_LBUTTONUP: endStroke(); return 0;
    // The capture is already gone here, so only the flag is cleared.
    case WM_CAPTURECHANGED: gStroking = false; return 0;
    case WM_MOUSEMOVE: presOnMouseMove(w, wp, pointOf(lp)); return 0;
    case WM_RBUTTONUP: presOnRButtonUp(w, pointOf(lp)); return 0;
    case WM_KEYDOWN: presOnKeyDown(w, static_cast<UINT>(wp)); return 0;
    // Other keys do nothing in a show: no typing into its boxes.
    case WM_KEYUP:
    case WM_CHAR: return 0;
    case WM_COMMAND: return presOnCommand(w, wp, lp);
    case WM_CLOSE: presOnClose(w); return 0;
    case WM_MOUSEWHEEL:
        // Without Ctrl the wheel is swallowed and the page stays where it is.
        if (GET_KEYSTATE_WPARAM(wp) & MK_CONTROL) wsWheelZoom(w, HIWORD(wp));
        return 0;
    default:
        // This roll message has its amount in the low word, and Ctrl is asked of the keyboard
        // instead of being read from wp.
        if (whlIsRollMsg(msg)) {
            if (GetKeyState(VK_CONTROL) & 0x8000) wsWheelZoom(w, LOWORD(wp));
            return 0;
        }
        return wsCallBaseProc(w, msg, wp, lp);
    }
}
