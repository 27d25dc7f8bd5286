// The page-view window: its class, creation and destruction, and the
// accessors of its state block.
#include "workspace/wsview.h"
#include "workspace/wshooks.h"
#include <cstring>
#include "foundation/app.h"
#include "workspace/docframe.h"
#include "model/envdefaults.h"
#include "workspace/envview.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pg.h"
#include "model/obdraw.h"
#include "formlogic/fdolink.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/rulpair.h"
#include "workspace/wsshared.h"

namespace {
// Keeps the state of a page view in a memory block whose handle lies in the window's extra data. A
// window counts as a page view when its class atom is in the table filled by wsRegisterClass;
// wsGetState also checks the block, and the accessors build on it. wsOnCreate makes and fills the
// block; wsOnDestroy ends the mode, closes the form and frees it. View options live in the form's
// record, or in the default record while the view has no form.
const int kMaxViewClasses = 8;
// 0 marks a free slot, since no registered class has the atom 0.
ATOM g_classes[kMaxViewClasses] = {};
bool g_autoSaveBusy = false;

void rememberClass(ATOM atom)
{
    // The whole table is searched before a slot is taken: wsReRegisterClass can free a slot in the
    // middle, so a known atom may lie behind a free one.
    for (ATOM& a : g_classes)
        if (a == atom) return;
    for (ATOM& a : g_classes)
        if (!a) {
            a = atom;
            return;
        }
}

// The obDrawList hidden types come from the drawing window's state.
bool hiddenTypesOf(HWND window, const int16_t** types, int16_t* count)
{
    GmHandle ws = wsGetState(window);
    if (!ws) return false;
    int16_t n = 0;
    const int16_t* p = wsGetHiddenTypes(ws, &n);
    if (!p) return false;
    // The list stays put while the drawing runs; the lock is only for the copy.
    *types = p;
    *count = n;
    wsReleaseHiddenTypes(ws);
    return true;
}

// The form's view options, or the default form record without a form.
bool readFormHdr(HWND view, FormRec* out)
{
    GmHandle form = wsGetForm(view);
    if (form) {
        GmLock<FormRec> f(form);
        // A form that cannot be locked answers false and leaves out unset, unlike a missing form,
        // which yields the default record.
        if (!f) return false;
        *out = *f.get();
        return true;
    }
    envGetDefFormHdr(out);
    return true;
}

// Runs f on the locked form record in place, or on a copy of the default record that is then
// stored back. Without state, or when the form cannot be locked, f is not called and the setter
// changes nothing.
template <class F>
void editFormHdr(HWND view, F&& f)
{
    if (!wsGetState(view)) return;
    GmHandle form = wsGetForm(view);
    if (form) {
        GmLock<FormRec> r(form);
        if (r) f(r.get());
        return;
    }
    FormRec d;
    envGetDefFormHdr(&d);
    f(&d);
    envSetDefFormHdr(&d);
}

}  // namespace

void wsInitState(HWND view, WsState* s)
{
    s->length = kWsStateSize;
    s->type = kWsStateType;
    s->docWnd = GetParent(view);
    s->returnPage = -1;
    s->cmdResult = -1;
    s->scrollStyle = envGetScrollStyle();
    // The zoom is worked out in the current mapping, so that mapping is pushed first and popped
    // once the result is saved in the state.
    dcPushMapping();
    int16_t code = envGetZoomCode();
    int16_t percent = 100;
    // These codes get their percentage from dcZoomFromCode. -100 and -101 are kept as they are and
    // start at 100 percent. Another value, say 90, becomes -1 at 100 percent, and the stored
    // defaults are corrected to match.
    bool fixed = code == 125 || code == 150 || code == -20 || code == -21 ||
                 (code <= -1 && code >= -7);
    if (fixed) percent = dcZoomFromCode(code);
    else if (code != -100 && code != -101) {
        code = -1;
        envSetZoomCode(-1);
        envSetZoom(100);
    }
    s->zoomCode = code;
    dcSetZoom(view, percent);
    dcSaveMapping(&s->view);
    dcPopMapping();
}

WsState* wsLockState(HWND view)
{
    GmHandle h = wsGetState(view);
    // The size is checked before the type field is read, because a smaller block may not hold that
    // field.
    if (!h || gmSize(h) < sizeof(WsState)) return nullptr;
    WsState* s = static_cast<WsState*>(gmLock(h));
    if (s && s->type != kWsStateType) {
        // The lock is given back before null is returned, so a caller unlocks only after it got a
        // pointer.
        gmUnlock(h);
        return nullptr;
    }
    return s;
}

void wsUnlockState(HWND view)
{
    // The handle is looked up through the window again, so the window must still hold the block
    // that was locked.
    if (GmHandle h = wsGetState(view)) gmUnlock(h);
}

ATOM wsRegisterClass(HINSTANCE inst, const char* className, WNDPROC proc)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    // Room for the state handle, the base and saved procedures and the two mode words that
    // wsOnCreate sets.
    wc.cbWndExtra = kWsExtraBytes;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = envGetWsBkBrush();
    wc.hIcon = LoadIconA(inst, "XQZDOC_S");
    wc.hIconSm = wc.hIcon;
    wc.lpszClassName = className;
    ATOM atom = RegisterClassExA(&wc);
    // A failed registration gives 0, which must stay out of the table because it stands for a free
    // slot there.
    if (atom) rememberClass(atom);
    obSetHiddenTypesSource(hiddenTypesOf);
    return atom;
}

void wsReRegisterClass(HINSTANCE inst, const char* className, WNDPROC proc)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // The old atom leaves the table before the class goes, as the new registration may bring
    // another atom and a leftover one could later match a foreign class.
    if (ATOM a = static_cast<ATOM>(GetClassInfoExA(inst, className, &wc))) {
        for (ATOM& k : g_classes)
            if (k == a) k = 0;
    }
    // Windows refuses to unregister a class while a window of it exists, so the views of this
    // class must be destroyed before the call.
    UnregisterClassA(className, inst);
    wsRegisterClass(inst, className, proc);
}

HWND wsCreateWindow(HWND parent, const char* className, const RECT* rect, DWORD style)
{
    // Without a rectangle the window starts at 0, 0 with no size and has to be placed later. A
    // given one is turned into position and size: {10, 20, 110, 220} makes a window 100 wide and
    // 200 high.
    RECT r = rect ? *rect : RECT{0, 0, 0, 0};
    HWND view = CreateWindowExA(WS_EX_ACCEPTFILES, className, "", style, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, parent, nullptr,
                                reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)), nullptr);
    if (!view) msgErrorId(parent, kWsTextCannotCreate);
    return view;
}

bool wsIsPageView(HWND view)
{
    if (!view || !IsWindow(view)) return false;
    // The atom identifies the view, not the class name, so classes registered under different
    // names are all recognised.
    ATOM atom = static_cast<ATOM>(GetClassWord(view, GCW_ATOM));
    // An atom of 0 would match a free slot in the table, so it is turned away first.
    if (!atom) return false;
    for (ATOM a : g_classes)
        if (a == atom) return true;
    return false;
}

GmHandle wsGetState(HWND view)
{
    if (!wsIsPageView(view)) return nullptr;
    GmHandle h = reinterpret_cast<GmHandle>(GetWindowLongA(view, kWsLongState));
    // The lock serves only as a check that the block is usable. It ends on return, so the caller
    // gets the handle unlocked and locks it for its own access.
    WsLock s(h);
    return s ? h : nullptr;
}

void wsOnCreate(HWND view)
{
    // The procedure in force at creation is kept as the base one, which wsGetBaseProc answers
    // later even if the window has been subclassed since.
    SetWindowLongA(view, kWsLongBaseProc, GetWindowLongA(view, GWL_WNDPROC));
    SetWindowLongA(view, kWsLongSavedProc, 0);
    SetWindowWord(view, kWsWordMode, 0);
    SetWindowWord(view, kWsWordPrevMode, 0);
    GmHandle h = gmReAlloc(nullptr, kWsStateSize);
    // When memory runs out the window lives on without state, and the accessors answer their
    // defaults.
    if (!h) return;
    {
        GmLock<WsState> s(h);
        wsInitState(view, s.get());
    }
    // Stored last, so wsGetState finds no block until it has been filled.
    SetWindowLongA(view, kWsLongState, reinterpret_cast<LONG>(h));
}

void wsOnDestroy(HWND view)
{
    GmHandle h = wsGetState(view);
    if (!h) return;
    // These steps reach the state through the window, so they have to run before the block is
    // freed and its handle cleared.
    wsEndMode(view, 1);
    wsClearUndoSlot(view);
    wsClearModified(view);
    wsCloseForm(view);
    HWND output = nullptr, grid = nullptr;
    {
        WsLock s(h);
        if (s) {
            output = s->outputWnd;
            grid = s->panoramicWnd;
            // Both handles are taken out of the state, and the lock is released, before the
            // windows are destroyed: messages sent during their destruction then find neither a
            // dying window recorded nor the block held here.
            s->outputWnd = s->panoramicWnd = nullptr;
        }
    }
    if (output && IsWindow(output)) DestroyWindow(output);
    if (grid && IsWindow(grid)) DestroyWindow(grid);
    wsClearUndoSlot(view);
    wsFreeOwned(h);
    gmFree(h);
    SetWindowLongA(view, kWsLongState, 0);
}

WNDPROC wsGetBaseProc(HWND view)
{
    if (!wsIsPageView(view)) return nullptr;
    return reinterpret_cast<WNDPROC>(GetWindowLongA(view, kWsLongBaseProc));
}

int16_t wsGetMode(HWND view)
{
    if (!wsIsPageView(view)) return 0;
    // The mode lies in the window's extra data, so it can be read without a state block. The word
    // is unsigned and the cast restores negative modes: 65535 reads as -1.
    return static_cast<int16_t>(GetWindowWord(view, kWsWordMode));
}

void wsSetModeWord(HWND view, int16_t mode)
{
    if (wsIsPageView(view)) SetWindowWord(view, kWsWordMode, static_cast<WORD>(mode));
}

int16_t wsGetPrevMode(HWND view)
{
    if (!wsIsPageView(view)) return 0;
    return static_cast<int16_t>(GetWindowWord(view, kWsWordPrevMode));
}

void wsSetPrevMode(HWND view, int16_t mode)
{
    if (wsIsPageView(view)) SetWindowWord(view, kWsWordPrevMode, static_cast<WORD>(mode));
}

// The form handle is only stored, and the former form is not freed here. The link text belongs to
// the view: the new one is fetched before the lock, and the old one is freed after it.
void wsSetForm(HWND view, GmHandle form)
{
    GmHandle ws = wsGetState(view);
    if (!ws) return;
    GmHandle link = form ? fdoGetLinkText(form) : nullptr;
    GmHandle old = nullptr;
    {
        WsLock s(ws);
        s->form = form;
        old = s->dbLinkText;
        s->dbLinkText = link;
    }
    gmFree(old);
}

GmHandle wsGetForm(HWND view) { return wsGetForm(wsGetState(view)); }

void wsSetSelObj(HWND view, GmHandle obj)
{
    withState(view, [&](WsState* s) { s->selObj = obj; });
}

GmHandle wsGetSelObj(HWND view)
{
    GmHandle h = nullptr;
    withState(view, [&](WsState* s) { h = s->selObj; });
    return h;
}

void wsSetSelType(HWND view, int16_t type)
{
    withState(view, [&](WsState* s) { s->selType = type; });
}

int16_t wsGetSelType(HWND view)
{
    int16_t t = 0;
    withState(view, [&](WsState* s) { t = s->selType; });
    return t;
}

HWND wsGetDocWnd(HWND view)
{
    HWND doc = nullptr;
    withState(view, [&](WsState* s) { doc = s->docWnd; });
    char name[16];
    // A stored handle may outlive its window and be given to another one, so the class is checked
    // as well. A name too long for the buffer is cut to 15 characters and cannot equal the six of
    // "xqzdoc".
    if (!doc || !IsWindow(doc) || !GetClassNameA(doc, name, sizeof name)) return nullptr;
    return strcmp(name, "xqzdoc") == 0 ? doc : nullptr;
}

// Modified flag and title.
void wsSetModified(HWND view)
{
    GmHandle ws = wsGetState(view);
    if (!ws) return;
    // The flag is read before it is set, so the notice and the new title follow only the change
    // from clean to modified, while the state's own function runs on every call.
    bool was = wsIsModified(ws);
    wsSetModified(ws);
    if (was) return;
    // Posted rather than sent, so the command is handled after the present message and not in the
    // middle of the edit.
    if (appIsRuntime()) PostMessageA(view, WM_COMMAND, kWsCmdRtFirstChange, 0);
    wsUpdateTitle(view);
}

void wsClearModified(HWND view)
{
    GmHandle ws = wsGetState(view);
    if (!ws) return;
    bool was = wsIsModified(ws);
    GmHandle backup = nullptr;
    {
        WsLock s(ws);
        s->modified = s->modifiedSinceBackup = 0;
        // The name block is detached under the lock; dropping the backup and freeing the block
        // follow once the state is unlocked.
        backup = s->backupName;
        s->backupName = nullptr;
    }
    if (backup) {
        {
            GmLock<char> name(backup);
            if (name) wsShellDropBackup(name.get());
        }
        gmFree(backup);
    }
    if (was) wsUpdateTitle(view);
}

bool wsIsModified(HWND view) { return wsIsModified(wsGetState(view)); }

LRESULT wsUpdateTitle(HWND view)
{
    // Without a form there is no title to bring up to date.
    if (wsGetCurPageIndex(wsGetState(view)) == kWsNoForm) return 0;
    if (HWND doc = wsGetDocWnd(view)) docSetTitle(doc);
    if (appIsRuntime()) return SendMessageA(view, WM_COMMAND, kWsCmdRtRetitled, 0);
    return 0;
}

// Auto save.
int wsAutoSaveTick(HWND view)
{
    // The flag is shared by all views: a tick that arrives while a backup is running returns at
    // once and is not counted.
    if (g_autoSaveBusy) return 1;
    GmHandle ws = wsGetState(view);
    if (!ws) return 0;
    bool due = false;
    {
        WsLock s(ws);
        // The count stops at 32767 instead of wrapping round.
        if (s->autoSaveMinutes < 0x7FFF) ++s->autoSaveMinutes;
        // The count must exceed the interval: with 10, the eleventh tick after a reset is the
        // first that can be due. It goes on without changes, so a change made after a long idle
        // time is backed up at the next tick.
        due = s->autoSaveMinutes > wsShellAutoSaveInterval() && s->modifiedSinceBackup;
    }
    if (!due) return 0;
    g_autoSaveBusy = true;
    const int written = wsShellAutoSaveBackup(view) ? 1 : 0;
    g_autoSaveBusy = false;
    // Reset whether or not the backup was written: a write that failed has
    // told its failure once, and is tried again only after the next change
    // and interval, not every minute.
    withState(view, [](WsState* s) {
        s->autoSaveMinutes = 0;
        s->modifiedSinceBackup = 0;
    });
    return written;
}

void wsSetBackupName(HWND view, const char* name)
{
    GmHandle ws = wsGetState(view);
    if (!ws) return;
    // The state owns a copy of the name; a null or empty name leaves none stored.
    GmHandle block = name && name[0] ? gmFromStr(name) : nullptr;
    GmHandle old = nullptr;
    {
        WsLock s(ws);
        old = s->backupName;
        s->backupName = block;
    }
    gmFree(old);
}

void wsGetBackupName(HWND view, char* out)
{
    if (!out) return;
    out[0] = 0;
    GmHandle name = nullptr;
    withState(view, [&](WsState* s) { name = s->backupName; });
    GmLock<char> p(name);
    if (!p) return;
    // The search for the end stays inside the block, even if the text has no terminator. A longer
    // name is cut to kFlPathMax - 1 characters, which leaves room for the zero.
    size_t n = strnlen(p.get(), gmSize(name));
    if (n >= static_cast<size_t>(kFlPathMax)) n = kFlPathMax - 1;
    memcpy(out, p.get(), n);
    out[n] = 0;
}

// Wait cursor.
void wsBeginWait(HWND view)
{
    if (!wsGetState(view)) return;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Raises the cursor's display count by one, which wsEndWait takes back. The state holds a
    // single saved cursor, so the two calls go in pairs and are not nested.
    ShowCursor(TRUE);
    withState(view, [&](WsState* s) { s->savedCursor = old; });
}

void wsEndWait(HWND view)
{
    HCURSOR kept = nullptr;
    withState(view, [&](WsState* s) {
        kept = s->savedCursor;
        s->savedCursor = nullptr;
    });
    // Without a saved cursor nothing is undone, so an extra call does not lower the display count.
    if (!kept) return;
    // The three ShowCursor calls here come to minus one together, which cancels the plus one of
    // wsBeginWait.
    ShowCursor(FALSE);
    SetCursor(kept);
    ShowCursor(TRUE);
    ShowCursor(FALSE);
}

// View options of the form.
void wsSetSnap(HWND view, bool on)
{
    editFormHdr(view, [&](FormRec* f) {
        // viewOptions packs several settings: 0x2 snap, 0x4 rulers, 0x10 guides, 0x1 and 0x8 the
        // grid style. Each setter changes its own bits and has to keep the rest.
        f->viewOptions = on ? (f->viewOptions | 0x2) : (f->viewOptions & ~0x2);
    });
}

bool wsIsSnapOn(HWND view)
{
    FormRec f;
    return wsGetState(view) && readFormHdr(view, &f) && (f.viewOptions & 0x2);
}

void wsSetGuidesShown(HWND view, bool on)
{
    editFormHdr(view, [&](FormRec* f) {
        f->viewOptions = on ? (f->viewOptions | 0x10) : (f->viewOptions & ~0x10);
    });
}

bool wsGetGuidesShown(HWND view)
{
    FormRec f;
    return wsGetState(view) && readFormHdr(view, &f) && (f.viewOptions & 0x10);
}

void wsSetGridStyle(HWND view, int style)
{
    editFormHdr(view, [&](FormRec* f) {
        // Both grid bits are cleared first, so at most one is set afterwards: style 2 on options
        // 0x7 gives 0x6, then 0xE. A style other than 1 or 2 leaves both clear and reads back as
        // 0.
        uint16_t v = f->viewOptions & ~0x9;
        if (style == 1) v |= 0x1;
        if (style == 2) v |= 0x8;
        f->viewOptions = v;
    });
}

int wsGetGridStyle(HWND view)
{
    FormRec f;
    if (!wsGetState(view) || !readFormHdr(view, &f)) return 0;
    // Should a record carry both bits, 0x1 wins.
    if (f.viewOptions & 0x1) return 1;
    return (f.viewOptions & 0x8) ? 2 : 0;
}

void wsSetRulersShown(HWND view, bool on)
{
    const WsShellHooks& hooks = wsGetShellHooks();
    // The shell takes over only when it supplies both the reading and the setting hook.
    // wsGetRulersShown tests the same pair, so a value is read from where it was written.
    if (hooks.rulersShown && hooks.setRulersShown) {
        if (wsGetState(view)) hooks.setRulersShown(view, on);
        return;
    }
    editFormHdr(view, [&](FormRec* f) {
        f->viewOptions = on ? (f->viewOptions | 0x4) : (f->viewOptions & ~0x4);
    });
}

bool wsGetRulersShown(HWND view)
{
    if (!wsGetState(view)) return false;
    const WsShellHooks& hooks = wsGetShellHooks();
    if (hooks.rulersShown && hooks.setRulersShown) return hooks.rulersShown(view);
    FormRec f;
    return readFormHdr(view, &f) && (f.viewOptions & 0x4);
}

void wsSetDivisions(HWND view, int16_t n)
{
    editFormHdr(view, [&](FormRec* f) { f->view22 = n; });
}

int16_t wsGetDivisions(HWND view)
{
    FormRec f;
    if (!wsGetState(view) || !readFormHdr(view, &f)) return 0;
    return f.view22;
}

void wsSetFormUnit(HWND view, int16_t unit)
{
    // A unit of 0 is stored as inches.
    editFormHdr(view, [&](FormRec* f) { f->view24 = unit ? unit : static_cast<int16_t>(kUnitInches); });
}

int16_t wsGetFormUnit(HWND view)
{
    FormRec f;
    if (!wsGetState(view) || !readFormHdr(view, &f)) return 0;
    return f.view24;
}

uint8_t wsGetViewAlign(HWND view)
{
    FormRec f;
    if (!wsGetState(view) || !readFormHdr(view, &f)) return 0;
    return f.view20;
}

void wsSetSnapGrid(HWND view, bool snap, int16_t divisions)
{
    if (!wsGetState(view)) return;
    // 0 is replaced before the value goes to the form and to the rulers, so both work with the
    // same 16 divisions.
    if (divisions == 0) divisions = 16;
    wsSetSnap(view, snap);
    wsSetDivisions(view, divisions);
    rulPairSetSnap(wsGetRulerWnd(view), snap, divisions);
}

int wsGetSnapStep(HWND view, int32_t* x, int32_t* y)
{
    GmHandle ws = wsGetState(view);
    if (!ws) return 0;
    // The pixel sizes depend on the current mapping, so the view's own is selected first. With
    // snap off the step is one pixel in page units; with snap on, pgGetSnapStep is given the pair
    // to adjust.
    wsSelectMapping(view);
    int32_t dx = dcPixelWidth(), dy = dcPixelHeight();
    if (wsIsSnapOn(view)) pgGetSnapStep(ws, &dx, &dy);
    if (x) *x = dx;
    if (y) *y = dy;
    return 1;
}

void wsRulersOffForDisplay(GmHandle form)
{
    // Forms shown in a window fitted or sized to the page have no room for
    // rulers.
    if (!(fdoGetDisplayFlags(form) & (kFdoFittedDisplay | kFdoSizedDisplay))) return;
    // Works on the form's record directly, as it is given a form and no view; either display flag
    // is enough to clear the ruler bit.
    GmLock<FormRec> f(form);
    if (f) f->viewOptions &= ~0x4;
}

// Rulers.
HWND wsCreateRulers(HWND doc, HWND view, const RECT* rect, HFONT font, bool snap,
                    int16_t divisions)
{
    // Checked before the rulers are made, since a view without state could not record the corner
    // window.
    if (!wsGetState(view)) return nullptr;
    HWND corner = rulPairCreate(doc, rect, font, !appIsRuntime(), snap, divisions);
    if (!corner) return nullptr;
    // The link runs both ways: the corner learns its view, and the view records the corner,
    // through which the functions below find the rulers.
    rulPairSetWorkspace(corner, view);
    wsSetRulerWnd(view, corner);
    return corner;
}

void wsSetRulerWnd(HWND view, HWND corner)
{
    withState(view, [&](WsState* s) { s->rulerWnd = corner; });
}

HWND wsGetRulerWnd(HWND view)
{
    HWND w = nullptr;
    withState(view, [&](WsState* s) { w = s->rulerWnd; });
    return w;
}

void wsShowRulers(HWND view, const RECT* rect)
{
    if (HWND corner = wsGetRulerWnd(view)) rulPairShow(corner, rect, wsGetRulersShown(view));
}

void rulMoveTo(HWND view, const RECT* rect, int flags)
{
    if (HWND corner = wsGetRulerWnd(view)) rulPairPlace(corner, rect, flags);
}

void rulInvalidateAll(HWND view)
{
    if (HWND corner = wsGetRulerWnd(view)) rulPairInvalidateAll(corner);
}

HWND wsGetPanoramicWnd(HWND view)
{
    HWND w = nullptr;
    withState(view, [&](WsState* s) { w = s->panoramicWnd; });
    if (!w) return nullptr;
    char name[16];
    if (IsWindow(w) && GetClassNameA(w, name, sizeof name) && strcmp(name, "qzgridwin") == 0)
        return w;
    // A window that is gone, or whose handle now belongs to another class, is forgotten, so the
    // next call answers none without checking it again.
    withState(view, [&](WsState* s) { s->panoramicWnd = nullptr; });
    return nullptr;
}

void wsSetPanoramicWnd(HWND view, HWND grid)
{
    withState(view, [&](WsState* s) { s->panoramicWnd = grid; });
}
