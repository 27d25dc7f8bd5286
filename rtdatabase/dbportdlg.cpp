// The "dbport" dialog: source and target chosen and checked, then the port.
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "rtdatabase/dbport.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/rcddb.h"
#include "workspace/wspage.h"

namespace {
// Lives on the stack of dbPortDlg for as long as the modal dialog runs. The two paths stay empty
// until validate has passed all its checks, so after IDOK they hold exactly the texts that were
// checked.
struct PortDlg {
    HWND page;
    std::string from, to;
};

// Text longer than the buffer is cut by GetDlgItemTextA, and an empty or missing control gives an
// empty string because buf starts out empty.
std::string itemText(HWND dlg, int id)
{
    char buf[kFlPathMax] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

// EM_SETSEL with 0 and -1 selects the whole text, so the user's next keystroke replaces the
// rejected entry.
void selectField(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    SetFocus(c);
    SendMessageA(c, EM_SETSEL, 0, -1);
}

// An empty result means the page has no file name yet; callers have to test for it.
std::string portFormFolder(HWND page)
{
    char path[kFlPathMax] = "";
    if (!wsGetFileName(page, path) || !path[0]) return std::string();
    flDirOf(path);
    return path;
}

// Any answer of rcdCheckFormDb other than 1 counts as incompatible, which here means a candidate
// for porting. The empty path is ruled out first.
bool compatible(HWND page, const std::string& path) { return !path.empty() && rcdCheckFormDb(page, path.c_str()) == 1; }

// A path with a drive (or share) and a folder.
bool hasDriveAndPath(const std::string& p)
{
    // The length test also keeps the indexing in range. "C:\" alone fails with 3 characters and
    // "C:a.db" fails for want of a separator, while "C:\a.db" and "\\srv\x" pass. Whether the
    // folder exists is not tested here.
    return p.size() > 3 && ((p[1] == ':' && (p[2] == '\\' || p[2] == '/')) || (p[0] == '\\' && p[1] == '\\'));
}

void onPortInit(HWND dlg, PortDlg* d)
{
    // Stored before anything else, since portProc fetches the pointer from DWLP_USER for each
    // later message.
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
    const std::string folder = portFormFolder(d->page);
    if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
    char attached[kFlPathMax] = "";
    // The folder is offered as a starting text only when the form's attached database already
    // fits. It is no valid source as it stands: validate turns directories away.
    if (rcdGetFormDbPath(d->page, attached) && compatible(d->page, attached)) {
        SetDlgItemTextA(dlg, kPortFrom, folder.c_str());
        SetDlgItemTextA(dlg, kPortTo, folder.c_str());
    }
}

// A compatible file still lands in the field; the message only warns early, and validate refuses
// the same file again on OK.
void onFrom(HWND dlg, PortDlg* d)
{
    char path[kFlPathMax] = "";
    if (!flOpenDialog(dlg, "Select Source Database", path, kRcdDbExt, kRcdDbFilter)) return;
    SetDlgItemTextA(dlg, kPortFrom, path);
    if (compatible(d->page, path)) {
        msgMessage(dlg, "No need to port because the selected file is compatible with the current form.",
                   MB_OK | MB_ICONINFORMATION);
        selectField(dlg, kPortFrom);
    }
}

void onTo(HWND dlg)
{
    char path[kFlPathMax] = "";
    if (flSaveDialog(dlg, "Select Target Database Name", path, kRcdDbExt, kRcdDbFilter))
        SetDlgItemTextA(dlg, kPortTo, path);
}

// The checks of OK; true when the port may run.
bool validate(HWND dlg, PortDlg* d)
{
    const std::string from = itemText(dlg, kPortFrom), to = itemText(dlg, kPortTo);
    // flExists alone would not do, because a folder, such as the one onPortInit may have put in
    // the field, must be refused too.
    if (from.empty() || !flExists(from.c_str()) || flIsDir(from.c_str())) {
        msgWarning(dlg, "Must select an existing database");
        selectField(dlg, kPortFrom);
        return false;
    }
    if (compatible(d->page, from)) {
        msgMessage(dlg, "No need to port because the source file is compatible with the current form.",
                   MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (to.empty()) {
        msgWarning(dlg, "Must specify the target database to port.");
        selectField(dlg, kPortTo);
        return false;
    }
    if (!hasDriveAndPath(to)) {
        msgError(dlg, "The target (to) database file name must include drive and path.");
        selectField(dlg, kPortTo);
        return false;
    }
    // A DataView still showing the target would be left on a file that the port moves away and
    // replaces, so the user has to close it first.
    if (dvFindByDbPath(to.c_str())) {
        char text[kFlPathMax + 160];
        snprintf(text, sizeof text,
                 "The target database: \r\n%s\r\nis currently opened in a DataView Window.  You must close it before porting.",
                 to.c_str());
        msgWarning(dlg, text);
        return false;
    }
    // The overwrite question is asked only for two different names. Porting a file onto itself is
    // a deliberate replacement, and the comparison ignores case, so "C:\A.db" and "c:\a.DB" count
    // as one file.
    if (lstrcmpiA(from.c_str(), to.c_str()) != 0 && !flConfirmOverwrite(dlg, to.c_str())) return false;
    // A read-only file cannot be ported onto itself. The answer of flConfirmOverwrite is ignored
    // here, and the dialog stays open either way.
    if (lstrcmpiA(from.c_str(), to.c_str()) == 0 && flIsReadOnly(to.c_str())) {
        flConfirmOverwrite(dlg, to.c_str());
        return false;
    }
    if (msgMessage(dlg, "Caution!!! Unnamed and unmatched data will not be transferred.  OK to port now?",
                   MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    // Reached only after the final question was answered with OK; a refused attempt leaves the
    // struct as it was.
    d->from = from;
    d->to = to;
    return true;
}

// Ports a database onto itself by copying the source text into the target field and then running
// the same checks as OK. The copied text stays there if validate refuses.
void onSelf(HWND dlg, PortDlg* d)
{
    const std::string from = itemText(dlg, kPortFrom);
    if (from.empty()) {
        msgWarning(dlg, "Must select a database to port.");
        return;
    }
    SetDlgItemTextA(dlg, kPortTo, from.c_str());
    if (validate(dlg, d)) EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK portProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored it. Controls can send WM_COMMAND before that, hence the
    // test below.
    PortDlg* d = reinterpret_cast<PortDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: onPortInit(dlg, reinterpret_cast<PortDlg*>(lp)); return TRUE;
    case WM_COMMAND:
        if (!d) return FALSE;
        switch (LOWORD(wp)) {
        case kPortFromBtn: onFrom(dlg, d); return TRUE;
        case kPortToBtn: onTo(dlg); return TRUE;
        case kPortSelf: onSelf(dlg, d); return TRUE;
        case kPortHelp: hlpShowKeyword(dlg, "Port Database"); return TRUE;
        case IDOK:
            if (validate(dlg, d)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

// The dialog merely collects the paths; the port runs after it has closed, with the page as owner
// of the messages. Cancel and a dialog that could not be created both end in the empty string.
std::string dbPortDlg(HWND page)
{
    PortDlg d{page, "", ""};
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "dbport", page, portProc, reinterpret_cast<LPARAM>(&d)) != IDOK)
        return std::string();
    GmHandle formId = rcdFormIdOf(page);
    int code = 0;
    // The target comes before the source in this call; swapping them would port in the wrong
    // direction. Without a FormID the port is not tried and counts as failed.
    const int ok = formId ? dbPortDb(page, formId, d.to.c_str(), d.from.c_str(), &code) : 0;
    gmFree(formId);
    if (!ok) {
        dbPortErrMsg(page, code);
        msgBeep();
        msgError(page, "Failed to port the specified database");
        return std::string();
    }
    msgMessage(page, "Database successfully ported", MB_OK | MB_ICONINFORMATION);
    return d.to;
}
