// The pick list of an entry or list field: typed-in items
// ("list_build_in") or a section of a list-source file ("listsrc").
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/dlg.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/ls.h"
#include "foundation/msg.h"
#include "foundation/pwd.h"
#include "foundation/str.h"
#include "formlogic/fldoptdlg.h"
#include "formlogic/fldrec.h"
#include "model/fopen.h"
#include "model/frmpath.h"

namespace {
// Runs the two pick-list dialogs, one for items typed in directly and one for a file and section
// reference. Each entry function copies the caller's values into a local struct, lets the dialog
// procedure work on it, and writes results back only after OK. The caller's item or reference
// block is borrowed while the dialog runs and freed only once its replacement is ready. In the
// source dialog, the section name is kept in the struct as well as in the combo, because the combo
// is refilled whenever the file name changes.
enum { kPasswordMax = 64, kSectionMax = 256 };
const char kSectionDelim = '\n';

bool boxChecked(HWND dlg, int16_t id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
void setCheck(HWND dlg, int16_t id, int on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }

// ---- typed-in items ----

struct BuiltInDlg {
    GmHandle items;   // in: the caller's (not owned); out: a new block or none
    int commands, sort, backIndent, selectOnly;
};

void builtInInit(HWND dlg, BuiltInDlg* d)
{
    {
        // The inner block ends the lock as soon as the text is shown. Without an item block the
        // box starts empty.
        GmLock<char> p(d->items);
        SetDlgItemTextA(dlg, kListItems, p ? p.get() : "");
    }
    setCheck(dlg, kListCommands, d->commands);
    setCheck(dlg, kListSort, d->sort);
    setCheck(dlg, kListBackIndent, d->backIndent);
    setCheck(dlg, kListOnly, d->selectOnly);
    dlgFocusItem(dlg, kListItems);
}

void builtInOk(HWND dlg, BuiltInDlg* d)
{
    // Overwrites the borrowed handle without freeing it; lstBuiltInDlg still holds the old one in
    // *items and frees it after OK.
    d->items = dlgGetTextHandle(dlg, kListItems, nullptr);
    d->commands = boxChecked(dlg, kListCommands);
    d->sort = boxChecked(dlg, kListSort);
    d->backIndent = boxChecked(dlg, kListBackIndent);
    d->selectOnly = boxChecked(dlg, kListOnly);
}

INT_PTR CALLBACK builtInProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    BuiltInDlg* d = reinterpret_cast<BuiltInDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        builtInInit(dlg, reinterpret_cast<BuiltInDlg*>(lp));
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: builtInOk(dlg, d); EndDialog(dlg, IDOK); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kListHelp: hlpShowKeyword(dlg, "Edit Build-In List"); return TRUE;
        }
        break;
    }
    return FALSE;
}

// ---- list-source file ----

struct SourceDlg {
    GmHandle reference;   // in: the caller's (not owned); out: new or none
    GmHandle password;    // a copy the dialog owns
    int commands, sort, editable, backIndent, passwordSet, selectOnly;
    // The section name last loaded, picked or typed; refreshSections puts it back after emptying
    // the combo.
    char section[kSectionMax];
};

// The file name of 300 as the dialog looks it up: a name without a folder
// lies in the form's folder. Empty when 300 is empty.
void lookupPath(HWND dlg, char* out)
{
    char name[kFlPathMax];
    GetDlgItemTextA(dlg, kListFile, name, sizeof name);
    strTrimBlanks(name);
    // The name as typed is the answer unless a resolved path replaces it below. The out buffer
    // must hold kFlPathMax bytes.
    strCopyN(out, name, kFlPathMax - 1);
    if (!name[0] || !flHasNoDir(name)) return;
    GmHandle resolved = frmResolvePath(nullptr, name);
    {
        GmLock<char> p(resolved);
        if (p) strCopyN(out, p.get(), kFlPathMax - 1);
    }
    gmFree(resolved);
}

void refreshSections(HWND dlg, SourceDlg* d)
{
    // Runs again for each change of the file box, so a half-typed name that matches no file simply
    // leaves the list empty.
    char path[kFlPathMax];
    lookupPath(dlg, path);
    HWND combo = GetDlgItem(dlg, kListSection);
    cbReset(combo);
    if (path[0] && flExists(path)) {
        GmHandle names = lsListSections(dlg, path, kSectionDelim, true);
        if (names) cbFillFromList(combo, names, kSectionDelim);
        gmFree(names);
    }
    // cbReset also clears the combo's edit part, so the remembered name is written back, even when
    // the new file has no such section.
    SetWindowTextA(combo, d->section);
}

void showEditable(HWND dlg)
{
    const bool commands = boxChecked(dlg, kListCommands);
    // Commands and editable exclude each other, and commands wins. The box must be cleared before
    // the last line reads it, or the password button would stay enabled. Unchecking commands later
    // does not bring the editable mark back.
    if (commands) setCheck(dlg, kListEditable, 0);
    dlgEnableItem(dlg, kListEditable, !commands);
    dlgEnableItem(dlg, kListPassword, boxChecked(dlg, kListEditable));
}

void sourceInit(HWND dlg, SourceDlg* d)
{
    GmHandle file = nullptr, second = nullptr;
    {
        GmLock<char> p(d->reference);
        if (p && p.get()[0]) {
            // The split works on a copy, so the caller's reference stays as it was if the dialog
            // is cancelled.
            GmHandle copy = gmFromStr(p.get());
            {
                GmLock<char> c(copy);
                if (c) fldSplitSource(nullptr, c.get(), &file, &second);
            }
            gmFree(copy);
        }
    }
    {
        GmLock<char> f(file), s(second);
        dlgLimitText(dlg, kListFile, kFlPathMax - 1);
        // This can send EN_CHANGE and so run refreshSections while d->section is still empty. The
        // explicit refresh further down, after the section is set, is what shows the saved name.
        SetDlgItemTextA(dlg, kListFile, f ? f.get() : "");
        strCopyN(d->section, s ? s.get() : "", kSectionMax - 1);
    }
    gmFree(file);
    gmFree(second);
    refreshSections(dlg, d);
    // Applies the same rule as showEditable to the incoming flags: a list of commands is not
    // editable.
    if (d->commands) d->editable = 0;
    setCheck(dlg, kListCommands, d->commands);
    setCheck(dlg, kListEditable, d->editable);
    setCheck(dlg, kListSort, d->sort);
    setCheck(dlg, kListBackIndent, d->backIndent);
    setCheck(dlg, kListOnly, d->selectOnly);
    showEditable(dlg);
    dlgFocusItem(dlg, kListFile);
}

// The folder the chooser starts in: that of an absolute name in 300, else
// the form's folder, else the user home folder.
void browseStart(HWND dlg, char* path)
{
    char name[kFlPathMax], file[kFlPathMax];
    GetDlgItemTextA(dlg, kListFile, name, sizeof name);
    strTrimBlanks(name);
    path[0] = 0;
    if (flIsAbsolutePath(name)) {
        flSplitDirName(name, path, file);
        return;
    }
    // The name buffer is reused here for the form's own file name. A form without one, or whose
    // name has no folder part, falls through to the home folder.
    if (frmGetFileName(frmFormOfView(nullptr), name) && name[0]) {
        flSplitDirName(name, path, file);
        if (path[0]) return;
    }
    appGetHomeDir(path);
}

void onBrowse(HWND dlg, SourceDlg* d)
{
    char path[kFlPathMax];
    // The one buffer carries the starting folder into the chooser and the chosen file out of it.
    browseStart(dlg, path);
    // The filter is a list of NUL-ended strings closed by an empty one; the literal's own final
    // NUL supplies that end.
    static const char kFilter[] = "List Source (*.dat)\0*.dat\0";
    if (!flOpenDialog(dlg, "Select List Source File", path, "dat", kFilter) || !path[0]) return;
    SetDlgItemTextA(dlg, kListFile, path);
    refreshSections(dlg, d);
}

void onPassword(HWND dlg, SourceDlg* d)
{
    char old[kPasswordMax + 1] = "", fresh[kPasswordMax + 1] = "";
    {
        GmLock<char> p(d->password);
        if (p) strCopyN(old, p.get(), kPasswordMax);
    }
    // A null old password tells pwChangeEx that none is set. If it answers false, the current
    // password stays.
    if (!pwChangeEx(dlg, old[0] ? old : nullptr, fresh, kPasswordMax)) return;
    gmFree(d->password);
    // An empty new password removes the old one. Only the dialog's own copy changes here, so
    // cancelling the list dialog still leaves the caller's password alone.
    d->password = fresh[0] ? gmFromStr(fresh) : nullptr;
    SecureZeroMemory(old, sizeof old);
    SecureZeroMemory(fresh, sizeof fresh);
}

// True to go back to the dialog (a question answered OK).
bool askRevise(HWND dlg, const char* text)
{
    // OK means the user wants to revise; Cancel accepts the entry as it stands, so neither
    // question blocks the dialog for good.
    return msgBox(dlg, text, nullptr, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// The checks before OK; false keeps the dialog open.
bool sourceChecked(HWND dlg)
{
    char path[kFlPathMax], section[kSectionMax];
    lookupPath(dlg, path);
    // An empty file name needs no checks, because sourceOk takes it as a wish to have no list
    // source.
    if (!path[0]) return true;
    if (flExists(path)) {
        GmHandle names = lsListSections(dlg, path, kSectionDelim, true);
        // A file without sections brings up a notice but does not stop OK; the check goes on to
        // the section name.
        if (!names)
            msgBox(dlg, "The source file does not contain list topics. You can click help for information.",
                   nullptr, MB_OK | MB_ICONINFORMATION);
        gmFree(names);
    } else if (askRevise(dlg, "The source file does not exist. Revise?")) {
        dlgFocusSelectAll(dlg, kListFile);
        return false;
    }
    GetDlgItemTextA(dlg, kListSection, section, sizeof section);
    strTrimBlanks(section);
    if (!section[0] && askRevise(dlg, "Section (topic) name not selected. Revise?")) {
        dlgFocusItem(dlg, kListSection);
        return false;
    }
    return true;
}

bool sourceOk(HWND dlg, SourceDlg* d)
{
    if (!sourceChecked(dlg)) return false;
    char file[kFlPathMax];
    GetDlgItemTextA(dlg, kListFile, file, sizeof file);
    strTrimBlanks(file);
    GetDlgItemTextA(dlg, kListSection, d->section, kSectionMax);
    // No file means no list source: the reference becomes none, all flags go to 0 and the password
    // is dropped, whatever the boxes show.
    if (!file[0]) {
        d->reference = nullptr;
        d->commands = d->sort = d->editable = d->backIndent = d->passwordSet = d->selectOnly = 0;
        gmFree(d->password);
        d->password = nullptr;
        return true;
    }
    d->commands = boxChecked(dlg, kListCommands);
    d->sort = boxChecked(dlg, kListSort);
    d->editable = boxChecked(dlg, kListEditable);
    d->backIndent = boxChecked(dlg, kListBackIndent);
    d->selectOnly = boxChecked(dlg, kListOnly);
    // A password is kept only for an editable list. This has to precede passwordSet, which is
    // derived from what is left: editable with a password gives 1, anything else 0.
    if (!d->editable) {
        gmFree(d->password);
        d->password = nullptr;
    }
    d->passwordSet = d->editable && d->password ? 1 : 0;
    // The old handle is not freed here, since it is the caller's; lstSourceDlg frees it after OK.
    d->reference = fldJoinSource(file, d->section);
    return true;
}

void onSection(HWND dlg, SourceDlg* d, int code)
{
    // At CBN_SELCHANGE the edit part still shows the previous text, so the name is taken from the
    // selected list item. At CBN_EDITCHANGE the edit part is already up to date and can be read
    // directly.
    if (code == CBN_SELCHANGE) {
        GmHandle text = cbGetSelTextItem(dlg, kListSection);
        {
            GmLock<char> p(text);
            strCopyN(d->section, p ? p.get() : "", kSectionMax - 1);
        }
        gmFree(text);
    } else if (code == CBN_EDITCHANGE) {
        GetDlgItemTextA(dlg, kListSection, d->section, kSectionMax);
    }
}

INT_PTR CALLBACK sourceProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    SourceDlg* d = reinterpret_cast<SourceDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        sourceInit(dlg, reinterpret_cast<SourceDlg*>(lp));
        return FALSE;
    case WM_COMMAND:
        if (!d) break;
        switch (LOWORD(wp)) {
        case IDOK:
            // The dialog stays open when the user chose to revise the file or section.
            if (sourceOk(dlg, d)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kListFile:
            if (HIWORD(wp) == EN_CHANGE) refreshSections(dlg, d);
            return TRUE;
        case kListBrowse: onBrowse(dlg, d); return TRUE;
        case kListSection: onSection(dlg, d, HIWORD(wp)); return TRUE;
        case kListEditable:
        case kListCommands: showEditable(dlg); return TRUE;
        case kListPassword: onPassword(dlg, d); return TRUE;
        case kListHelp: hlpShowKeyword(dlg, "List Source Dialog"); return TRUE;
        }
        break;
    }
    return FALSE;
}

void setOut(int* out, int value)
{
    // The flag pointers are optional; a null one is read as 0 on the way in and skipped on the way
    // out.
    if (out) *out = value;
}
}  // namespace

bool lstBuiltInDlg(HWND owner, GmHandle* items, int* commands, int* sort, int* backIndent,
                   int* selectOnly, int* unused)
{
    if (!items) return false;
    BuiltInDlg d = {*items, commands ? *commands : 0, sort ? *sort : 0, backIndent ? *backIndent : 0,
                    selectOnly ? *selectOnly : 0};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "list_build_in", owner, builtInProc,
                                      reinterpret_cast<LPARAM>(&d));
    // Cancel and a dialog that could not be created both end here, with the caller's block and
    // flags unchanged.
    if (r != IDOK) return false;
    // The old block goes only now, since the dialog read its text from it. The caller owns the new
    // handle, which may be none.
    gmFree(*items);
    *items = d.items;
    setOut(commands, d.commands);
    setOut(sort, d.sort);
    setOut(backIndent, d.backIndent);
    setOut(selectOnly, d.selectOnly);
    setOut(unused, 0);
    return true;
}

bool lstSourceDlg(HWND owner, GmHandle* reference, int* commands, int* sort, int* editable,
                  int* backIndent, int* passwordSet, GmHandle* password, int* unused,
                  int* selectOnly)
{
    if (!reference || !password) return false;
    SourceDlg d = {};
    d.reference = *reference;
    // The password is duplicated because the dialog frees and replaces it while running, before it
    // is known whether the user will press OK.
    d.password = *password ? gmDup(*password) : nullptr;
    d.commands = commands ? *commands : 0;
    d.sort = sort ? *sort : 0;
    d.editable = editable ? *editable : 0;
    d.backIndent = backIndent ? *backIndent : 0;
    d.passwordSet = passwordSet ? *passwordSet : 0;
    d.selectOnly = selectOnly ? *selectOnly : 0;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "listsrc", owner, sourceProc,
                                      reinterpret_cast<LPARAM>(&d));
    if (r != IDOK) {
        // Only the password copy belongs to the dialog at this point; d.reference is still the
        // caller's block and must not be freed.
        gmFree(d.password);
        return false;
    }
    gmFree(*reference);
    *reference = d.reference;
    // Ownership of the dialog's copy passes to the caller, so d.password is not freed on this
    // path.
    gmFree(*password);
    *password = d.password;
    setOut(commands, d.commands);
    setOut(sort, d.sort);
    setOut(editable, d.editable);
    setOut(backIndent, d.backIndent);
    setOut(passwordSet, d.passwordSet);
    setOut(selectOnly, d.selectOnly);
    setOut(unused, 0);
    return true;
}
