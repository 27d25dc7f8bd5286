// The record list dialog over a set of a database's records.
#include "rtdatabase/reclistdlg.h"
#include <vector>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/dbcopy.h"
#include "store/olb.h"

namespace {
// Shows the names of a set of records in a modal dialog and, on OK, carries out the option checked
// there: nothing, a text file of the names, or a copy of the records into another database.
// recListDialog puts its arguments in a ListRun on its stack and points g_list at it, which is how
// listProc and onListOk reach them. The pointer is valid only while the dialog runs.
enum { kMessage = 100, kList = 101, kNothing = 110, kNames = 111, kListCopy = 112, kRecListHelp = 200 };

struct ListRun {
    const char* caption;
    const char* message;
    const char* help;
    GmHandle lib;
    const int32_t* slots;
    int32_t count;
    bool extended;
};
ListRun* g_list = nullptr;

// The output path chosen and confirmed; false to stay in the dialog.
bool chooseOutput(HWND dlg, const char* ext, const char* filter, char* path)
{
    path[0] = 0;
    if (!flSaveDialog(dlg, "Save To", path, ext, filter)) return false;
    return !flExists(path) || flConfirmOverwrite(dlg, path);
}

// True lets the dialog close. A cancelled file choice, a refused overwrite, a failed export or no
// option checked gives false, and the user can choose again.
bool onListOk(HWND dlg)
{
    if (IsDlgButtonChecked(dlg, kNothing) == BST_CHECKED) return true;
    char path[kFlPathMax];
    if (IsDlgButtonChecked(dlg, kNames) == BST_CHECKED) {
        // The written \0 and the literal's own NUL form the double NUL that ends a Windows filter
        // list.
        if (!chooseOutput(dlg, "txt", "Text (*.txt)\0*.txt\0", path)) return false;
        return dbSaveNameList(dlg, g_list->lib, g_list->slots, g_list->count, path) != 0;
    }
    if (g_list->extended && IsDlgButtonChecked(dlg, kListCopy) == BST_CHECKED) {
        if (!chooseOutput(dlg, "xdb", "KZ Database (*.xdb)\0*.xdb\0", path)) return false;
        char source[MAX_PATH] = "";
        olbCopyPath(g_list->lib, source);
        // Source and target are checked together before the copy starts.
        if (!dbOutputAllowed(dlg, source, path)) return false;
        return dbCopySelected(dlg, g_list->lib, g_list->slots, g_list->count, path) != 0;
    }
    return false;
}

INT_PTR CALLBACK listProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_list->caption) SetWindowTextA(dlg, g_list->caption);
        if (g_list->message) SetDlgItemTextA(dlg, kMessage, g_list->message);
        dbAddNamesToList(GetDlgItem(dlg, kList), g_list->lib, g_list->slots, g_list->count);
        if (!g_list->extended) ShowWindow(GetDlgItem(dlg, kListCopy), SW_HIDE);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            if (onListOk(dlg)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kRecListHelp:
            if (g_list->help) hlpShowKeyword(dlg, g_list->help);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

bool recListDialog(HWND owner, const char* caption, const char* message, const char* helpKeyword, GmHandle lib,
                   const int32_t* slots, int32_t count, bool extended)
{
    ListRun run{caption, message, helpKeyword, lib, slots, count, extended};
    // The outer pointer is kept and put back, so a list opened while another is showing leaves the
    // first one its own data.
    ListRun* outer = g_list;
    g_list = &run;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "olbeditlist", owner, listProc, 0);
    g_list = outer;
    // False also when the dialog could not be created, as DialogBoxParamA then answers -1.
    return r == IDOK;
}
