// The database manager dialog.
#include "rtdatabase/dbmdlg.h"
#include <shellapi.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/flogdlg.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "rtdatabase/dbmlist.h"
#include "rtdatabase/dbport.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/rcddb.h"

namespace {
// Runs the modal dialog that edits a form's list of databases and picks one of them. dbmShowDlg
// parses the packed list into a DbmDlg on its stack, and the handlers change only that copy and
// set its changed flag. After the dialog ends the items are packed again and replace the caller's
// handle, unless the user cancelled. Database files created meanwhile stay on disk either way.
// List box rows carry item indexes, so the box has to be redrawn whenever items are erased or
// packed.
enum { kDropNameMax = 520, kMissingShown = 5 };

struct DbmDlg {
    HWND page;
    std::string title;
    std::vector<DbmItem> items;
    std::string attached;
    // The path as the list stores it, not the absolute one shown in the dialog.
    std::string selected;
    bool changed = false;
};

// Null until WM_INITDIALOG has stored the pointer.
DbmDlg* stateOf(HWND dlg) { return reinterpret_cast<DbmDlg*>(GetWindowLongPtrA(dlg, DWLP_USER)); }

// An item without a name is shown by its file name, cut from a copy so the stored path stays
// whole.
std::string shownName(const DbmItem& it)
{
    if (!it.name.empty()) return it.name;
    char buf[kFlPathMax] = "";
    lstrcpynA(buf, it.path.c_str(), sizeof buf);
    return flStripDir(buf);
}

// The list box shows every item not removed; its item data is the index.
void redraw(HWND dlg, DbmDlg* d)
{
    HWND lb = GetDlgItem(dlg, kDbmList);
    SendMessageA(lb, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < d->items.size(); ++i) {
        if (d->items[i].removed) continue;
        const LRESULT at = SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shownName(d->items[i]).c_str()));
        // Rows and indexes part once an item is skipped: with item 1 of three removed, rows 0 and
        // 1 carry 0 and 2.
        if (at >= 0) SendMessageA(lb, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
}

// Gives an index into items, not a row, or -1 without a selection.
int selectedItem(HWND dlg)
{
    HWND lb = GetDlgItem(dlg, kDbmList);
    const LRESULT sel = SendMessageA(lb, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR) return -1;
    return static_cast<int>(SendMessageA(lb, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

void showSelection(HWND dlg, DbmDlg* d)
{
    const int i = selectedItem(dlg);
    const bool any = i >= 0 && static_cast<size_t>(i) < d->items.size();
    SetDlgItemTextA(dlg, kDbmActual, any ? dbmAbsolutePath(d->page, d->items[static_cast<size_t>(i)].path).c_str() : "");
    // The Select button works only while a valid item is selected.
    EnableWindow(GetDlgItem(dlg, IDOK), any);
}

void selectIndex(HWND dlg, DbmDlg* d, int index)
{
    HWND lb = GetDlgItem(dlg, kDbmList);
    const int n = static_cast<int>(SendMessageA(lb, LB_GETCOUNT, 0, 0));
    for (int k = 0; k < n; ++k)
        if (static_cast<int>(SendMessageA(lb, LB_GETITEMDATA, k, 0)) == index) {
            SendMessageA(lb, LB_SETCURSEL, k, 0);
            break;
        }
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the path and the button are refreshed by hand.
    showSelection(dlg, d);
}

// Marks missing and mismatching files removed; the quick port is offered
// for the mismatching ones, the missing ones are warned of afterwards.
void checkList(HWND dlg, DbmDlg* d)
{
    std::string missing = "Can not find database file(s):\r\n";
    int missingCount = 0;
    std::string mismatch;
    for (DbmItem& it : d->items) {
        if (it.removed) continue;
        // An item without a path is dropped with no message.
        if (it.path.empty()) {
            it.removed = true;
            d->changed = true;
            continue;
        }
        const std::string abs = dbmAbsolutePath(d->page, it.path);
        if (!flExists(abs.c_str())) {
            it.removed = true;
            d->changed = true;
            // The count runs on past the shown ones: 7 missing files give five paths and the "more
            // files" line.
            if (++missingCount <= kMissingShown) missing += abs + "\r\n";
            continue;
        }
        // 1 is the only answer that accepts a file for this form, here as in onAdd and onDrop.
        if (rcdCheckFormDb(d->page, abs.c_str()) != 1) {
            it.removed = true;
            // Tells these items from those removed as missing, so that only they can be brought
            // back after a port.
            it.mismatch = true;
            d->changed = true;
            mismatch += abs + "\n";
        }
    }
    if (!mismatch.empty()) {
        // The separator must be the one put behind each path above.
        if (fisQuickPortAllDlg(d->page, dlg, mismatch.c_str(), '\n')) {
            for (DbmItem& it : d->items)
                if (it.mismatch) it.removed = false;
        }
        for (DbmItem& it : d->items) it.mismatch = false;
        return;
    }
    if (missingCount > 0) {
        if (missingCount > kMissingShown) missing += "... (more files)";
        GmHandle text = gmFromStr(missing.c_str());
        // Posted and not sent, so the warning comes up after the dialog's setup has finished. The
        // text handle now belongs to onShowMissing, which frees it.
        PostMessageA(dlg, WM_COMMAND, kDbmShowMissing, reinterpret_cast<LPARAM>(text));
    }
}

// Indexes change here, so the rows' item data is out of date until the next redraw.
void packItems(DbmDlg* d)
{
    std::vector<DbmItem> kept;
    for (const DbmItem& it : d->items)
        if (!it.removed) kept.push_back(it);
    d->items = kept;
}

// Adds a path to the list (refusing one already there); true when added.
bool addPath(HWND dlg, DbmDlg* d, const char* path)
{
    if (dbmItemsFindPath(d->page, d->items, path) >= 0) {
        msgMessage(dlg, "The selected file is already in the list.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    char buf[kFlPathMax] = "";
    lstrcpynA(buf, path, sizeof buf);
    std::string name = flStripDir(buf);
    const size_t dot = name.rfind('.');
    // "orders.old.db" becomes "orders.old". A name whose only dot comes first keeps it, as cutting
    // there would leave nothing.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    if (!dbmItemsUniqueName(d->items, &name)) return false;
    DbmItem it;
    it.name = name;
    // Stored in the list's own form; dbmAbsolutePath gives the full path back when one is needed.
    it.path = dbmStoredPath(d->page, path);
    d->items.push_back(it);
    d->changed = true;
    redraw(dlg, d);
    // The new item was appended, so its index is the last one.
    selectIndex(dlg, d, static_cast<int>(d->items.size() - 1));
    return true;
}

// The form's default database name, or only its folder when it is listed.
void proposal(DbmDlg* d, char* path)
{
    path[0] = 0;
    if (!rcdDefaultDbName(d->page, path)) return;
    // A listed file would be refused by addPath, so only its folder is offered.
    if (dbmItemsFindPath(d->page, d->items, path) >= 0) {
        flDirOf(path);
    }
}

// True when the form itself is attached to the path, compared without regard to case, or when a
// data view has it open.
bool inUse(DbmDlg* d, const char* path)
{
    char attached[kFlPathMax] = "";
    if (rcdGetFormDbPath(d->page, attached) && attached[0] && lstrcmpiA(attached, path) == 0) return true;
    return dvFindByDbPath(path) != nullptr;
}

void onCreate(HWND dlg, DbmDlg* d)
{
    char path[kFlPathMax];
    proposal(d, path);
    // A refused or declined name brings the file dialog back with that path still in the buffer.
    // Only cancelling it or an accepted name ends the loop.
    for (;;) {
        if (!flSaveDialog(dlg, "Create Database", path, kRcdDbExt, kRcdDbFilter)) return;
        char text[kFlPathMax + 100];
        if (inUse(d, path)) {
            snprintf(text, sizeof text, "The database %s is in use.  Please choose another name.", path);
            msgError(dlg, text);
            continue;
        }
        if (flExists(path)) {
            snprintf(text, sizeof text, "The selected file %s already exists, overwrite it?", path);
            if (msgMessage(dlg, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) continue;
        }
        break;
    }
    // The file is created first, so a failed creation never adds an entry to the list.
    if (!rcdCreateFormDb(d->page, path)) return;
    addPath(dlg, d, path);
}

void onAdd(HWND dlg, DbmDlg* d)
{
    char path[kFlPathMax];
    proposal(d, path);
    for (;;) {
        if (!flOpenDialog(dlg, "Select a Database", path, kRcdDbExt, kRcdDbFilter)) return;
        const int code = rcdCheckFormDb(d->page, path);
        if (code == 1) break;
        rcdReportDbError(d->page, code, path);
    }
    addPath(dlg, d, path);
}

void onRemove(HWND dlg, DbmDlg* d)
{
    const int i = selectedItem(dlg);
    if (i < 0 || static_cast<size_t>(i) >= d->items.size()) return;
    // Takes the entry off the list only; the file stays on disk. Later items move down by one,
    // which the redraw carries into the rows.
    d->items.erase(d->items.begin() + i);
    d->changed = true;
    redraw(dlg, d);
    SetDlgItemTextA(dlg, kDbmActual, "");
    EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
}

void onPort(HWND dlg, DbmDlg* d)
{
    const std::string ported = dbPortDlg(d->page);
    // The dialog may have been closed while the port dialog was up.
    if (!ported.empty() && IsWindow(dlg)) addPath(dlg, d, ported.c_str());
}

// Reached from the button and from a double click in the list, so the selection is checked again
// here.
void onSelect(HWND dlg, DbmDlg* d)
{
    const int i = selectedItem(dlg);
    if (i < 0 || static_cast<size_t>(i) >= d->items.size()) {
        msgWarning(dlg, "Please select a database before clicking the \"Select\" button");
        return;
    }
    d->selected = d->items[static_cast<size_t>(i)].path;
    EndDialog(dlg, IDOK);
}

void onDrop(HWND dlg, DbmDlg* d, HDROP drop)
{
    const UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT k = 0; k < n; ++k) {
        // The length comes without the NUL, hence the extra byte in the buffer.
        const UINT len = DragQueryFileA(drop, k, nullptr, 0);
        std::vector<char> name(len + 1, 0);
        DragQueryFileA(drop, k, name.data(), len + 1);
        // A name of 520 characters or more is refused without opening the file. One bad file does
        // not stop the others from being added.
        if (len < kDropNameMax && rcdCheckFormDb(d->page, name.data()) == 1) {
            addPath(dlg, d, name.data());
            continue;
        }
        std::string shown(name.data());
        if (shown.size() > kDropNameMax) shown = shown.substr(0, kDropNameMax) + "...";
        const std::string text = "Can not add \r\n" + shown + " \r\nbecause it is not a correct database file.";
        msgError(dlg, text.c_str());
    }
    // Frees the drop's memory, so it comes after the last query.
    DragFinish(drop);
}

void onShowMissing(HWND dlg, DbmDlg* d, LPARAM lp)
{
    GmHandle text = reinterpret_cast<GmHandle>(lp);
    {
        // The inner block ends the lock before the text is freed.
        GmLock<char> p(text);
        if (p) msgWarning(dlg, p.get());
    }
    gmFree(text);
    packItems(d);
    redraw(dlg, d);
}

void onInit(HWND dlg, DbmDlg* d)
{
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
    char caption[200] = "";
    GetWindowTextA(dlg, caption, sizeof caption);
    char text[600];
    snprintf(text, sizeof text, "%s for %s", caption, d->title.c_str());
    SetWindowTextA(dlg, text);
    DragAcceptFiles(dlg, TRUE);
    EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
    checkList(dlg, d);
    // checkList can run the quick port dialog, and this window may be gone when it returns.
    if (!IsWindow(dlg)) return;
    redraw(dlg, d);
    if (!d->attached.empty()) {
        const int i = dbmItemsFindPath(d->page, d->items, d->attached.c_str());
        if (i >= 0) selectIndex(dlg, d, i);
    }
}

INT_PTR CALLBACK dbmProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        onInit(dlg, reinterpret_cast<DbmDlg*>(lp));
        return TRUE;
    }
    DbmDlg* d = stateOf(dlg);
    // Some messages arrive before WM_INITDIALOG; FALSE leaves them to the default handling.
    if (!d) return FALSE;
    switch (msg) {
    case WM_DROPFILES: onDrop(dlg, d, reinterpret_cast<HDROP>(wp)); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kDbmList:
            if (HIWORD(wp) == LBN_SELCHANGE) showSelection(dlg, d);
            if (HIWORD(wp) == LBN_DBLCLK) onSelect(dlg, d);
            return TRUE;
        case IDOK: onSelect(dlg, d); return TRUE;
        case kDbmCreate: onCreate(dlg, d); return TRUE;
        case kDbmAdd: onAdd(dlg, d); return TRUE;
        case kDbmRemove: onRemove(dlg, d); return TRUE;
        case kDbmPort: onPort(dlg, d); return TRUE;
        case kDbmHelp: hlpShowKeyword(dlg, "Database Manager"); return TRUE;
        case kDbmShowMissing: onShowMissing(dlg, d, lp); return TRUE;
        case kDbmClose: EndDialog(dlg, kDbmClose); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

int dbmShowDlg(HWND page, const char* title, GmHandle* list, char* path, bool* changed)
{
    if (changed) *changed = false;
    DbmDlg d;
    d.page = page;
    d.title = title ? title : "";
    d.items = list ? dbmParse(*list) : std::vector<DbmItem>();
    d.attached = path ? path : "";
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "seldfm", page, dbmProc, reinterpret_cast<LPARAM>(&d));
    // Covers Cancel and a dialog that could not be created (0 or -1). The caller's list stays as
    // it was.
    if (r == IDCANCEL || r <= 0) return 0;
    // Close comes through here too, so it can answer 0 and still report a changed list.
    if (d.changed && list) {
        packItems(&d);
        // The old list is freed only once the new one exists. If packing fails, the caller keeps
        // it and changed stays false.
        if (GmHandle packed = dbmPackItems(d.items)) {
            gmFree(*list);
            *list = packed;
            if (changed) *changed = true;
        }
    }
    if (r != IDOK || d.selected.empty() || !path) return 0;
    // The caller's buffer must hold kFlPathMax bytes.
    lstrcpynA(path, d.selected.c_str(), kFlPathMax);
    return 1;
}
