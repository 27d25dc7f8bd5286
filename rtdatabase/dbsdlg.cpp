// The modeless "Search Database" dialog.
#include "rtdatabase/dbsdlg.h"
#include <cstdio>
#include "foundation/app.h"
#include "foundation/cfg.h"
#include "foundation/dlg.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtdatabase/rcddb.h"
#include "workspace/docframe.h"

namespace {
// Keeps one modeless dialog that gathers a database path and a search text and passes them to an
// installed callback. The shared state sits in g_search: the window, the two check box values and
// the callback. dbsOpenSearchDlg creates the window or fills the open one anew, searchDlgProc
// routes its messages, and "Search Now" stores the check boxes before it calls the callback.
// Destroying the window saves its place and clears the handle, while the rest of g_search stays
// for the next opening and for dbsRunSearch.
const char kRectSetting[] = "searchdlg_rect";
const char kNoDatabase[] = "Could not find the specified database";
const char kNoInput[] = "Please select a database and enter text to search, or click Cancel to cancel.";

// The dialog and what outlives it: the check boxes start case-blind and
// with every word needed.
struct SearchDlgState {
    HWND dlg = nullptr;
    bool matchCase = false;
    bool allWords = true;
    DbsSearchFn run = nullptr;
};
SearchDlgState g_search;

bool isChecked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// WM_NEXTDLGCTL, unlike a bare SetFocus, lets the dialog manager keep the default button in step
// with the focus.
void focusControl(HWND dlg, int id)
{
    if (HWND c = GetDlgItem(dlg, id)) SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c), TRUE);
}

// Puts the dialog where it was last closed, pulled onto the work area;
// centred on it the first time.
void placeDialog(HWND dlg)
{
    RECT own;
    GetWindowRect(dlg, &own);
    const LONG w = own.right - own.left, h = own.bottom - own.top;
    RECT saved;
    RECT r = {0, 0, w, h};
    if (cfgGetRect(kRectSetting, &saved)) {
        // Only the saved corner counts, the size is the dialog's own: corner 100,50 with a dialog
        // of 300 by 200 gives 100,50,400,250 before the fitting.
        r = RECT{saved.left, saved.top, saved.left + w, saved.top + h};
        wndFitToWorkArea(&r);
    } else {
        rcCenterOnWorkArea(&r);
    }
    SetWindowPos(dlg, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Serves both a new dialog and one that is already open. The check boxes return to the kept
// values, so ticks that no search has used yet are lost; without a path the path control keeps its
// text.
void initDialog(HWND dlg, const char* path)
{
    CheckDlgButton(dlg, kDbsCase, g_search.matchCase ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kDbsAllWords, g_search.allWords ? BST_CHECKED : BST_UNCHECKED);
    const bool hasPath = path && path[0];
    if (hasPath) SetDlgItemTextA(dlg, kDbsPath, path);
    SetDlgItemTextA(dlg, kDbsStatus, "");
    focusControl(dlg, hasPath ? kDbsText : kDbsPath);
}

void onInitDialog(HWND dlg, const char* path)
{
    // One less than the buffers readInput fills, which leaves room for the NUL.
    dlgLimitText(dlg, kDbsPath, kDbsPathMax - 1);
    dlgLimitText(dlg, kDbsText, kDbsTextMax - 1);
    placeDialog(dlg);
    initDialog(dlg, path);
}

// None of the pointers may be null, and the buffers must hold kDbsPathMax and kDbsTextMax bytes.
void readInput(HWND dlg, char* path, char* text, bool* matchCase, bool* allWords)
{
    dlgGetTrimmedText(dlg, kDbsPath, path, kDbsPathMax);
    dlgGetTrimmedText(dlg, kDbsText, text, kDbsTextMax);
    *matchCase = isChecked(dlg, kDbsCase);
    *allWords = isChecked(dlg, kDbsAllWords);
}

void onSearchNow(HWND dlg)
{
    char path[kDbsPathMax], text[kDbsTextMax];
    // The flags go straight into g_search, so they are kept even when the input is refused below.
    readInput(dlg, path, text, &g_search.matchCase, &g_search.allWords);
    // A path that was given but does not exist gets its own message, ahead of the test for empty
    // fields.
    if (path[0] && !flExists(path)) {
        msgMessage(dlg, kNoDatabase, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!path[0] || !text[0]) {
        msgMessage(dlg, kNoInput, MB_OK | MB_ICONINFORMATION);
        return;
    }
    HWND owner = mwGetActiveWs();
    if (!owner) owner = mwGetFrame();
    const int hits = g_search.run ? g_search.run(owner, path, text, g_search.matchCase, g_search.allWords) : 0;
    // The search may have shown boxes; the dialog may be gone since.
    if (hits <= 0 && g_search.dlg == dlg && IsWindow(dlg)) focusControl(dlg, kDbsText);
}

void onBrowse(HWND dlg) { dlgBrowseFile(dlg, "Select a Database to Search", kRcdDbExt, kRcdDbFilter, kDbsPath, true); }

void onDestroy(HWND dlg)
{
    RECT r;
    // The window still exists during WM_DESTROY, so its rectangle can be read here.
    if (GetWindowRect(dlg, &r)) cfgSetRect(kRectSetting, &r);
    if (g_search.dlg == dlg) g_search.dlg = nullptr;
}

INT_PTR onCommand(HWND dlg, int id, int code)
{
    switch (id) {
    case IDOK: onSearchNow(dlg); return TRUE;
    // A modeless dialog must be ended with DestroyWindow, not EndDialog; the place is then saved
    // on WM_DESTROY.
    case IDCANCEL: DestroyWindow(dlg); return TRUE;
    case kDbsBrowse: onBrowse(dlg); return TRUE;
    case kDbsText:
    case kDbsPath:
        if (code == EN_CHANGE) SetDlgItemTextA(dlg, kDbsStatus, "");
        return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK searchDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // FALSE because initDialog has already set the focus; TRUE would let the system move it to its
    // own choice.
    case WM_INITDIALOG: onInitDialog(dlg, reinterpret_cast<const char*>(lp)); return FALSE;
    case WM_COMMAND: return onCommand(dlg, LOWORD(wp), HIWORD(wp));
    case WM_DESTROY: onDestroy(dlg); return FALSE;
    default: return FALSE;
    }
}
}  // namespace

DbsSearchFn dbsSetSearchRunner(DbsSearchFn run)
{
    DbsSearchFn previous = g_search.run;
    g_search.run = run;
    return previous;
}

int dbsRunSearch(HWND owner, const char* path, const char* text)
{
    if (!g_search.run) return -1;
    return g_search.run(owner, path, text, g_search.matchCase, g_search.allWords);
}

HWND dbsOpenSearchDlg(HWND owner, const char* path)
{
    HWND dlg = dbsrhGetDialog();
    if (dlg) {
        initDialog(dlg, path);
    } else {
        // The path is read during WM_INITDIALOG, before this call returns, so the caller's string
        // need not live longer.
        dlg = CreateDialogParamA(GetModuleHandleA(nullptr), "dbsrhMLDlg", owner, searchDlgProc,
                                 reinterpret_cast<LPARAM>(path));
        if (!dlg) return nullptr;
        g_search.dlg = dlg;
    }
    ShowWindow(dlg, SW_SHOW);
    SetActiveWindow(dlg);
    return dlg;
}

HWND dbsrhGetDialog()
{
    // A handle whose window is gone is dropped here, so callers get a live window or null.
    if (g_search.dlg && !IsWindow(g_search.dlg)) g_search.dlg = nullptr;
    return g_search.dlg;
}

void dbsSetStatus(const char* text)
{
    if (HWND dlg = dbsrhGetDialog()) SetDlgItemTextA(dlg, kDbsStatus, text ? text : "");
}

bool dbsGetInput(char* path, char* text, bool* matchCase, bool* allWords)
{
    if (path) path[0] = 0;
    if (text) text[0] = 0;
    if (matchCase) *matchCase = false;
    if (allWords) *allWords = false;
    HWND dlg = dbsrhGetDialog();
    if (!dlg) return false;
    char p[kDbsPathMax], t[kDbsTextMax];
    // The flags go into locals first, so that a mere query leaves the values kept in g_search
    // alone.
    bool c = false, a = false;
    readInput(dlg, p, t, &c, &a);
    if (path) snprintf(path, kDbsPathMax, "%s", p);
    if (text) snprintf(text, kDbsTextMax, "%s", t);
    if (matchCase) *matchCase = c;
    if (allWords) *allWords = a;
    return true;
}
