// The runtime frame's dispatcher: the application's own commands, and every
// other command forwarded to the active page window.
#include "runtime/rmwcmd.h"
#include "editor/txedittext.h"
#include "editor/txeditlife.h"
#include "fillin/fisstate.h"
#include "fillin/ibinplace.h"
#include "runtime/rwspagecmd.h"
#include <cstdio>
#include <cstring>
#include "shell/fav.h"
#include "shell/mwhand.h"
#include "fillin/msgline.h"
#include "formlogic/tkn.h"
#include "shell/about.h"
#include "shell/tipshow.h"
#include "workspace/drvcmd.h"
#include "workspace/pcal.h"
#include "workspace/thumb.h"
#include "foundation/app.h"
#include "shell/mwproc.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "model/envsetup.h"
#include "shell/envzoomcmd.h"
#include "editor/spcheck.h"
#include "foundation/flfile.h"
#include "foundation/mru.h"
#include "foundation/msg.h"
#include "foundation/prn.h"
#include "foundation/wnd.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/qview.h"
#include "runtime/fsu.h"
#include "rtcommands/rcmdcartcmds.h"
#include "rtcommands/rcmdexec.h"
#include "runtime/rmwframe.h"
#include "runtime/rmwsearch.h"
#include "runtime/rmwlibwnd.h"
#include "runtime/rmwrecent.h"
#include "runtime/rtstart.h"
#include "runtime/rmwruler.h"
#include "runtime/rmwenv.h"
#include "runtime/rmwview.h"
#include "runtime/rwsforms.h"
#include "runtime/rtcmdhost.h"
#include "workspace/doc.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/docframe.h"
#include "workspace/wsview.h"

namespace {
const int kDocLimit = 32;
const int kTooManyDocs = 894;
const int kAtomTextMax = 520;

bool isIconicView(HWND view) { return view && wsIsDocIconic(view); }

GmHandle blockOf(LPARAM lp) { return reinterpret_cast<GmHandle>(lp); }

void openPathBlock(HWND frame, HWND client, LPARAM lp)
{
    // The open entry frees the block; a refused open leaves it to us.
    GmHandle h = blockOf(lp);
    if (!rmwDocLimitReached(client))
        rwsOpenCmd(frame, h);
    else
        gmFree(h);
}

// The product's web page: an address kept in the setting "WebSite", none by
// default; without one the local help's contents page is the home.
void showHome(HWND frame)
{
    char address[kCfgMaxText] = "";
    if (cfgGetStr("WebSite", address) > 0 && address[0]) wndOpenUrl(frame, address);
    else hlpCommand(frame, 800);
}

int scrollStyleOf(int id) { return id == 1226 ? 0 : id == 1227 ? 1 : 2; }

void setMenuLanguage(HWND frame, int id)
{
    // Only the English menu ships; the others leave the menu as it is.
    if (id != 1919 && id != 1922) return;
    char cls[64] = "";
    GetClassNameA(frame, cls, sizeof cls);
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE));
    HMENU menu = LoadMenuA(inst, cls);
    if (!menu) return;
    HMENU old = GetMenu(frame);
    SetMenu(frame, menu);
    if (old) DestroyMenu(old);
    cfgSetStr("MenuLanguage", cls);
    cfgSetInt("MenuLanguage_id", 1);
}

// A document window of the client (icon titles are owned windows); with
// forms only, one that shows a form.
bool anyDocWindow(HWND client, bool forms)
{
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
        if (!GetWindow(c, GW_OWNER) && (!forms || docGetView(c))) return true;
    return false;
}

// Without a form the scroll style only waits for the forms opened next.
const char* scrollStyleNote(int id)
{
    switch (id) {
    case 1226: return "Single Page: forms opened from now on show one page at a time.";
    case 1227: return "Facing Pages: forms opened from now on show their pages side by side.";
    default: return "Continuous: forms opened from now on show their pages one below the other.";
    }
}

// The frame's own commands; false when the id is not one of them.
bool frameCommand(HWND frame, HWND client, HWND view, int id, LPARAM lp)
{
    if (id >= 120 && id <= 128) {
        if (!rmwDocLimitReached(client)) rmwOpenRecent(frame, static_cast<int16_t>(id));
        return true;
    }
    if (id >= 9280 && id <= 9287) {
        rmwOpenRecentProject(id - 9280, frame);
        return true;
    }
    if (id >= 1919 && id <= 1924) {
        setMenuLanguage(frame, id);
        return true;
    }
    if (id >= 9321 && id <= 9324) {
        fsuToolCommand(frame, id);
        return true;
    }
    switch (id) {
    case 95: rmwOpenSampleMenu(frame); return true;
    case 98: rmwOnCmdLine(frame, blockOf(lp)); return true;
    case 111: openPathBlock(frame, client, lp); return true;
    case 9100:
        if (!rmwDocLimitReached(client)) rwsOpenCmd(frame, nullptr);
        return true;
    case 130:
        if (!rmwDocLimitReached(client))
            rwsOpenNamedPageNew(frame, blockOf(lp));
        else
            gmFree(blockOf(lp));
        return true;
    case 136: {
        const char* path = reinterpret_cast<const char*>(lp);
        if (!rmwDocLimitReached(client) && path && path[0] && flExists(path)) rwsOpenNew(frame, path, 0, 0);
        wndActivateApp(frame);
        return true;
    }
    case 790: {
        ATOM atom = static_cast<ATOM>(lp);
        char line[kAtomTextMax + 1] = "";
        if (atom) GlobalGetAtomNameA(atom, line, sizeof line);
        if (atom) GlobalDeleteAtom(atom);
        rmwOpenHandedOver(frame, client, line);
        return true;
    }
    case 113: prnSetupCommand(view ? view : frame); return true;
    case 115: rmwFaxSetup(view ? view : frame, 0); return true;
    case 138:
        // With no form open there is nothing to close: the message line says so.
        if (!anyDocWindow(client, true))
            msgwSetText("Close All closes the forms shown: no form is open.");
        else
            rmwCloseAllDocs(frame, client);
        return true;
    case 152:
    case 159: rmwLibraryWindow(frame); return true;
    case 170: favRun(frame); return true;
    case 191:
        if (!isIconicView(view)) {
            POINT p;
            GetCursorPos(&p);
            rmwZoomPopup(frame, p);
        }
        return true;
    case 606: rmwToggleRuler(frame, view); return true;
    case 607: rmwToggleStatus(frame); return true;
    case 609: rmwToggleToolBar(frame); return true;
    case 656: rmwEnvironmentSheet(frame, view); return true;
    case 657: rmwEditLabelSource(frame); return true;
    case 727: spChooseDictionary(frame); return true;
    case 728: spChooseLanguage(frame); return true;
    case 735:
        if (!isIconicView(view)) {
            POINT p;
            GetCursorPos(&p);
            spSpellPopup(frame, p);
        }
        return true;
    case 799: showHome(frame); return true;
    case 800:
    case 802:
    case 807:
    case 808: hlpCommand(frame, id); return true;
    case 809: aboutShow(frame, 0); return true;
    case 860: rmwRedrawTest(frame); return true;
    case 914:
    case 969: rmwLayout(frame); return true;
    case 933: rmwAfterDocClosed(frame, client); return true;
    case 936:
        if (lp) rmwNavPaneRect(frame, reinterpret_cast<RECT*>(lp));
        return true;
    case 937:
        if (lp) cfgGetStr("Navctrl_LastAddedFFN", reinterpret_cast<char*>(lp));
        return true;
    case 938:
        if (lp) cfgSetStr("Navctrl_LastAddedFFN", reinterpret_cast<const char*>(lp));
        return true;
    case 943: pcalOpen(frame, -1, -1); return true;
    // The popup calendar's picked date is received and goes no further.
    case 944: case 946: return pcalIsSending();
    case 947: return true;
    case 950: rtStartupDialog(frame); return true;
    case 981: tipShow(frame); return true;
    case 1120: {
        char path[kFlPathMax] = "";
        if (histShow(frame, path) && path[0] && !rmwDocLimitReached(client)) rwsOpenNew(frame, path, 0, 0);
        return true;
    }
    case 1121:
        if (msgMessage(frame, "Are you sure you want to clear the history?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            histDelete();
        return true;
    case 1122: return true;
    case 1226:
    case 1227:
    case 1228:
        envSetScrollStyle(static_cast<int16_t>(scrollStyleOf(id)));
        if (view)
            wsSetScrollStyle(view, static_cast<int16_t>(scrollStyleOf(id)));
        else
            msgwSetText(scrollStyleNote(id));
        return true;
    case 1229: hlpShowKeyword(frame, "Scroll Style"); return true;
    case 2000:
    case 2001:
        // With no window to arrange the message line says so.
        if (!anyDocWindow(client, false))
            msgwSetText(id == 2000 ? "Tile arranges the forms' windows side by side: no form is open."
                                   : "Cascade arranges the forms' windows one over another: no form is open.");
        else
            SendMessageA(client, id == 2000 ? WM_MDITILE : WM_MDICASCADE, 0, 0);
        return true;
    case 2003: SendMessageA(client, WM_MDIICONARRANGE, 0, 0); return true;
    case 9077: {
        HWND target = reinterpret_cast<HWND>(lp);
        if (target && IsWindow(target)) rmwCloseView(frame, target);
        return true;
    }
    case 9208: {
        HWND doc = reinterpret_cast<HWND>(lp);
        if (doc && IsWindow(doc)) rmwCloseView(frame, docGetView(doc));
        return true;
    }
    case 9101:
        // In set-up, closing the form is finishing the set-up.
        if (view && rmwIsSetupState(frame)) SendMessageA(view, WM_COMMAND, 9101, 0);
        else if (view && !wsGetDocWnd(view)) SendMessageA(view, WM_COMMAND, 9233, 0);
        else if (view) rmwCloseView(frame, view);
        return true;
    case 9095: {
        GmHandle h = blockOf(lp);
        char path[kFlPathMax] = "";
        if (h) {
            GmLock<char> text(h);
            if (text) strncpy(path, text.get(), sizeof path - 1);
        }
        gmFree(h);
        rmwOpenProject(frame, path[0] ? path : nullptr);
        return true;
    }
    case 9096: rmwNewProject(frame); return true;
    case 9097: rmwOpenProject(frame, reinterpret_cast<const char*>(lp)); return true;
    case 9098: rmwCloseProject(frame); return true;
    case 9103: {
        if (view) {
            char path[kFlPathMax] = "";
            if (wsGetFileName(view, path) && path[0]) rtLaunchDesigner(frame, path);
        } else {
            rtLaunchDesigner(frame, nullptr);
        }
        return true;
    }
    case 9110: rmwPostClose(frame); return true;
    case 9195: rtOpenStartFile(frame, 1); return true;
    case 9196: tknEditorDlg(frame); return true;
    case 9210:
    case 9412:
        // The DataView comes to the front, the one already showing the
        // database too.
        if (HWND dv = dvShowDb(view ? view : frame, view, nullptr)) SetForegroundWindow(dv);
        return true;
    case 9213: qvOpen(frame, reinterpret_cast<const char*>(lp)); return true;
    case 9310:
        if (!rmwDocLimitReached(client))
            rwsGoToNew(frame, blockOf(lp), 0);
        else
            rwsFreeGoTo(blockOf(lp));
        return true;
    case 9320: fsuOpen(frame); return true;
    case 9430: rmwToggleCmdWin(frame); return true;
    case 9731: {
        GmHandle remaining = rmwGetHandOver(frame, nullptr, nullptr, nullptr, nullptr, nullptr);
        HWND doc = remaining && rmwGetHandOverFile(frame) ? rmwActivateHandOverDoc(frame) : nullptr;
        rcmdTakeHandOver(doc ? docGetView(doc) : nullptr, 0);
        return true;
    }
    default: return false;
    }
}
}  // namespace

bool rmwDocLimitReached(HWND client)
{
    if (!client || mwCountDocs(client) <= kDocLimit) return false;
    // The text is the shared string table's (the design frame's limit shows it too).
    char text[256] = "";
    if (!LoadStringA(GetModuleHandleA(nullptr), kTooManyDocs, text, sizeof text))
        strcpy(text, "Too many document opened.  Close or save one of the document before opening another.");
    msgMessage(GetParent(client), text, MB_OK | MB_ICONINFORMATION);
    return true;
}

void rmwOpenSampleMenu(HWND frame)
{
    char path[MAX_PATH] = "";
    appJoinExeDir(path, "sample\\samplemenu.qz");
    GmHandle h = path[0] ? gmFromStr(path) : nullptr;
    if (h) SendMessageA(frame, WM_COMMAND, 111, reinterpret_cast<LPARAM>(h));
}

void rmwOnCmdLine(HWND, GmHandle text) { gmFree(text); }

void rmwAfterDocClosed(HWND frame, HWND client)
{
    if (!client || mwCountDocs(client) == 0) rmwResetTools(frame);
}

void rmwRedrawTest(HWND frame)
{
    if (msgMessage(frame, "Testing redraw, OK to continue", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    HWND view = mwGetActiveWs();
    if (!view) return;
    for (int i = 0; i < 100; ++i) {
        InvalidateRect(view, nullptr, TRUE);
        UpdateWindow(view);
    }
}

void rmwPostClose(HWND frame) { PostMessageA(frame, WM_CLOSE, 0, 0); }

void rmwOpenHandedOver(HWND frame, HWND client, const char* line)
{
    if (!rmwDocLimitReached(client) && line && line[0] && flExists(line)) rwsOpenNew(frame, line, 0, 0);
    wndActivateApp(frame);
}

LRESULT rmwOnCopyData(HWND frame, const COPYDATASTRUCT* data)
{
    if (!data || data->dwData != 790 || !data->lpData || data->cbData == 0) return FALSE;
    // The sender's bytes, taken only up to their own end; a line too long for a path is dropped.
    char line[kFlPathMax];
    if (mwReadCopyData(data, line, sizeof line))
        rmwOpenHandedOver(frame, FindWindowExA(frame, nullptr, "MDICLIENT", nullptr), line);
    return TRUE;
}

bool rmwCloseView(HWND frame, HWND view)
{
    if (!view || !IsWindow(view)) return false;
    // Items left in a shopping cart are offered for saving first.
    scClosePrompt(view);
    if (!IsWindow(view) || !rcdQuerySave(view, 0)) return false;
    // The document window is looked up first: closing the form drops the
    // page window's record that names it.
    HWND doc = wsGetDocWnd(view);
    rwsCloseFile(view, 0);
    if (!doc || !IsWindow(doc)) return true;
    HWND client = GetParent(doc);
    SendMessageA(view, WM_CLOSE, 0, 0);
    if (IsWindow(doc)) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(doc), 0);
    PostMessageA(frame, WM_COMMAND, 933, 0);
    return true;
}

bool rmwCloseAllDocs(HWND frame, HWND client)
{
    if (!client) return true;
    for (;;) {
        HWND doc = nullptr;
        for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (!GetWindow(c, GW_OWNER) && docGetView(c)) {
                doc = c;
                break;
            }
        if (!doc) return true;
        if (!rmwCloseView(frame, docGetView(doc))) return false;
    }
}

namespace {
const char* needsForm(int id)
{
    switch (id) {
    case 9254: return "Create Report makes a report of the form shown: open a form first.";
    case 720: return "Check Spelling checks the fields of the form shown: open a form first.";
    case 877: return "Full Screen shows the form over the whole screen: open a form first.";
    case 866: return "Panoramic View shows the pages of the form shown: open a form first.";
    default: return nullptr;
    }
}
}  // namespace

LRESULT rmwCommand(HWND frame, HWND client, HWND view, WPARAM wp, LPARAM lp)
{
    const int id = LOWORD(wp);
    if (id == 80) return 1;
    if (frameCommand(frame, client, view, id, lp)) {
        // A form opened or closed: the tools follow the window now active.
        if (HWND active = mwGetActiveWs()) rmwUpdateTools(active, 0);
        return 0;
    }
    // Custom output drivers take their own ids with the active page window.
    if (id >= kDrvCmdSetup && id <= kDrvCmdInRange) {
        if (id == kDrvCmdBuildMenu) return 0;
        prnDriverCommand(frame, view ? static_cast<void*>(wsGetDocWnd(view)) : nullptr, id, 0);
        return 0;
    }
    if (view) {
        // A shown Panoramic View holds back every page-window command but its own.
        if (!thumbPassesCommand(view, id)) return 0;
        // Select All in an empty field selects nothing to see.
        const bool emptyEdit = id == kTxCmdSelectAll && fisIsTextEditing(view) && txGetPlainLength() == 0;
        LRESULT r = SendMessageA(view, WM_COMMAND, wp, lp);
        if (emptyEdit && IsWindow(view)) fisSetStatusText(view, "The field is empty: there is nothing to select.");
        // The page, the mode or the record may have changed.
        if (IsWindow(view) && view == mwGetActiveWs()) rmwUpdateTools(view, 0);
        return r;
    }
    if (envCmdZoom(id)) return 0;
    if (id == 810) {
        msgMessage(frame, "No opened document", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (id == 9080) {
        rmwSearchNoDoc(frame);
        return 0;
    }
    if (id == 9431) {
        GmHandle line = rmwCmdWinGetLine(frame);
        if (line) rcmdRunText(frame, line);
        return 0;
    }
    // Items offered without a form that act on one: the message line says so.
    if (const char* needs = needsForm(id)) msgwSetText(needs);
    return 1;
}
