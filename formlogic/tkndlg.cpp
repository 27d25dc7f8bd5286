// The "Database Token Editor" dialog ("DBTKN", menu "DBTKNEDITOR"): shows a
// token's path and the database it names, and opens, edits and saves
// tokens. Modal, one at a time; its state lives here while it runs.
#include "formlogic/fdbdlg.h"
#include "formlogic/tkn.h"
#include "foundation/cfg.h"
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include <cstdio>
#include <cstring>

namespace {
// Two edit fields hold the whole document: the token path and the database name. Commands pass
// from editorProc to onCommand; New, Open and Exit first go through askSave, which may call save.
// Each save reads the fields back from the controls, so g_editor keeps just two flags: unsaved
// edits, and text being set by the dialog itself.
const char kTokenFilter[] = "Database Token (*.tkn)\0*.tkn\0";
const char kDbFilter[] = "KZ Database (*.xdb)\0*.xdb\0";
const char kPathSetting[] = "DB_Token_Path";

struct EditorState {
    bool changed = false;
    bool filling = false;   // fields set by the dialog itself, not typed
} g_editor;

void setFields(HWND dlg, const char* token, const char* db)
{
    // Setting the text of an edit control can send EN_CHANGE before the call returns, so the flag
    // must be up around both calls or loading a token would count as an edit.
    g_editor.filling = true;
    SetDlgItemTextA(dlg, kTknEditTokenName, token);
    SetDlgItemTextA(dlg, kTknEditDbName, db);
    g_editor.filling = false;
    g_editor.changed = false;
}

// The buffer must hold kFlPathMax characters. Blanks are trimmed, so a field of spaces counts as
// empty.
void getField(HWND dlg, int id, char* out)
{
    out[0] = '\0';
    GetDlgItemTextA(dlg, id, out, kFlPathMax);
    strTrimBlanks(out);
}

// Declared early because save and saveAs call each other: save asks for a path when there is none,
// and saveAs writes through save.
bool saveAs(HWND dlg);

// Writes the token; true when it was written (or there was nothing to keep).
bool save(HWND dlg)
{
    char token[kFlPathMax], db[kFlPathMax];
    getField(dlg, kTknEditTokenName, token);
    getField(dlg, kTknEditDbName, db);
    if (!token[0]) {
        // A cancelled file dialog comes back as false, which askSave passes on as "stay", so the
        // name just typed is not lost.
        if (db[0]) return saveAs(dlg);
        msgMessage(dlg, "Nothing to save", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if (!db[0]) {
        msgError(dlg, "Must supply a database file name before saving.");
        return false;
    }
    if (!tknWriteFile(token, db)) return false;
    // Cleared only after a successful write; after a failure the next New, Open or Exit asks
    // again.
    g_editor.changed = false;
    return true;
}

bool saveAs(HWND dlg)
{
    char path[kFlPathMax];
    getField(dlg, kTknEditTokenName, path);
    if (!flSaveDialog(dlg, "Select File Name to Save", path, "tkn", kTokenFilter) || !path[0])
        return false;
    if (flExists(path)) {
        char text[kFlPathMax + 64];
        snprintf(text, sizeof text, "File:\r\n%s\r\n already exists. Overwrite?", path);
        if (msgMessage(dlg, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
    }
    g_editor.filling = true;
    SetDlgItemTextA(dlg, kTknEditTokenName, path);
    g_editor.filling = false;
    // save takes the path from the control, not from here, so the field must be set first.
    return save(dlg);
}

// Offers to save a changed token; false when the user chose to stay.
bool askSave(HWND dlg)
{
    if (!g_editor.changed) return true;
    switch (msgMessage(dlg, "Save changes to the database token?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return save(dlg);
    case IDNO: return true;
    default: return false;
    }
}

void onNew(HWND dlg)
{
    if (askSave(dlg)) setFields(dlg, "", "");
}

void onOpen(HWND dlg)
{
    if (!askSave(dlg)) return;
    char path[kFlPathMax] = "";
    cfgGetStr(kPathSetting, path);
    if (!flOpenDialog(dlg, "Open a Database Token File", path, "tkn", kTokenFilter) || !path[0])
        return;
    // The name is read before the fields are touched, so an unreadable token leaves the current
    // contents as they were.
    char db[kTknNameMax + 1];
    if (!tknReadDbName(dlg, path, db, sizeof db, true)) return;
    setFields(dlg, path, db);
    char folder[kFlPathMax];
    strCopyN(folder, path, kFlPathMax - 1);
    flDirOf(folder);
    cfgSetStr(kPathSetting, folder);
}

void onClose(HWND dlg)
{
    if (askSave(dlg)) EndDialog(dlg, 0);
}

void onCommand(HWND dlg, int id, int code)
{
    switch (id) {
    case kTknMenuNew: onNew(dlg); break;
    case kTknMenuOpen: onOpen(dlg); break;
    case kTknMenuSave: save(dlg); break;
    case kTknMenuSaveAs: saveAs(dlg); break;
    case kTknMenuExit:
    // Esc arrives as IDCANCEL, so it gets the same question about unsaved edits as Exit.
    case IDCANCEL: onClose(dlg); break;
    case kTknMenuHelp: hlpShowKeyword(dlg, "Database Token Editor"); break;
    case kTknBrowse:
        dlgBrowseFile(dlg, "Select a Database File Name", "xdb", kDbFilter, kTknEditDbName, true);
        break;
    case kTknEditDbName:
        if (code == EN_CHANGE && !g_editor.filling) g_editor.changed = true;
        break;
    default: break;
    }
}

INT_PTR CALLBACK editorProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Typing stops at the length tknReadDbName reads back, so a typed name is not cut on
        // reopening.
        SendDlgItemMessageA(dlg, kTknEditDbName, EM_LIMITTEXT, kTknNameMax, 0);
        setFields(dlg, "", "");
        return TRUE;
    case WM_COMMAND:
        onCommand(dlg, LOWORD(wp), HIWORD(wp));
        return TRUE;
    case WM_CLOSE:
        onClose(dlg);
        return TRUE;
    default:
        return FALSE;
    }
}
}  // namespace

void tknEditorDlg(HWND owner)
{
    // A fresh state keeps the changed flag of an earlier run from raising a save question.
    g_editor = EditorState();
    DialogBoxParamA(GetModuleHandleA(nullptr), "DBTKN", owner, editorProc, 0);
    g_editor = EditorState();
}
