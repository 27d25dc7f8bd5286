// "File Option", "Quick Port" and "Quick Port Databases".
#include "fillin/flogdlg.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/flog.h"
#include "formlogic/tkn.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Runs the option and quick-port dialogs. Each public dialog function keeps a run struct on its
// own stack and passes its address to the modal dialog, whose procedure stores it at
// WM_INITDIALOG. Handlers leave their results in that struct, and the caller reads them once the
// dialog has closed. File Option first attaches the typed database and only then changes the log
// block, which is saved after the dialog ends. Both quick ports share one procedure and one port
// loop, and a port error is reported after the dialog is gone.
struct OptionRun {
    HWND w;
    GmHandle block;
};

// Strips spaces and tabs in place. Text made only of blanks becomes empty, which optionOk takes as
// no database named.
void trimRight(char* s)
{
    size_t n = strlen(s);
    while (n && (s[n - 1] == ' ' || s[n - 1] == '\t')) s[--n] = 0;
}

// Selecting the whole text (0 to -1) lets the next keystroke replace the rejected name.
void backToEdit(HWND dlg)
{
    HWND edit = GetDlgItem(dlg, kFodName);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

void optionInit(HWND dlg, OptionRun* run)
{
    char name[kFlPathMax] = "";
    flogGetText(run->block, kFlogTagDefaultDb, name, sizeof name);
    SetDlgItemTextA(dlg, kFodName, name);
    // Print value 1 selects the data button; any other value selects the print-all button.
    CheckRadioButton(dlg, kFodPrintAll, kFodPrintData, flogGetPrint(run->block) == 1 ? kFodPrintData : kFodPrintAll);
    if (flogCounterSet(run->block)) {
        // The cast keeps the bits and TRUE makes the control text signed, so -5 passes as
        // 4294967291 and shows as -5.
        SetDlgItemInt(dlg, kFodCount, static_cast<UINT>(flogGetCount(run->block)), TRUE);
        SetDlgItemInt(dlg, kFodStep, static_cast<UINT>(flogGetStep(run->block)), TRUE);
    } else {
        for (int id : {kFodCounterGroup, kFodCounterText1, kFodCounterText2, kFodStep, kFodCount})
            ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
    }
}

// OK: the name checked and used; false keeps the dialog open.
bool optionOk(HWND dlg, OptionRun* run)
{
    char typed[kFlPathMax] = "";
    // Everything up to the print setting only checks and attaches the database, so a refused name
    // leaves the log block unchanged.
    GetDlgItemTextA(dlg, kFodName, typed, sizeof typed);
    trimRight(typed);
    if (typed[0]) {
        char folder[kFlPathMax] = "";
        wsGetFolder(run->w, folder);
        char path[kFlPathMax] = "";
        // A name that cannot be resolved against the form's folder is used as typed.
        if (!flResolvePathBuf(path, typed, folder)) snprintf(path, sizeof path, "%s", typed);
        if (!tknIsTokenPath(path)) {
            // fisUseDatabase has already shown its message for a nonempty path, so only the focus
            // is put right here.
            if (!fisUseDatabase(run->w, path)) {
                backToEdit(dlg);
                return false;
            }
        } else if (!flExists(path)) {
            // The fixed wording takes 46 characters, so the 64 extra bytes hold it and the NUL
            // beside the longest path.
            char text[kFlPathMax + 64];
            snprintf(text, sizeof text, "The selected token file: \r\n %s\r\n does not exist.", path);
            msgError(dlg, text);
            backToEdit(dlg);
            return false;
        } else {
            char db[kFlPathMax] = "";
            if (!tknReadDbName(run->w, path, db, sizeof db, true)) {
                backToEdit(dlg);
                return false;
            }
            // The text is copied out while the handle is locked. The inner scope releases the lock
            // before the handle is freed, and a missing handle leaves the name empty, which counts
            // as failure below.
            GmHandle full = dbuGetDbPath(run->w, path);
            char named[kFlPathMax] = "";
            if (full) {
                GmLock<char> t(full);
                snprintf(named, sizeof named, "%s", t.get());
            }
            gmFree(full);
            if (!named[0] || !fisUseDatabase(run->w, named)) {
                backToEdit(dlg);
                return false;
            }
        }
    }
    flogSetPrint(run->block, IsDlgButtonChecked(dlg, kFodPrintData) == BST_CHECKED ? 1 : 0);
    // The returned handle replaces run->block and must be used from here on. The text stored is
    // the trimmed name as typed, not the resolved path.
    run->block = flogSetText(run->block, typed, kFlogTagDefaultDb);
    char title[MAX_PATH + 1] = "", had[MAX_PATH + 1];
    // The form's title is added only when the block has none; fisReadFormLog later tests it
    // against the form. Failing to get a title does not stop OK.
    if (!flogGetText(run->block, kFlogTagTitle, had, sizeof had) && wsGetFileTitle(run->w, title))
        run->block = flogSetText(run->block, title, kFlogTagTitle);
    return true;
}

// Only the edit control changes here; the chosen file is attached when OK is pressed. A save
// dialog is used because the name may be that of a database still to be created.
void optionBrowse(HWND dlg, OptionRun* run)
{
    char path[kFlPathMax] = "";
    GetDlgItemTextA(dlg, kFodName, path, sizeof path);
    (void)run;
    if (flSaveDialog(dlg, "Select/Create Database", path, "xdb", "KZ Database (*.xdb)|*.xdb|"))
        SetDlgItemTextA(dlg, kFodName, path);
}

INT_PTR CALLBACK optionProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // This is null until WM_INITDIALOG has stored the pointer; messages that arrive earlier go to
    // the default case and do not touch it.
    OptionRun* run = reinterpret_cast<OptionRun*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        optionInit(dlg, reinterpret_cast<OptionRun*>(lp));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kFodBrowse: optionBrowse(dlg, run); return TRUE;
        case kFodHelp: hlpShowKeyword(dlg, "File Option"); return TRUE;
        case IDOK:
            if (optionOk(dlg, run)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

struct PortRun {
    HWND w;
    const char* heading;
    std::vector<std::string> paths;
    // Written only when a run fails; the callers show a port error only if it is not 0.
    int16_t code = 0;
    // Stays false when the dialog is cancelled, because portAll has not run.
    bool ported = false;
};

// The "~" copy beside a database: its folder, "~", its name.
std::string besideCopy(const std::string& path)
{
    // For "C:\data\a.xdb" the last separator is at 7, giving "C:\data\~a.xdb"; a bare "a.xdb"
    // gives "~a.xdb".
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "~" + path : path.substr(0, slash + 1) + "~" + path.substr(slash + 1);
}

// Each database is ported through the form's field map; the first failure
// stops the run. A port into the database itself would leave it half
// written when it fails: the port goes to a "~" copy beside it, which
// replaces the database only after success.
void portAll(PortRun* run)
{
    run->ported = true;
    for (const std::string& p : run->paths) {
        int16_t code = 0;
        const std::string copy = besideCopy(p);
        // Clears a copy left by an earlier run; a missing file is no error here.
        DeleteFileA(copy.c_str());
        bool ok = fisHooks().dbuPortDb(run->w, fisGetFieldMap(run->w), p.c_str(), copy.c_str(), &code);
        if (ok) ok = flReplaceWith(copy.c_str(), p.c_str());
        if (!ok) {
            // Reached both when the port fails and when the replacement fails. Databases finished
            // before this one stay ported and later ones are not touched.
            DeleteFileA(copy.c_str());
            run->code = code;
            run->ported = false;
            return;
        }
    }
}

INT_PTR CALLBACK portProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    PortRun* run = reinterpret_cast<PortRun*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        run = reinterpret_cast<PortRun*>(lp);
        if (run->heading) SetDlgItemTextA(dlg, kQpHeading, run->heading);
        // Two templates share this procedure, so the path is set only where the control exists and
        // there is exactly one path.
        if (run->paths.size() == 1 && GetDlgItem(dlg, kQpPath)) SetDlgItemTextA(dlg, kQpPath, run->paths[0].c_str());
        for (const std::string& p : run->paths) SendDlgItemMessageA(dlg, kQpList, LB_ADDSTRING, 0, LPARAM(p.c_str()));
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            // The dialog closes with IDOK whether or not the port worked; the outcome travels in
            // the PortRun.
            portAll(run);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// The dialog template is looked up in the module that owns the window, or in the program itself
// when there is no window or no instance.
HINSTANCE instanceOf(HWND w)
{
    HINSTANCE inst = w ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}
}  // namespace

bool fisFileOptionDlg(HWND w, GmHandle* block)
{
    if (!block) return false;
    OptionRun run = {w, *block ? *block : flogNew(w)};
    if (!run.block) return false;
    const INT_PTR r = DialogBoxParamA(instanceOf(w), "fileoptnlog", w, optionProc, reinterpret_cast<LPARAM>(&run));
    if (r != IDOK) {
        // After a cancel the handles differ only when the block was created here, so the caller's
        // own block is not freed.
        if (run.block != *block) flogFree(run.block);
        return false;
    }
    fisSaveLog(w, run.block);
    *block = run.block;
    return true;
}

bool fisUseDatabase(HWND w, const char* path)
{
    if (!path || !*path) return false;
    const FisHooks& h = fisHooks();
    // An existing file is attached, with the database error fetched straight after a failure; a
    // missing one goes to rcdOpenFormDb instead.
    if (flExists(path)) {
        if (h.rcdSetFormDb(w, path)) return true;
        h.rcdReportDbError(w, h.dbuGetError());
        return false;
    }
    if (h.rcdOpenFormDb(w, path)) return true;
    msgError(w, path);
    return false;
}

bool fisQuickPortDlg(HWND w, const char* path, const char* heading)
{
    PortRun run;
    run.w = w;
    run.heading = heading;
    // A null path becomes an empty entry, so the run has exactly one path.
    run.paths.push_back(path ? path : "");
    DialogBoxParamA(instanceOf(w), "dfmqp", w, portProc, reinterpret_cast<LPARAM>(&run));
    if (run.code != 0) fisHooks().dbuReportPortError(w, run.code);
    return run.ported;
}

bool fisQuickPortAllDlg(HWND w, HWND owner, const char* list, char separator)
{
    PortRun run;
    run.w = w;
    run.heading = nullptr;
    const std::string all = list ? list : "";
    size_t at = 0;
    // Empty pieces are dropped. With ';', "a.xdb;;b.xdb" yields 0 to 5, skips the empty piece at
    // 6, yields 7 to 12, and stops when at reaches 13.
    while (at <= all.size()) {
        size_t end = all.find(separator, at);
        if (end == std::string::npos) end = all.size();
        if (end > at) run.paths.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    DialogBoxParamA(instanceOf(owner ? owner : w), "dfmqpa", owner ? owner : w, portProc,
                    reinterpret_cast<LPARAM>(&run));
    if (run.code != 0) fisHooks().dbuReportPortError(w, run.code);
    return run.ported;
}
