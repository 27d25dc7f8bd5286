// The document window: creating it for a new or opened form, laying out its
// children, passing notices between page view and bars, activation, closing.
#include "workspace/doc.h"
#include <cstring>
#include "foundation/app.h"
#include "workspace/docframe.h"
#include "foundation/flfile.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pgs.h"
#include "model/pwform.h"
#include "workspace/dbar.h"
#include "workspace/wsedithooks.h"
#include "formlogic/fdolink.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/thumb.h"
#include "workspace/wspage.h"
#include "workspace/wshooks.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Builds and runs the MDI child that shows one form. docOpen loads or makes a form,
// docCreateWindow has the MDI client create the window, docOnCreate adds the page view during that
// call, and docSetForm then hands the form to the view and lays everything out. The child handles
// live in the window's extra bytes, and a missing one reads as null. This variable remembers the
// first untitled document, so that the first file opened can take its place.
HWND g_firstUntitled = nullptr;

// Reads a child handle from the extra bytes. The value may belong to a window already destroyed,
// so callers that need a live one check it themselves, as docGetView does.
HWND docLong(HWND doc, int index)
{
    if (!doc || !IsWindow(doc)) return nullptr;
    return reinterpret_cast<HWND>(GetWindowLongA(doc, index));
}

// The global MDI client is used only when it belongs to this frame; otherwise the frame's own
// child of class MDICLIENT is looked up.
HWND clientOf(HWND frame)
{
    HWND client = mwGetMDIClient();
    if (client && GetParent(client) == frame) return client;
    return FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
}

// True only for a live view with no changes and no first object. A document without a view counts
// as touched and is not reused.
bool isUntouched(HWND doc)
{
    HWND view = docGetView(doc);
    return view && !wsIsModified(view) && !wsGetFirstObj(view);
}

void docOnCreate(HWND doc, const CREATESTRUCTA* cs)
{
    // For an MDI child, lpCreateParams points to the MDICREATESTRUCT of the WM_MDICREATE call, and
    // its lParam is the view class name that docCreateWindow put there.
    const MDICREATESTRUCTA* mcs = cs ? static_cast<const MDICREATESTRUCTA*>(cs->lpCreateParams) : nullptr;
    const char* viewClass = mcs ? reinterpret_cast<const char*>(mcs->lParam) : nullptr;
    // Without a class name the window is still created, but has no view; docGetView then answers
    // null and docSetForm frees the form it is given.
    if (!viewClass || !viewClass[0]) return;
    RECT area;
    docAreaRect(doc, kDocAreaView, &area);
    HWND view = wsCreateWindow(doc, viewClass, &area,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    SetWindowLongA(doc, kDocLongView, reinterpret_cast<LONG>(view));
    if (!view) return;
    RECT rulers;
    docAreaRect(doc, kDocAreaRulers, &rulers);
    // The frame keeps the rulers' font in its window long 0.
    HWND frame = GetParent(GetParent(doc));
    HFONT font = frame ? reinterpret_cast<HFONT>(GetWindowLongA(frame, 0)) : nullptr;
    wsCreateRulers(doc, view, &rulers, font, false, 0);
}

// Windows sends the message to both documents in a switch, so each compares itself with the two
// handles. The gaining one reopens its page if it has a form; the losing one ends its mode before
// packing the form header.
void docOnActivate(HWND doc, HWND losing, HWND gaining)
{
    HWND view = docGetView(doc);
    if (!view) return;
    if (gaining == doc) {
        if (!wsGetForm(view)) return;
        wsOpenPage(view, wsGetCurPageIndex(view));
        wsSelectMapping(view);
        PostMessageA(view, WM_COMMAND, kWsCmdActivated, 0);
    } else if (losing == doc) {
        wsEndMode(view, 1);
        wsPackFormHeader(view);
        SendMessageA(view, WM_COMMAND, kWsCmdDeactivated, 0);
    }
}
}  // namespace

ATOM docRegisterClass(HINSTANCE inst)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = docWndProcMdi;
    wc.cbWndExtra = kDocExtraBytes;
    wc.hInstance = inst;
    wc.hIcon = LoadIconA(inst, "XQZDOC_S");
    wc.hIconSm = wc.hIcon;
    wc.lpszClassName = "xqzdoc";
    return RegisterClassExA(&wc);
}

HWND docGetView(HWND doc)
{
    HWND view = docLong(doc, kDocLongView);
    return view && IsWindow(view) ? view : nullptr;
}

void docSetFirstUntitled(HWND doc) { g_firstUntitled = doc; }

// Forgets the handle once its window is gone, so callers get a live window or null.
HWND docGetFirstUntitled()
{
    if (g_firstUntitled && !IsWindow(g_firstUntitled)) g_firstUntitled = nullptr;
    return g_firstUntitled;
}

int mwCountDocs(HWND client)
{
    int n = 0;
    // Owned windows are skipped because the MDI client also parents the title windows of minimized
    // children, which have an owner and are not documents.
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (!GetWindow(c, GW_OWNER)) ++n;
    return n;
}

int docCascadeRect(HWND client, RECT* out)
{
    if (!client || !out) return 0;
    RECT r;
    GetClientRect(client, &r);
    int n = mwCountDocs(client);
    // Each existing document shifts the new one by a step, while the right and bottom edges move
    // in by one step only. With two documents in an 800 x 600 client the result is 32, 32, 784,
    // 584. Once either side falls below kDocCascadeMin the answer is 0 and docCreateWindow uses
    // the system's default placement.
    r.left += kDocCascadeStep * n;
    r.top += kDocCascadeStep * n;
    r.right -= kDocCascadeStep;
    r.bottom -= kDocCascadeStep;
    if (r.right - r.left < kDocCascadeMin || r.bottom - r.top < kDocCascadeMin) return 0;
    *out = r;
    return 1;
}

HWND docCreateWindow(HWND frame, HWND client, const char* viewClass, const char* title,
                     const RECT* rect)
{
    if (!client) client = clientOf(frame);
    if (!client) return nullptr;
    MDICREATESTRUCTA mcs = {};
    mcs.szClass = "xqzdoc";
    mcs.szTitle = title && title[0] ? title : "Untitled";
    mcs.hOwner = GetModuleHandleA(nullptr);
    RECT r;
    if (rect) r = *rect;
    if (rect || docCascadeRect(client, &r)) {
        mcs.x = r.left;
        mcs.y = r.top;
        mcs.cx = r.right - r.left;
        mcs.cy = r.bottom - r.top;
    } else {
        mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
    }
    mcs.style = WS_CLIPCHILDREN;
    // With no active document the new one opens maximized, whatever rectangle was worked out
    // above.
    if (!SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) mcs.style |= WS_MAXIMIZE;
    mcs.lParam = reinterpret_cast<LPARAM>(viewClass);
    // The send returns only after docOnCreate has run, so the local structure and the class name
    // need to live no longer than this call, and the view exists when it returns.
    return reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

HWND docOpen(HWND frame, const char* viewClass, const char* fileName, const char* password,
             int flags, int* firstDoc, bool display, int newKind)
{
    (void)flags;
    // A caller that keeps no first-document word is treated as past the first document, so no
    // untitled window is reused for it.
    int first = firstDoc ? *firstDoc : kDocFirstDone;
    HWND client = clientOf(frame);
    if (!fileName || !fileName[0]) {
        GmHandle form = frmCreateNew(newKind != 0);
        if (!form) return nullptr;
        HWND doc = docCreateWindow(frame, client, viewClass, "Untitled", nullptr);
        if (!doc) {
            // No window took the form, so it is freed here. After docSetForm the caller must not
            // free it.
            frmFree(form);
            return nullptr;
        }
        docSetForm(doc, form);
        // Only the very first document, when untitled, becomes a candidate for reuse; another new
        // form moves the word on to done and ends that chance.
        if (first == kDocFirstNone) {
            docSetFirstUntitled(doc);
            first = kDocFirstUntitled;
        } else {
            first = kDocFirstDone;
        }
        if (firstDoc) *firstDoc = first;
        return doc;
    }
    GmHandle form = nullptr;
    // A given password, even an empty one, takes this path and is checked here. A null one leaves
    // the check to qzfOpenFormChecked with the password kept for the session, if there is one.
    if (password) {
        form = qzfOpenForm(frame, fileName, 0, nullptr);
        // The password is checked against the form's verifier, never as text.
        if (form && frmHasPassword(form) && !frmCheckPassword(form, password)) {
            MessageBeep(0);
            frmFree(form);
            form = nullptr;
        }
    } else {
        char kept[kMwOpenPasswordMax + 1] = {};
        bool haveKept = mwGetOpenPassword(kept, sizeof kept);
        form = qzfOpenFormChecked(frame, fileName, 0, nullptr, haveKept ? kept : nullptr);
        // Wipes the stack copy whether or not the open worked; SecureZeroMemory is not optimized
        // away as a plain memset could be.
        SecureZeroMemory(kept, sizeof kept);
    }
    if (!form) return nullptr;
    if (display) wsRulersOffForDisplay(form);
    HWND doc = nullptr;
    HWND untitled = docGetFirstUntitled();
    if (first == kDocFirstUntitled && untitled) {
        HWND view = docGetView(untitled);
        // The mode ends before the untouched test, so the test sees the state the document is left
        // in.
        wsEndMode(view, 1);
        if (isUntouched(untitled)) {
            SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(untitled), 0);
            doc = untitled;
        }
    }
    RECT sized;
    const RECT* place = nullptr;
    // Sizing applies only to a window still to be made; a reused untitled window keeps its place.
    // If no fit is found, place stays null and the cascade decides.
    if (!doc && display && fdoGetDisplayFlags(form)) {
        // Page 0 stays loaded: the document opens on it.
        GmHandle dir = nullptr;
        {
            GmLock<FormRec> f(form);
            if (f) dir = f->pageDir;
        }
        GmHandle page = dir ? wsGetPageOf(form, dir, 0) : nullptr;
        int hBar, vBar;
        if (docCalcFitRectDef(client, form, page, &sized, &hBar, &vBar)) place = &sized;
    }
    if (!doc) doc = docCreateWindow(frame, client, viewClass, fileName, place);
    // From here on no later open replaces the untitled document, even when this one failed to get
    // a window.
    docSetFirstUntitled(nullptr);
    if (firstDoc) *firstDoc = kDocFirstDone;
    if (!doc) {
        frmFree(form);
        return nullptr;
    }
    docSetForm(doc, form);
    return doc;
}

HWND docOpenByName(HWND frame, const char* viewClass, const char* fileName, int flags,
                   int* firstDoc, bool display, int newKind)
{
    return docOpen(frame, viewClass, fileName, nullptr, flags, firstDoc, display, newKind);
}

void docCreateBars(HWND doc)
{
    // Each bar is made only when its slot is empty, so docSetForm can call this every time a form
    // is set.
    if (!docLong(doc, kDocLongBottomBar))
        SetWindowLongA(doc, kDocLongBottomBar, reinterpret_cast<LONG>(btoolCreate(doc)));
    if (!docLong(doc, kDocLongRightBar))
        SetWindowLongA(doc, kDocLongRightBar, reinterpret_cast<LONG>(rtoolCreate(doc)));
}

// Takes over the form: the view receives it, or it is freed when there is no view. The bars come
// first because docAreaRect leaves room only for bars that exist, and the old form is closed
// before the new one is attached.
void docSetForm(HWND doc, GmHandle form)
{
    HWND view = docGetView(doc);
    docCreateBars(doc);
    if (!view) {
        frmFree(form);
        return;
    }
    wsCloseForm(view);
    wsAttachForm(view, form, 0);
    docLayoutWsRulers(doc);
    docSetTitle(doc);
    wsEditSetCurrent(view, nullptr);
    PostMessageA(view, WM_COMMAND, kWsCmdSelectTool, 0);
    rulInvalidateAll(view);
    InvalidateRect(view, nullptr, TRUE);
    PostMessageA(GetParent(GetParent(doc)), WM_COMMAND, 883, 0);
}

void docAreaRect(HWND doc, int area, RECT* out)
{
    if (!out) return;
    RECT r = {0, 0, 0, 0};
    if (doc) GetClientRect(doc, &r);
    // The bars take the bottom and right edges once they are made.
    if (docLong(doc, kDocLongBottomBar)) r.bottom -= btoolHeight();
    if (docLong(doc, kDocLongRightBar)) r.right -= rtoolWidth();
    if (area == kDocAreaPanoramic) {
        *out = r;
        return;
    }
    // Only the view moves in for the rulers, by 16 pixels at the left and top. The ruler area
    // keeps the full rectangle left over by the bars.
    if (area == kDocAreaView && wsGetRulersShown(docGetView(doc))) {
        r.left += kDocRulerSize;
        r.top += kDocRulerSize;
    }
    *out = r;
}

// Places the bars first, then fits the view, the rulers and the panoramic window into the
// remaining area. It can run at any time, since each missing part is skipped.
int docLayout(HWND doc)
{
    if (HWND bar = docLong(doc, kDocLongBottomBar)) btoolPlace(bar);
    if (HWND bar = docLong(doc, kDocLongRightBar)) rtoolPlace(bar);
    HWND view = docGetView(doc);
    if (!view) return 1;
    RECT r;
    docAreaRect(doc, kDocAreaView, &r);
    wsMoveTo(view, &r);
    if (wsGetRulersShown(view)) {
        RECT rulers;
        docAreaRect(doc, kDocAreaRulers, &rulers);
        rulMoveTo(view, &rulers, 3);
    }
    if (HWND grid = wsGetPanoramicWnd(view)) {
        RECT p;
        docAreaRect(doc, kDocAreaPanoramic, &p);
        SendMessageA(grid, WM_COMMAND, 5004, reinterpret_cast<LPARAM>(&p));
    }
    return 1;
}

void docMoveAndLayout(HWND doc, const RECT* rect)
{
    if (rect) MoveWindow(doc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    docLayout(doc);
}

void docLayoutWsRulers(HWND doc)
{
    HWND view = docGetView(doc);
    if (!view) return;
    RECT rulers;
    docAreaRect(doc, kDocAreaRulers, &rulers);
    // Both branches make the same two calls in opposite order. With rulers off, wsShowRulers goes
    // first, so that docLayout, which asks for the ruler state again, works with what that call
    // left.
    if (wsGetRulersShown(view)) {
        docLayout(doc);
        wsShowRulers(view, &rulers);
    } else {
        wsShowRulers(view, &rulers);
        docLayout(doc);
    }
}

// Answers 0 when the command is finished; any other value makes the window procedure pass it on to
// DefMDIChildProc. Ids 42 to 48 go to the bottom bar and 53 to 58 to the right bar, and they end
// here even when the bar is missing.
LRESULT docOnCommand(HWND doc, WPARAM wp, LPARAM lp)
{
    int id = LOWORD(wp);
    HWND view = docGetView(doc);
    if (id >= 42 && id <= 48) {
        if (HWND bar = docLong(doc, kDocLongBottomBar)) SendMessageA(bar, WM_COMMAND, wp, lp);
        return 0;
    }
    if (id >= 53 && id <= 58) {
        if (HWND bar = docLong(doc, kDocLongRightBar)) SendMessageA(bar, WM_COMMAND, wp, lp);
        return 0;
    }
    if (!view) return 0;
    if (!thumbPassesCommand(view, id)) return 0;
    const WsShellHooks& hooks = wsGetShellHooks();
    return hooks.command ? hooks.command(view, wp, lp) : 1;
}

// Answers 0 when the document stays open or is already gone. Without a view it answers 1 and
// destroys nothing, leaving that to the default handling of WM_CLOSE.
int docClose(HWND doc)
{
    if (!doc || !IsWindow(doc)) return 0;
    if (!docQueryClose(doc)) return 0;
    // The question ran a message loop: look the windows up again.
    if (!IsWindow(doc)) return 0;
    HWND view = docGetView(doc);
    if (!view) return 1;
    // Both parents are fetched now because the document handle is no longer valid after
    // WM_MDIDESTROY.
    HWND client = GetParent(doc);
    HWND frame = GetParent(client);
    SendMessageA(view, WM_CLOSE, 0, 0);
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(doc), 0);
    PostMessageA(frame, WM_COMMAND, kWsCmdDocClosed, 0);
    return 1;
}

// A view without a document window counts as iconic.
bool wsIsDocIconic(HWND view)
{
    HWND doc = wsGetDocWnd(view);
    return !doc || IsIconic(doc);
}

void wsActivateDoc(HWND view)
{
    HWND doc = wsGetDocWnd(view);
    if (doc) SendMessageA(GetParent(doc), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(doc), 0);
    else if (view) SetFocus(view);
}

LRESULT CALLBACK docWndProcMdi(HWND doc, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: docOnCreate(doc, reinterpret_cast<const CREATESTRUCTA*>(lp)); return 0;
    // The default procedure must still see WM_SIZE, as MDI children depend on it for maximizing
    // and restoring.
    case WM_SIZE: docLayout(doc); break;
    case WM_SETFOCUS:
        if (HWND view = docGetView(doc)) SetFocus(view);
        return 0;
    case WM_CLOSE: {
        HWND view = docGetView(doc);
        int closed = docClose(doc);
        // A page view that was closed destroyed the document already.
        if (!closed || view) return 0;
        // Reached only when closing was allowed and there was no view, so DefMDIChildProc destroys
        // the window.
        break;
    }
    case WM_COMMAND:
        if (docOnCommand(doc, wp, lp) == 0) return 0;
        break;
    case WM_MDIACTIVATE:
        docOnActivate(doc, reinterpret_cast<HWND>(wp), reinterpret_cast<HWND>(lp));
        return 0;
    default: break;
    }
    return DefMDIChildProcA(doc, msg, wp, lp);
}
