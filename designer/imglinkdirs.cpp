// The "Change Linked File Directory (Path)" dialog ("imgfmngr_mapdirs").
#include "designer/imglinkmgr.h"
#include "foundation/appenv.h"
#include "foundation/dlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>

namespace {
enum { kIdFormFolder = 299, kIdFrom = 300, kIdTo = 302, kIdBrowse = 303, kIdRelative = 200 };
// Must stay the File Name column of the manager's list, which addRow in imglinks.cpp fills as
// subitem 6.
enum { kColFile = 6 };
// A folder with its trailing backslash fits a 260-byte buffer.
enum { kFolderMax = kFlPathMax - 1 };
// Must be spelled as in imglinkmgr.cpp, which sets the property; otherwise viewOf finds no owner's
// view and falls back to the active one.
const char kViewProp[] = "ImgLinkView";
const char kBothNeeded[] = "Both the source and the target path must be specified.";
const char kTooLong[] = "The folder name is too long.";
const char kSame[] = "The two paths are the same. OK to continue?";

// Points into the caller's buffers. It lives on the stack of imgMapDirsDlg, which is enough
// because the dialog is modal.
struct DirsDlg {
    HWND list;
    char* from;
    char* to;
    int* relative;
};

// The page view of the link manager that owns the dialog; the active one
// when it was opened from elsewhere.
HWND viewOf(HWND dlg)
{
    for (HWND w = GetWindow(dlg, GW_OWNER); w; w = GetWindow(w, GW_OWNER))
        if (HWND view = static_cast<HWND>(GetPropA(w, kViewProp))) return view;
    return mwGetActiveWs();
}

// The folder part of every File Name in the list, each once.
void offerFolders(HWND dlg, HWND list)
{
    HWND combo = GetDlgItem(dlg, kIdFrom);
    // Without a list the combo box gets no folders, but a path can still be typed.
    const int rows = list ? static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < rows; ++i) {
        char path[kFlPathMax] = "";
        LVITEMA it = {};
        it.iSubItem = kColFile;
        it.pszText = path;
        it.cchTextMax = sizeof path;
        SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
        // Cuts the path to its folder in place. The list shows resolved paths, so links stored
        // with relative names offer their full folder too.
        flDirOf(path);
        if (path[0]) cbAddUnique(combo, path);
    }
}

void onInit(HWND dlg, DirsDlg* d)
{
    // Stored first, because later messages reach the record only through this slot.
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
    char folder[kFlPathMax] = "";
    if (wsGetFileName(viewOf(dlg), folder)) flDirOf(folder);
    else folder[0] = 0;
    SetDlgItemTextA(dlg, kIdFormFolder, folder);
    offerFolders(dlg, d->list);
    // The source is a combo box and the target an edit field, so each needs its own limit message.
    // Both stop typing at 259 characters.
    SendDlgItemMessageA(dlg, kIdFrom, CB_LIMITTEXT, kFolderMax, 0);
    SendDlgItemMessageA(dlg, kIdTo, EM_LIMITTEXT, kFolderMax, 0);
    CheckDlgButton(dlg, kIdRelative, *d->relative ? BST_CHECKED : BST_UNCHECKED);
}

void onBrowse(HWND dlg)
{
    char home[kFlPathMax] = "";
    appGetHomeDir(home);
    char chosen[MAX_PATH] = "";
    // At most 258 characters are accepted, which leaves room for the backslash readFolder may add;
    // a longer choice leaves the field as it was.
    if (flBrowseFolder(dlg, home, chosen) && strlen(chosen) < kFolderMax) SetDlgItemTextA(dlg, kIdTo, chosen);
}

// The field's folder trimmed, with its trailing backslash; 0 when empty, -1
// when it would not fit (never cut: a cut name would be another folder).
int readFolder(HWND dlg, int id, char* out)
{
    // Larger than a folder may be, so that text over the limit arrives long enough to be refused
    // below.
    char text[kFlPathMax + 2] = "";
    const int32_t n = dlgGetTrimmedText(dlg, static_cast<int16_t>(id), text, sizeof text);
    if (n <= 0 || !text[0]) return 0;
    const size_t len = strlen(text);
    const bool slash = text[len - 1] == '\\';
    // The limit counts the backslash still to be added: 259 characters ending in one fit, 259
    // without one would make 260 and are refused.
    if (len + (slash ? 0 : 1) > kFolderMax) return -1;
    strcpy(out, text);
    if (!slash) strcat(out, "\\");
    return 1;
}

// False when the dialog stays.
bool onOk(HWND dlg, DirsDlg* d)
{
    // Local copies, so the caller's folders stay untouched until the question is answered with OK.
    char from[kFlPathMax], to[kFlPathMax];
    const int a = readFolder(dlg, kIdFrom, from), b = readFolder(dlg, kIdTo, to);
    if (a == 0 || b == 0) {
        msgError(dlg, kBothNeeded);
        return false;
    }
    if (a < 0 || b < 0) {
        msgError(dlg, kTooLong);
        // When both are too long, the focus goes to the source first.
        SetFocus(GetDlgItem(dlg, a < 0 ? kIdFrom : kIdTo));
        return false;
    }
    *d->relative = IsDlgButtonChecked(dlg, kIdRelative) == BST_CHECKED ? 1 : 0;
    // Two folders of 259 characters, 25 characters of fixed text and the terminator make 544
    // bytes, within the 552 here.
    char ask[2 * kFlPathMax + 32];
    // Compared without regard to case, as Windows file names are. Equal folders are allowed after
    // the question; imgLinkMapDirs then changes nothing.
    if (lstrcmpiA(from, to) == 0) strcpy(ask, kSame);
    else snprintf(ask, sizeof ask, "Change all\r\n  %s\r\nto\r\n  %s\r\n?", from, to);
    if (msgMessage(dlg, ask, MB_ICONQUESTION | MB_OKCANCEL) != IDOK) return false;
    strcpy(d->from, from);
    strcpy(d->to, to);
    return true;
}

INT_PTR CALLBACK dirsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        onInit(dlg, reinterpret_cast<DirsDlg*>(lp));
        return TRUE;
    }
    // Null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT; the test below
    // passes those on.
    DirsDlg* d = reinterpret_cast<DirsDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (msg != WM_COMMAND || !d) return FALSE;
    switch (LOWORD(wp)) {
    case kIdBrowse: onBrowse(dlg); return TRUE;
    case IDOK:
        if (onOk(dlg, d)) EndDialog(dlg, 1);
        return TRUE;
    case IDCANCEL:
        // A cancel empties both folders, so the caller loses whatever the buffers held.
        d->from[0] = d->to[0] = 0;
        EndDialog(dlg, 0);
        return TRUE;
    default: return FALSE;
    }
}
}  // namespace

int imgMapDirsDlg(HWND owner, HWND list, char* oldFolder, char* newFolder, int* relative)
{
    if (!oldFolder || !newFolder || !relative) return 0;
    DirsDlg d = {list, oldFolder, newFolder, relative};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "imgfmngr_mapdirs", owner, dirsDlgProc,
                                      reinterpret_cast<LPARAM>(&d));
    // DialogBoxParamA answers -1 when the dialog cannot be created, so only 1 counts as OK.
    return r == 1 ? 1 : 0;
}
