// The design frame's commands: the developer menu first, then the frame's
// own commands, the custom output drivers, and the page view of the active
// document for everything else.
#include "designer/pglayout.h"
#include "designer/mwcmd.h"
#include <cstdio>
#include <cstring>
#include "designer/app.h"
#include "foundation/appenv.h"
#include "designer/autosave.h"
#include "foundation/cfg.h"
#include "designer/cmdruler.h"
#include "shell/olbprog.h"
#include "shell/cofile.h"
#include "designer/docfile.h"
#include "editor/spcheck.h"
#include "shell/fav.h"
#include "workspace/docframe.h"
#include "designer/mwframe.h"
#include "foundation/mwrec.h"
#include "designer/mwtoolpop.h"
#include "designer/viewcmd.h"
#include "editing/cmdwin.h"
#include "shell/envzoomcmd.h"
#include "foundation/lsedit.h"
#include "formlogic/tkn.h"
#include "workspace/wsnamedlg.h"
#include "shell/tbtndrop.h"
#include "workspace/wsscale.h"
#include "graphics/imglayer.h"
#include "shell/about.h"
#include "designer/pref.h"
#include "shell/tipshow.h"
#include "foundation/fax.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/mru.h"
#include "foundation/msg.h"
#include "foundation/prn.h"
#include "foundation/wnd.h"
#include "designer/layerpopup.h"
#include "workspace/clr.h"
#include "workspace/doc.h"
#include "workspace/drvcmd.h"
#include "workspace/pcal.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// A global atom's text is read up to this length.
const int kAtomTextMax = 520;

// Plain search of a short fixed list. frameCommand hands a match to tbtnDropDown together with
// lParam.
bool isDropDownId(int id)
{
    static const int ids[] = {191, 217, 307, 333, 334, 339, 450, 530, 599, 744, 1377, 1390};
    for (int v : ids)
        if (v == id) return true;
    return false;
}

// These ids are swallowed: frameCommand answers true for them, so mwCommand returns 0 and neither
// the page view nor default frame processing sees them.
bool isNothingId(int id)
{
    static const int ids[] = {82, 976, 977, 1122, 2020, 2027, 2028, 2029, 2032, 2051, 9360, 9385, 933};
    for (int v : ids)
        if (v == id) return true;
    return false;
}

// Uses up the atom in every case: it is deleted even when no further document fits or the file
// does not exist, because a global atom is not freed when a process ends. The frame is activated
// in every case too.
void openFromAtom(HWND frame, HWND client, ATOM atom)
{
    if (!mwTooManyDocs(client)) {
        char path[kAtomTextMax + 1] = "";
        // The call returns 0 on failure, so an atom that cannot be read is treated like no atom
        // and nothing is opened.
        if (atom && GlobalGetAtomNameA(atom, path, sizeof path) > 0) {
            appStripQuotes(path);
            if (flExists(path)) docOpenPath(frame, path);
        }
    }
    if (atom) GlobalDeleteAtom(atom);
    wndActivateApp(frame);
}

// The dialog starts in the folder of the latest recent file: "C:\forms\a.qz" is cut at its last
// backslash to "C:\forms". With no recent file it starts in the work folder.
void openRecentDialog(HWND frame)
{
    char start[kFlPathMax] = "";
    if (!mruGetLatest(start) || !start[0])
        appGetWorkDir(start);
    else if (char* slash = strrchr(start, '\\'))
        *slash = 0;
    docOpenDialog(frame, start);
}

// Commands that open or create a document ask first whether one more fits.
bool roomForOne(HWND client) { return !mwTooManyDocs(client); }

void runSample(HWND frame)
{
    char path[kFlPathMax] = "";
    appJoinExeDir(path, "sample\\samplemenu.qz");
    appRunRuntime(frame, path);
}

// The runtime is given a file path, not the form in memory, so a form that has no file name yet is
// refused with a message. Nothing is saved here: changes since the last save are not written
// before the launch.
void runCurrentForm(HWND frame, HWND view)
{
    if (!view) return;
    char path[kFlPathMax];
    if (!wsGetFileName(view, path) || !path[0]) {
        msgMessage(frame, "You must save the current form first.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    appRunRuntime(frame, path);
}

void resetHistory(HWND frame)
{
    if (msgMessage(frame, "Are you sure you want to clear the history?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        histDelete();
}

void chooseFromHistory(HWND frame, HWND client)
{
    char path[kFlPathMax] = "";
    // Room is checked only after a file has been picked, so the history can still be looked
    // through when no further document fits.
    if (histShow(frame, path) && path[0] && roomForOne(client)) docOpenPath(frame, path);
}

void openWebSite(HWND frame)
{
    char address[kCfgMaxText];
    // Without an address the local help's contents page is the home.
    if (mwGetWebSite(address, sizeof address)) wndOpenUrl(frame, address);
    else hlpCommand(frame, 800);
}

// The frame's own commands; true when the id is one of them.
bool frameCommand(HWND frame, HWND client, HWND view, WPARAM wp, LPARAM lp)
{
    // Only the low word is the id; the high word of wParam carries a notification code when a
    // control sends the command, which case 920 tests.
    const int id = LOWORD(wp);
    if (id >= 120 && id <= 128) {
        // With too many documents open the command still counts as handled, so it never reaches
        // the view. The other commands that open documents keep the same rule.
        if (roomForOne(client)) docOpenRecent(frame, id);
        return true;
    }
    if (id >= 1919 && id <= 1924) {
        mwSetMenuLanguage(frame, id);
        return true;
    }
    // This test has to come before isDropDownId, whose list also holds 450: after it, the command
    // would open an ordinary drop-down instead of the layer popup.
    if (id == 450) {
        if (view && !wsIsDocIconic(view)) layerPopup(view);
        return true;
    }
    if (isDropDownId(id)) {
        // A minimised document suppresses the drop-down, but having no page view at all does not.
        if (!(view && wsIsDocIconic(view))) tbtnDropDown(frame, id, lp);
        return true;
    }
    if (isNothingId(id)) return true;
    switch (id) {
    // The sender passes the address of an int32_t in lParam and reads the answer from it, so the
    // command must be sent within this process and not posted. The answer is 1 only if the view
    // itself is the window under the cursor; a child window covering that point gives 0.
    case 79: {
        int32_t* over = reinterpret_cast<int32_t*>(lp);
        if (over) {
            POINT p;
            GetCursorPos(&p);
            *over = view && WindowFromPoint(p) == view ? 1 : 0;
        }
        return true;
    }
    case 93: if (roomForOne(client)) docNewQuickNote(frame); return true;
    case 95: runSample(frame); return true;
    case 96: if (roomForOne(client)) docNewBlank(frame); return true;
    case 100: if (roomForOne(client)) docNewAsk(frame); return true;
    case 101: if (roomForOne(client)) openRecentDialog(frame); return true;
    case 109: PostMessageA(frame, WM_CLOSE, 0, 0); return true;
    case 110: if (HWND doc = mwGetActiveDoc(frame)) docClose(doc); return true;
    // lParam carries a memory block that the sender has given up. It goes on to docOpenBlock, or
    // is freed here when no document fits, since nobody else would free it. Command 133 treats its
    // block the same way.
    case 111:
        if (roomForOne(client)) docOpenBlock(frame, reinterpret_cast<GmHandle>(lp));
        else gmFree(reinterpret_cast<GmHandle>(lp));
        return true;
    case 113: prnSetupCommand(view ? view : frame); return true;
    case 115: faxSetup(view ? view : frame); return true;
    case 133:
        if (roomForOne(client)) docOpenWithPassword(frame, reinterpret_cast<GmHandle>(lp));
        else gmFree(reinterpret_cast<GmHandle>(lp));
        return true;
    case 136: {
        const char* path = reinterpret_cast<const char*>(lp);
        if (path && path[0] && roomForOne(client)) docOpenPath(frame, path);
        return true;
    }
    case 138: mwCloseAllDocs(frame); return true;
    case 142: imgScanSelectSource(view ? view : frame); return true;
    case 152: olbOpenDesignView(frame); return true;
    case 170: favRun(frame); return true;
    // Unlike the ids in isDropDownId, these two open even while the active document is minimised.
    case 1200:
    case 1225: tbtnDropDown(frame, id, lp); return true;
    case 331: {
        // The two halves of lParam are signed screen coordinates: on a monitor left of the primary
        // one, 0xFFF6 must become -10, not 65526. A zero lParam means no position was given, so
        // null is passed instead of a rectangle.
        RECT at = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp)), 0, 0};
        mwShowMoreObjects(frame, lp ? &at : nullptr);
        return true;
    }
    case 516: nmShowNames(frame); return true;
    // With a page view the message is passed on unchanged, and whatever the view answers, the
    // command counts as handled. Without one the layout command runs on the frame.
    case 598:
    case 601:
        if (view) SendMessageA(view, WM_COMMAND, wp, lp);
        else pgCmdLayout(frame, nullptr);
        return true;
    case 603: appRunRuntime(frame, nullptr); return true;
    case 606: cmdRuler(view); return true;
    case 607: cmdToggleStatus(frame); return true;
    case 608: cmdToggleSnap(frame); return true;
    // The palette commands differ in when the view is repainted: 620 only if clrPaletteCommand
    // answers nonzero, 621, 623 and 1243 in every case, and 622 not at all.
    case 620:
        if (clrPaletteCommand(frame, id) && view) InvalidateRect(view, nullptr, TRUE);
        return true;
    case 621:
    case 623:
    case 1243:
        clrPaletteCommand(frame, id);
        if (view) InvalidateRect(view, nullptr, TRUE);
        return true;
    case 622: clrPaletteCommand(frame, id); return true;
    case 656: prefEnvironment(frame); return true;
    case 657: cmdLabelSource(frame); return true;
    case 716: asBackupDoc(view); return true;
    case 727: spChooseDictionary(frame); return true;
    case 728: spChooseLanguage(frame); return true;
    case 749: mwToggleTextTool(frame); return true;
    case 750: mwToggleRightStrip(frame); return true;
    case 790: openFromAtom(frame, client, static_cast<ATOM>(lp)); return true;
    case 799: openWebSite(frame); return true;
    case 800:
    case 802:
    case 804:
    case 806:
    case 807: hlpCommand(frame, id); return true;
    case 809: aboutShow(frame, 0); return true;
    case 883: mwSwitchReportMenu(frame, view); return true;
    case 914:
    // Both ids drop the window from the frame's records, but 970 then answers false, so mwCommand
    // goes on to offer it to the page view or, without one, to default processing.
    case 970: mwForgetToolWnd(frame, reinterpret_cast<HWND>(lp)); return id == 914;
    case 919: mwToggleCommandLine(frame); return true;
    case 920:
        // The command line's own notices (its text changing, its focus) are
        // no typed lines.
        if (HIWORD(wp)) return true;
        // Answering false lets mwCommand forward the same message, edit window included, to the
        // page view. Only without a view does the frame read the typed line itself.
        if (view) return false;
        cmdWinFrameReadLine(frame, reinterpret_cast<HWND>(lp));
        return true;
    case 943: pcalOpen(frame, -1, -1); return true;
    // The popup calendar's picked date is received and goes no further.
    case 944: case 946: return pcalIsSending();
    case 947: mwSetDataWnd(frame, nullptr); return true;
    // Meant for a page view; without one they are swallowed, not passed to default processing.
    case 961:
    case 962:
        if (view) SendMessageA(view, WM_COMMAND, wp, lp);
        return true;
    case 981: tipShow(frame); return true;
    case 1120: chooseFromHistory(frame, client); return true;
    case 1121: resetHistory(frame); return true;
    case 1123: runCurrentForm(frame, view); return true;
    case 1226:
    case 1227:
    case 1228: cmdScrollStyle(frame, id); return true;
    case 1229: hlpShowKeyword(frame, "Scroll Style"); return true;
    case 1900: hlpShowKeyword(frame, "Fill Tool"); return true;
    case 1901: hlpShowKeyword(frame, "Layer"); return true;
    case 1902: hlpShowKeyword(frame, "Field"); return true;
    case 1230: cmdViewCommand(frame, id); return true;
    case 1231: cmdToggleGuides(frame); return true;
    case 2000: SendMessageA(client, WM_MDITILE, 0, 0); return true;
    case 2001: SendMessageA(client, WM_MDICASCADE, 0, 0); return true;
    case 2003: SendMessageA(client, WM_MDIICONARRANGE, 0, 0); return true;
    default: return false;
    }
}

// Without a page view: the commands that act on defaults; 1 for the rest.
LRESULT noViewCommand(HWND frame, int id)
{
    switch (id) {
    case 518: lsEditFile(frame, "List Source File Editor", "List Source File Editor"); return 0;
    case 519: tknEditorDlg(frame); return 0;
    case 179: wsViewScaleDlg(nullptr); return 0;
    case 176:
    case 2250:
    case 2251: envCmdZoom(id); return 0;
    // The zoom steps 181 to 189 are adjacent ids and are tested as a range; what is left answers 1
    // and goes to default frame processing.
    default:
        if (id >= 181 && id <= 189) {
            envCmdZoom(id);
            return 0;
        }
        return 1;
    }
}
}  // namespace

LRESULT mwCommand(HWND frame, HWND client, HWND view, WPARAM wp, LPARAM lp)
{
    const int id = LOWORD(wp);
    // Answered before any dispatcher is asked, so 80 goes straight to default frame processing.
    if (id == 80) return 1;
    if (devCommand(frame, id)) return 0;
    // Command 975 carries a text in lParam and does not go through frameCommand. Without a page
    // view the frame runs the text; with one this branch does nothing and leaves the command to
    // the steps below.
    if (id == 975) {
        if (!view) cmdWinFrameRun(frame, reinterpret_cast<const char*>(lp));
    } else if (frameCommand(frame, client, view, wp, lp)) {
        return 0;
    }
    if (id >= kDrvCmdSetup && id <= kDrvCmdInRange) {
        // Building the driver menu is not a user command, so it is swallowed; the other ids of the
        // range go to the driver with the active document's window, or null without a view.
        if (id == kDrvCmdBuildMenu) return 0;
        prnDriverCommand(frame, view ? static_cast<void*>(wsGetDocWnd(view)) : nullptr, id, 0);
        return 0;
    }
    // The view's own answer is returned, so a nonzero one still lets default frame processing act.
    // The document entries of the window list, numbered from 2010, depend on that processing to
    // activate their window.
    if (view) return SendMessageA(view, WM_COMMAND, wp, lp);
    return noViewCommand(frame, id);
}

bool mwSwitchReportMenu(HWND frame, HWND)
{
    // No report layout menu is among the resources: the main menu stays.
    (void)frame;
    return false;
}

bool appGetRuntimeExe(int level, char* out, size_t size)
{
    const char* name = level == 1 ? "zolt.exe" : "zolt.exe";
    // The name has 8 characters and needs 9 bytes with its terminating zero, so a size of 8 is
    // refused and the buffer is left untouched.
    if (!out || size <= strlen(name)) return false;
    strcpy(out, name);
    return true;
}

bool appJoinRuntimeExe(int level, char* out, size_t size)
{
    char name[32], dir[MAX_PATH];
    if (!appGetRuntimeExe(level, name, sizeof name) || !out || !appGetExeDir(dir)) return false;
    // snprintf returns the length the whole path needs, without the zero. With a 4-character
    // folder that is 4 + 1 + 8 = 13, so a 13-byte buffer fails and 14 bytes are enough. After a
    // failure the buffer may hold a cut path.
    return snprintf(out, size, "%s\\%s", dir, name) < static_cast<int>(size);
}

bool appRuntimeCommandLine(const char* exe, const char* form, char* out, size_t size)
{
    if (!exe || !out || size == 0) return false;
    // The quotes keep a path with spaces together as one argument: "C:\Q\zolt.exe" "C:\My
    // Forms\a.qz". A null or empty form leaves the program alone on the line.
    int n = form && form[0] ? snprintf(out, size, "\"%s\" \"%s\"", exe, form) : snprintf(out, size, "\"%s\"", exe);
    return n > 0 && static_cast<size_t>(n) < size;
}

int appRunRuntime(HWND frame, const char* form)
{
    // The line has room for two full paths plus four quotes, the space between them and the
    // terminating zero. An empty full means the runtime starts without a form.
    char exe[MAX_PATH], full[kFlPathMax] = "", line[2 * kFlPathMax + 8];
    if (form && form[0]) {
        char home[MAX_PATH] = "";
        appGetHomeDir(home);
        if (!flJoinPath(full, home, form)) full[0] = 0;
    }
    const bool ok = appJoinRuntimeExe(1, exe, sizeof exe) && appRuntimeCommandLine(exe, full, line, sizeof line);
    if (frame) SendMessageA(frame, WM_KILLFOCUS, 0, 0);
    WndLaunch what = {kLaunchProcess, frame, exe, line, nullptr, nullptr, SW_SHOWNORMAL};
    if (ok && wndLaunch(what)) return 1;
    char text[MAX_PATH + 32];
    // If ok is false, exe may never have been filled, so the message falls back to the bare
    // program name.
    snprintf(text, sizeof text, "Could not start %s", ok ? exe : "zolt.exe");
    msgError(frame, text);
    return 0;
}

// cfgGetStr is given no buffer size, so the setting is read into a buffer of kCfgMaxText first and
// then cut to the caller's size. An empty setting answers false, which sends openWebSite to the
// help instead.
bool mwGetWebSite(char* out, size_t size)
{
    if (!out || size == 0) return false;
    char text[kCfgMaxText] = "";
    cfgGetStr("WebSite", text);
    snprintf(out, size, "%s", text);
    return out[0] != 0;
}
