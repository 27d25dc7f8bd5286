// Page templates: their collection, the template fields and the chooser.
#include "designer/tmplcoll.h"
#include <cstdio>
#include <cstring>
#include "designer/mwpage.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "shell/fav.h"
#include "store/olb.h"
#include "store/gw.h"
#include "workspace/thumb.h"

// Keeps one open library of page templates and lets the user pick a page from it.
// tmplOpenCollection must run first, as the list functions read the shared library handle. The
// dialog functions work on any window that has the list, preview and path controls: filling the
// list shows the selected template's pages in a grid, the grid's double click comes back as a
// command, and tmplTakeChosen reads the page at the chosen cell. The last template shown is
// remembered, so the next fill can select it again.
const char kTmplCollection[] = "~qztmpl.fav";
const char kTmplControl[] = "~qztmpl.dat";

namespace {
enum { kIdList = 101, kIdPreview = 102, kIdPath = 103, kIdBlank = 112, kCmdChosen = 1000 };
const char kGridProp[] = "tmplGrid";
const char kPreviewBaseProp[] = "tmplPreviewBase";

GmHandle g_lib = nullptr;
bool g_tellMissing = false;
const char kMissingControl[] = "You are missing a template control file.  It is still OK to continue";
std::string g_lastName, g_lastPath;

std::string selectedPath(HWND dlg)
{
    // The record is a copy for this call: the path is taken out of it before it is freed.
    GmHandle record = olbReadSelected(GetDlgItem(dlg, kIdList), g_lib);
    char path[kFlPathMax] = "";
    const bool ok = record && favRecordPath(record, path);
    gmFree(record);
    return ok ? std::string(path) : std::string();
}

std::string selectedName(HWND dlg)
{
    HWND list = GetDlgItem(dlg, kIdList);
    const LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // The buffer holds 31 characters and the terminator, while LB_GETTEXTLEN does not count the
    // terminator, so a length of 32 or more is refused rather than overrun.
    if (sel == LB_ERR || SendMessageA(list, LB_GETTEXTLEN, sel, 0) >= 32) return std::string();
    char name[32] = "";
    SendMessageA(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(name));
    return name;
}

HWND gridOf(HWND dlg) { return static_cast<HWND>(GetPropA(dlg, kGridProp)); }

// The preview passes the grid's double click on to its dialog.
LRESULT CALLBACK previewProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Fetched before the property is removed below, because WM_NCDESTROY itself still has to reach
    // the base procedure.
    WNDPROC base = reinterpret_cast<WNDPROC>(GetPropA(w, kPreviewBaseProp));
    // The parameters are passed on unchanged, so the result block in lParam reaches the dialog,
    // which frees it.
    if (msg == WM_COMMAND && LOWORD(wp) == kCmdChosen) return SendMessageA(GetParent(w), WM_COMMAND, wp, lp);
    if (msg == WM_NCDESTROY) {
        RemovePropA(w, kPreviewBaseProp);
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
    }
    return CallWindowProcA(base, w, msg, wp, lp);
}

void subclassPreview(HWND dlg)
{
    HWND preview = GetDlgItem(dlg, kIdPreview);
    // A second pass would store previewProc as its own base and make every message recurse without
    // end; the property marks the control as already done.
    if (!preview || GetPropA(preview, kPreviewBaseProp)) return;
    // The base is stored before the procedure is swapped, so the first message to arrive already
    // finds it.
    SetPropA(preview, kPreviewBaseProp, reinterpret_cast<HANDLE>(GetWindowLongPtrA(preview, GWLP_WNDPROC)));
    SetWindowLongPtrA(preview, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previewProc));
}
}  // namespace

bool tmplOpenCollection(HWND frame, const char* path, bool tellLater)
{
    // Closing first releases an earlier library and also clears the pending message flag, which
    // the code below may set afresh.
    tmplCloseCollection();
    char home[kFlPathMax] = "";
    appGetHomeDir(home);
    char full[kFlPathMax];
    if (flIsAbsolutePath(path)) snprintf(full, sizeof full, "%s", path);
    else if (!flJoinPath(full, home, path)) return false;
    char filter[64] = "QZ Page Template (*.fav)|*.fav|";
    // File dialogs want the description and pattern as separate null-terminated strings. The loop
    // steps past each replaced bar before testing again, so it stops only at the literal's own
    // end, and the zeroed rest of the array ends the list.
    for (char* p = filter; *p; ++p)
        if (*p == '|') *p = 0;
    g_lib = olbNewLib(frame, kTmplLibKind, nullptr, "flname", filter, "fav", full);
    if (!g_lib) return false;
    // Seeding happens only for an absent file, so templates a user removed do not come back at the
    // next start.
    if (flExists(full)) return true;
    char control[kFlPathMax];
    if (!flJoinPath(control, home, kTmplControl) || !flExists(control)) {
        if (tellLater) g_tellMissing = true;
        else msgMessage(frame, kMissingControl, MB_OK | MB_ICONINFORMATION);
        // The collection is still created, without the default templates, and the opening counts
        // as a success.
        olbCreateFile(frame, g_lib, full);
        return true;
    }
    // The defaults are imported only into a file that was really created; a failure here does not
    // make the opening fail.
    if (olbCreateFile(frame, g_lib, full) > 0) favImportList(frame, g_lib, control, "defaulttmpl");
    return true;
}

void tmplCloseCollection()
{
    if (g_lib) olbFreeLib(g_lib);
    g_lib = nullptr;
    g_lastName.clear();
    g_lastPath.clear();
    g_tellMissing = false;
}

GmHandle tmplGetLib() { return g_lib; }
std::string tmplLastName() { return g_lastName; }

// Null stands for empty in both arguments, and an empty name makes tmplFillList select the first
// entry.
void tmplSetLast(const char* name, const char* path)
{
    g_lastName = name ? name : "";
    g_lastPath = path ? path : "";
}

GmHandle tmplReadPage(HWND owner, const char* path, int index)
{
    if (!path || !path[0] || index < 0) return nullptr;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(owner, path, index, &page);
    if (!form) return nullptr;
    // The form's entry for this page is cleared before the form is freed; otherwise frmFree would
    // take the page that is about to be handed to the caller.
    if (page) pgdSetLoaded(frmGetPgd(form), nullptr, index);
    frmFree(form);
    return page;
}

void tmplFillList(HWND dlg)
{
    if (g_tellMissing) {
        // Cleared before the box opens, so that filling the list again does not repeat the
        // message.
        g_tellMissing = false;
        msgMessage(dlg, kMissingControl, MB_OK | MB_ICONINFORMATION);
    }
    HWND list = GetDlgItem(dlg, kIdList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    if (g_lib) olbFillListBoxLib(list, g_lib);
    LRESULT at = LB_ERR;
    if (!g_lastName.empty())
        at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(g_lastName.c_str()));
    // A name that is no longer in the list, or none remembered, falls back to the first entry.
    SendMessageA(list, LB_SETCURSEL, at == LB_ERR ? 0 : at, 0);
    // Done before the grid is created, so that its very first double click already finds the way
    // to the dialog.
    subclassPreview(dlg);
    tmplShowSelected(dlg);
}

// May be called repeatedly: the property tells whether a preview is open, and removing it makes
// the next call do nothing to the grid.
void tmplFreePreview(HWND dlg)
{
    if (gridOf(dlg)) thumbFileShowClose();
    RemovePropA(dlg, kGridProp);
}

void tmplShowSelected(HWND dlg)
{
    // The old grid goes before its successor is made, and also when the new selection has no path.
    tmplFreePreview(dlg);
    const std::string path = selectedPath(dlg);
    SetDlgItemTextA(dlg, kIdPath, path.c_str());
    // With no path the remembered name and path stay as they were.
    if (path.empty()) return;
    tmplSetLast(selectedName(dlg).c_str(), path.c_str());
    HWND grid = thumbFileShow(GetDlgItem(dlg, kIdPreview), 2, 2, kCmdChosen, path.c_str());
    if (grid) SetPropA(dlg, kGridProp, grid);
}

GmHandle tmplTakeChosen(HWND dlg)
{
    HWND grid = gridOf(dlg);
    const int index = thumbFileChosen(grid);
    if (!grid || index < 0) return nullptr;
    char path[kFlPathMax] = "";
    // The path is read from the dialog's field, which tmplShowSelected filled together with the
    // grid, so index and file belong together.
    GetDlgItemTextA(dlg, kIdPath, path, sizeof path);
    return tmplReadPage(dlg, path, index);
}

namespace {
// Lives on the stack of tmplSelectDialog and carries the result out, since the dialog's return
// value says nothing about the page.
struct SelArgs {
    GmHandle page;
    int kind;
};

INT_PTR CALLBACK selProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    SelArgs* a = static_cast<SelArgs*>(GetPropA(dlg, "tmplSelArgs"));
    switch (msg) {
    case WM_INITDIALOG:
        SetPropA(dlg, "tmplSelArgs", reinterpret_cast<HANDLE>(lp));
        tmplFillList(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kIdList:
            if (HIWORD(wp) == LBN_SELCHANGE) tmplShowSelected(dlg);
            return TRUE;
        case kCmdChosen:
            // The grid's result block is not needed: the current cell names the page.
            gwFreeResult(reinterpret_cast<GmHandle>(lp));
            // Posted rather than sent, so the grid's own message handling can return before IDOK
            // closes the preview it came from.
            PostMessageA(dlg, WM_COMMAND, IDOK, 0);
            return TRUE;
        case IDOK:
            a->page = tmplTakeChosen(dlg);
            a->kind = a->page ? 2 : 0;
            if (!a->page) return TRUE;   // nothing readable chosen: the chooser stays
            tmplFreePreview(dlg);
            EndDialog(dlg, IDOK);
            return TRUE;
        case kIdBlank:
            a->page = pgNewRecord(nullptr);
            // If no blank record can be made, the dialog still ends, with no page and kind 0.
            a->kind = a->page ? 1 : 0;
            tmplFreePreview(dlg);
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            tmplFreePreview(dlg);
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        default: return FALSE;
        }
    // Windows expects a window's properties to be removed before it is gone.
    case WM_DESTROY: RemovePropA(dlg, "tmplSelArgs"); return FALSE;
    default: return FALSE;
    }
}
}  // namespace

GmHandle tmplSelectDialog(HWND owner, int* kind)
{
    // These starting values are also the answer for Cancel and for a dialog that could not be
    // shown. A failed IDOK resets both fields, so nothing stale is left behind it.
    SelArgs a = {nullptr, 0};
    DialogBoxParamA(GetModuleHandleA(nullptr), "page_tmpl_sel", owner, selProc, reinterpret_cast<LPARAM>(&a));
    if (kind) *kind = a.kind;
    return a.page;
}

GmHandle pageTemplateDlg(HWND owner, int* kind) { return tmplSelectDialog(owner, kind); }
