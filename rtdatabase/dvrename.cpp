// Renaming a field of the database a DataView shows: the "changefieldname"
// dialog and the rewrite of the file's FormID.
#include <cstring>
#include "formlogic/fdb.h"
#include "formlogic/objname.h"
#include "foundation/msg.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"
#include "store/olb.h"

namespace {
// Lets the user type a new name for the field behind the selected column and writes the renamed
// block into the database file. dvChangeFieldName admits one run at a time and calls runRename,
// which shows the dialog; renameProc and checkName reach the run's data through g_run and leave
// the accepted name in chosen. dvRenameFieldTo then renames the field in a copy of the block, asks
// for consent, replaces the block in the file and reopens the database in the view.
enum { kOriginal = 100, kNewName = 101, kRenameHelp = 200, kNameMax = 31 };

bool g_renaming = false;

// One run of the dialog, held on runRename's stack. present and chosen have room for the 31
// characters of kNameMax and the terminator.
struct RenameRun {
    GmHandle formId;
    int32_t field;
    char present[32];
    char chosen[32];
};
RenameRun* g_run = nullptr;

void trim(char* s)
{
    char* p = s;
    while (*p == ' ') ++p;
    // Source and target overlap, so this has to be memmove; the + 1 carries the terminator along.
    memmove(s, p, strlen(p) + 1);
    size_t n = strlen(s);
    while (n > 0 && s[n - 1] == ' ') s[--n] = 0;
}

// 1 accept, 0 stay, -1 cancel the dialog.
int checkName(HWND dlg, char* name)
{
    if (!name[0]) {
        msgMessage(dlg, "You must enter a name, or you can cancel it.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    trim(name);
    FormDbFieldInfo info;
    // A result of 1 means the name exists. If it belongs to the field being renamed, answering No
    // to the retry cancels the dialog; a name held by another field keeps the dialog open.
    if (name[0] && fdbLookupField(g_run->formId, name, &info) == 1) {
        if (info.index == g_run->field)
            return msgMessage(dlg, "You have same field name. Retry?", MB_YESNO | MB_ICONQUESTION) == IDNO ? -1 : 0;
        msgError(dlg, "The new field name is already in the database.  You must use a different name.");
        return 0;
    }
    if (!objNameIsValid(name)) {
        if (msgMessage(dlg, "Field name contains invalid characters. Want help?", MB_YESNO | MB_ICONERROR) == IDYES)
            hlpShowKeyword(dlg, "Field Name Convention");
        return 0;
    }
    return 1;
}

INT_PTR CALLBACK renameProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dlg, kOriginal, g_run->present);
        SendDlgItemMessageA(dlg, kNewName, EM_LIMITTEXT, kNameMax, 0);
        SetDlgItemTextA(dlg, kNewName, g_run->present);
        SetFocus(GetDlgItem(dlg, kNewName));
        // FALSE keeps the focus set just above; TRUE would let the dialog manager move it to its
        // default control.
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: {
            char name[64] = "";
            GetDlgItemTextA(dlg, kNewName, name, sizeof name);
            name[kNameMax] = 0;
            const int r = checkName(dlg, name);
            if (r < 0) EndDialog(dlg, IDCANCEL);
            else if (r > 0) {
                lstrcpynA(g_run->chosen, name, sizeof g_run->chosen);
                EndDialog(dlg, IDOK);
            }
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kRenameHelp: hlpShowKeyword(dlg, "Modify Field Name"); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int runRename(HWND view)
{
    int32_t column;
    {
        DvRef d(view);
        if (!d || !d->dir) return 0;
        column = d->selColumn;
    }
    // The name and time columns have negative selection values too, so they are turned away here
    // along with no selection.
    if (column < 0) {
        msgMessage(view, "Must select a data column in order to change field name.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    GmHandle formId = olbGetIdBlock(dvGetDb(view));
    const DvColumn col = dvGetColumn(view, column);
    RenameRun run{formId, col.field, "", ""};
    dvColumnName(formId, &col, run.present);
    // g_run points at a local, so the previous value must be back before this function returns.
    RenameRun* outer = g_run;
    g_run = &run;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "changefieldname", view, renameProc, 0);
    g_run = outer;
    if (r != IDOK) return 0;
    return dvRenameFieldTo(view, column, run.chosen);
}
}  // namespace

int dvRenameFieldTo(HWND view, int32_t column, const char* name)
{
    GmHandle db = dvGetDb(view);
    if (!db || column < 0) return 0;
    const DvColumn col = dvGetColumn(view, column);
    OlbBlock copy(gmDup(olbGetIdBlock(db)));
    if (!copy.get()) return 0;
    int16_t changed = 0;
    GmHandle renamed = fdbRenameField(copy.get(), col.field, name, &changed);
    // The rename may hand back a different block. The old handle is then let go without being
    // freed, and the new one is owned instead.
    if (renamed != copy.get()) {
        copy.release();
        copy.reset(renamed);
    }
    if (!changed) return 0;
    if (msgMessage(view, "The database will be updated now.  OK to continue?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return 0;
    if (!olbReplaceIdBlock(view, db, copy.get())) return 0;
    // The path is fetched before the close because the reopening needs it.
    char path[MAX_PATH] = "";
    dvGetDbPath(view, path);
    dvClearModified(view);
    dvCloseDb(view, false);
    dvOpenDbFile(view, path);
    dvFixColumnOffsets(view);
    return 1;
}

int dvChangeFieldName(HWND view)
{
    if (g_renaming) {
        msgMessage(view, "This change field name service is currently in use.", MB_OK);
        return 0;
    }
    // The modal dialog keeps dispatching messages, so the command can arrive again while it is
    // open; the flag is shared by all views and turns that second call away.
    g_renaming = true;
    const int r = runRename(view);
    g_renaming = false;
    return r;
}
