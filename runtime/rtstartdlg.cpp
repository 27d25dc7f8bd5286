// The "startup" dialog (command 950): the start file and the start project,
// kept relative to the user's home folder.
#include "runtime/rtstart.h"
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "workspace/docframe.h"
#include "foundation/dlg.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "runtime/rmwframe.h"
#include "workspace/wspage.h"

namespace {
enum {
    kFileEdit = 101, kFileBrowse = 100, kFileCurrent = 106, kFileClear = 105, kStartHelp = 102,
    kPrjEdit = 200, kPrjBrowse = 201, kPrjCurrent = 202, kPrjClear = 203,
};
const char kStartPrjFilter[] = "Project File (*.ppj)";

// The exchange of one run: the stored texts in, the kept texts out.
struct StartupData {
    // Both texts are kept in stored form, relative to the home folder; the edit boxes show them
    // resolved. IDOK replaces them and Cancel leaves them as loaded.
    char file[MAX_PATH];
    char project[MAX_PATH];
};

// Turns a stored text into the path shown in an edit box. An empty value gives "", and a value
// that flResolvePathBuf does not resolve is shown as stored, cut to MAX_PATH - 1 characters.
void resolveHome(const char* value, char* out)
{
    char home[MAX_PATH] = "";
    appGetHomeDir(home);
    out[0] = 0;
    if (value[0] && !flResolvePathBuf(out, value, home)) {
        strncpy(out, value, MAX_PATH - 1);
        // strncpy writes no NUL when the value fills the room, so the last byte is set by hand.
        out[MAX_PATH - 1] = 0;
    }
}

// The text relative to the home folder ("" for an empty or blank text).
void relativeToHome(const char* text, char* out)
{
    // Cleared before text is read, so out and text must be different buffers.
    out[0] = 0;
    char trimmed[MAX_PATH];
    strncpy(trimmed, text, MAX_PATH - 1);
    trimmed[MAX_PATH - 1] = 0;
    // Blanks are cut at the end alone: "a.qz  " becomes "a.qz", while " a.qz" keeps its leading
    // space. A text of nothing but blanks ends up empty.
    size_t n = strlen(trimmed);
    while (n > 0 && (trimmed[n - 1] == ' ' || trimmed[n - 1] == '\t')) trimmed[--n] = 0;
    if (!trimmed[0]) return;
    char home[MAX_PATH] = "";
    appGetHomeDir(home);
    // Without a home folder, or when no relative path comes back, the trimmed text itself is kept.
    GmHandle rel = home[0] ? flRelativePath(trimmed, home) : nullptr;
    GmLock<char> r(rel);
    strncpy(out, r ? r.get() : trimmed, MAX_PATH - 1);
    out[MAX_PATH - 1] = 0;
    if (rel) gmFree(rel);
}

// The box's present text is handed to the file dialog as its starting path. The box is rewritten
// on a true answer; otherwise its text stays.
void browse(HWND dlg, int edit, const char* title, const char* ext, const char* filter)
{
    char path[kFlPathMax] = "";
    GetDlgItemTextA(dlg, edit, path, sizeof path);
    if (flOpenDialog(dlg, title, path, ext, filter)) SetDlgItemTextA(dlg, edit, path);
}

INT_PTR CALLBACK startupProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer; IDOK is the one later command that uses it.
    StartupData* data = reinterpret_cast<StartupData*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        data = reinterpret_cast<StartupData*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        char current[kFlPathMax] = "";
        HWND view = mwGetActiveWs();
        // The button that takes over the current file is shown only when the active page window
        // has a non-empty file name.
        dlgShowItem(dlg, kFileCurrent, view && wsGetFileName(view, current) && current[0]);
        char shown[MAX_PATH];
        resolveHome(data->file, shown);
        SetDlgItemTextA(dlg, kFileEdit, shown);
        resolveHome(data->project, shown);
        SetDlgItemTextA(dlg, kPrjEdit, shown);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kFileBrowse: browse(dlg, kFileEdit, "Select a Startup File", "qz", nullptr); return TRUE;
        case kPrjBrowse: browse(dlg, kPrjEdit, "Select a Startup Project", "ppj", kStartPrjFilter); return TRUE;
        case kFileCurrent: {
            char current[kFlPathMax] = "";
            HWND view = mwGetActiveWs();
            if (view && wsGetFileName(view, current)) SetDlgItemTextA(dlg, kFileEdit, current);
            return TRUE;
        }
        case kPrjCurrent: {
            char project[MAX_PATH] = "";
            if (rmwGetProjectName(GetParent(dlg), project)) SetDlgItemTextA(dlg, kPrjEdit, project);
            else msgMessage(dlg, "No named proejct", MB_OK | MB_ICONINFORMATION);
            return TRUE;
        }
        case kFileClear: SetDlgItemTextA(dlg, kFileEdit, ""); return TRUE;
        case kPrjClear: SetDlgItemTextA(dlg, kPrjEdit, ""); return TRUE;
        case kStartHelp: hlpShowKeyword(dlg, "Startup"); return TRUE;
        case IDOK: {
            char text[MAX_PATH];
            GetDlgItemTextA(dlg, kFileEdit, text, sizeof text);
            // The conversion has to be done before the dialog ends, because rtStartupDialog saves
            // data as soon as the call returns.
            relativeToHome(text, data->file);
            GetDlgItemTextA(dlg, kPrjEdit, text, sizeof text);
            relativeToHome(text, data->project);
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: break;
        }
        break;
    default: break;
    }
    return FALSE;
}
}  // namespace

void rtStoreStartup(const char* file, const char* project)
{
    char rel[MAX_PATH];
    relativeToHome(file ? file : "", rel);
    cfgSetStr("StartFile", rel);
    relativeToHome(project ? project : "", rel);
    cfgSetStr("StartPrj", rel);
}

int rtStartupDialog(HWND frame)
{
    StartupData data = {};
    cfgGetStr("StartFile", data.file);
    cfgGetStr("StartPrj", data.project);
    HINSTANCE inst = frame ? wndGetInstance(frame) : GetModuleHandleA(nullptr);
    INT_PTR rc = DialogBoxParamA(inst, "startup", frame, startupProc, reinterpret_cast<LPARAM>(&data));
    // OK gives 1, Cancel 0 and a dialog that could not be created -1; anything but 1 leaves both
    // settings untouched.
    if (rc != 1) return 0;
    cfgSetStr("StartFile", data.file);
    cfgSetStr("StartPrj", data.project);
    return 1;
}
