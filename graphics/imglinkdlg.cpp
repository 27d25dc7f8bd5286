// The "Image File Link" dialog ("fnsel_a").
#include "graphics/imglinkdlg.h"
#include "foundation/app.h"
#include "foundation/dlg.h"
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "model/frmpath.h"
#include <cstdio>
#include <cstring>

namespace {
// Runs a modal dialog that edits one picture file name. imgFileLinkDlgEx puts the caller's
// pointers into a LinkDlg on its stack and passes it to linkDlgProc, which keeps it in the
// dialog's user data. Each change of the name field refreshes the relative field, whether typed or
// set by Browse. The caller's buffer is written only by linkOnOk, so Cancel leaves it as it was.
enum { kIdBrowse = 100, kIdName = 101, kIdRelative = 102, kIdNoPath = 115, kIdHelp = 120 };
const char kTitle[] = "Select a File";

// Shared by all link dialogs; while null, Browse uses flOpenDialog.
ImgLinkBrowseFn g_browse = nullptr;

// Borrows the caller's pointers, which must stay valid until the dialog closes.
struct LinkDlg {
    HWND ws;
    const char* caption;
    char* name;
    const char* startFolder;
    const char* defExt;
    const char* filter;
    int relative;
};

LinkDlg* dataOf(HWND dlg) { return reinterpret_cast<LinkDlg*>(GetWindowLongPtrA(dlg, DWLP_USER)); }

void cutTrailingBlanks(char* text)
{
    size_t n = strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) text[--n] = 0;
}

// 102 follows 101: an absolute name in its relative form where the form's
// folder allows one, any other text as typed.
void onNameChanged(HWND dlg, const LinkDlg* d)
{
    char text[kFlPathMax] = "";
    GetDlgItemTextA(dlg, kIdName, text, kFlPathMax);
    // The name is rewritten in place; the name field itself keeps what was typed.
    if (flIsAbsolutePath(text)) frmRelPathIn(d->ws, text);
    SetDlgItemTextA(dlg, kIdRelative, text);
}

void linkOnInit(HWND dlg, LinkDlg* d)
{
    // Must come before the name is set: that raises EN_CHANGE, and linkDlgProc ignores commands
    // while the pointer is null.
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
    if (d->caption && d->caption[0]) SetWindowTextA(dlg, d->caption);
    // Leaves room for the closing zero in the buffers that read the field.
    SendDlgItemMessageA(dlg, kIdName, EM_LIMITTEXT, kFlPathMax - 1, 0);
    SetDlgItemTextA(dlg, kIdName, d->name);
    onNameChanged(dlg, d);
    CheckDlgButton(dlg, kIdNoPath, d->relative ? BST_CHECKED : BST_UNCHECKED);
}

void onBrowse(HWND dlg, const LinkDlg* d)
{
    char current[kFlPathMax] = "";
    GetDlgItemTextA(dlg, kIdName, current, kFlPathMax);
    char path[kFlPathMax] = "";
    if (d->startFolder && d->startFolder[0]) {
        // A name that can't be joined to the start folder opens the dialog with no name rather
        // than half a path.
        if (!flJoinPath(path, d->startFolder, current)) path[0] = 0;
    } else {
        strCopyN(path, current, kFlPathMax - 1);
    }
    bool chosen;
    // Both defExt and filter are needed for the filtered dialog; with just one of them the picture
    // dialog is still used.
    if (d->defExt && d->filter) chosen = flOpenDialog(dlg, kTitle, path, d->defExt, d->filter);
    else if (g_browse) chosen = g_browse(dlg, kTitle, path);
    else chosen = flOpenDialog(dlg, kTitle, path, nullptr, nullptr);
    if (chosen && path[0]) SetDlgItemTextA(dlg, kIdName, path);
}

// False when the dialog stays (a missing file the user would not keep).
bool linkOnOk(HWND dlg, LinkDlg* d)
{
    const bool noPath = IsDlgButtonChecked(dlg, kIdNoPath) == BST_CHECKED;
    char taken[kFlPathMax] = "";
    if (noPath) GetDlgItemTextA(dlg, kIdRelative, taken, kFlPathMax);
    // With the box checked, an empty relative field falls back to the full name.
    if (!taken[0]) GetDlgItemTextA(dlg, kIdName, taken, kFlPathMax);
    cutTrailingBlanks(taken);
    if (!taken[0]) {
        // An empty field is a valid answer: it clears the link and closes the dialog with OK.
        d->name[0] = 0;
        return true;
    }
    char full[kFlPathMax];
    strCopyN(full, taken, kFlPathMax - 1);
    // The existence test needs a resolved name, so the relative form is resolved in a copy while
    // the text taken stays as it was.
    if (noPath || !flIsAbsolutePath(full)) frmResolvePathIn(d->ws, full);
    if (!flExists(full)) {
        char ask[kFlPathMax + 64];
        snprintf(ask, sizeof ask, "Can not find \r\n%s\r\nSave it anyway?", full);
        if (msgMessage(dlg, ask, MB_ICONQUESTION | MB_OKCANCEL) != IDOK) {
            SetFocus(GetDlgItem(dlg, kIdName));
            return false;
        }
    }
    // With the box checked the short text is stored, such as pics\a.bmp; otherwise the resolved
    // name is, even if a relative one was typed.
    strCopyN(d->name, noPath ? taken : full, kFlPathMax - 1);
    return true;
}

INT_PTR CALLBACK linkDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        linkOnInit(dlg, reinterpret_cast<LinkDlg*>(lp));
        return TRUE;
    }
    // Messages that arrive before WM_INITDIALOG find no data yet and are left to the default
    // handling.
    LinkDlg* d = dataOf(dlg);
    if (msg != WM_COMMAND || !d) return FALSE;
    switch (LOWORD(wp)) {
    case kIdName:
        if (HIWORD(wp) == EN_CHANGE) onNameChanged(dlg, d);
        return TRUE;
    case kIdBrowse: onBrowse(dlg, d); return TRUE;
    case kIdHelp: hlpShowKeyword(dlg, appIsRuntime() ? "Image Field" : "Image Frame Object"); return TRUE;
    case IDOK:
        if (linkOnOk(dlg, d)) EndDialog(dlg, 1);
        return TRUE;
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}
}  // namespace

// Answers the previous function so that a caller can put it back.
ImgLinkBrowseFn imgSetLinkBrowser(ImgLinkBrowseFn fn)
{
    ImgLinkBrowseFn old = g_browse;
    g_browse = fn;
    return old;
}

int imgFileLinkDlgEx(HWND workspace, const char* caption, char* name, const char* startFolder,
                     const char* defExt, const char* filter, int relative)
{
    if (!name) return 0;
    LinkDlg d = {workspace, caption, name, startFolder, defExt, filter, relative};
    const INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), "fnsel_a", workspace, linkDlgProc, reinterpret_cast<LPARAM>(&d));
    // A dialog that can't be created gives 0 or -1, so only an exact 1 counts as OK.
    return r == 1 ? 1 : 0;
}

int imgFileLinkDlg(HWND workspace, const char* caption, char* name, const char* startFolder, int relative)
{
    return imgFileLinkDlgEx(workspace, caption, name, startFolder, nullptr, nullptr, relative);
}

int imgFileLinkDlgPlain(HWND workspace, char* name, const char* startFolder)
{
    return imgFileLinkDlgEx(workspace, nullptr, name, startFolder, nullptr, nullptr, 0);
}
