// "dblink": the record database (or database token file) an entry or list
// field looks its records up in, and the link options that go with it.
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "formlogic/fldoptdlg.h"
#include "model/fopen.h"
#include "model/frmpath.h"

namespace {
// Runs the dialog that links a field to a database file, and the file picker it shares with other
// callers. dbLinkDlg copies the caller's name handle and options into a LinkDlg, which the dialog
// procedure reaches through DWLP_USER; OK writes the results there, and dbLinkDlg then hands them
// to the caller. While the dialog is open, a change to the name field refreshes the relative path
// beside it. The choice between relative and absolute names is kept in this variable for later
// dialogs and changes on OK or through dbSetSaveRelative.
bool g_saveRelative = true;

// name starts as the caller's block and is replaced on OK by a new one or null. The old block is
// not freed in the dialog, since dbLinkDlg still holds it through its own pointer.
struct LinkDlg {
    HWND view;
    GmHandle name;
    int32_t options;
};

struct CheckBit {
    int16_t id;
    int32_t bit;
};
// Pairs of check box and option bit, used both to fill the dialog and to read it back. Option bits
// not listed here pass through unchanged.
const CheckBit kLinkChecks[] = {
    {kLinkBackIndent, 0x08}, {kLinkDropDown, 0x20}, {kLinkRetrieve, kFloRetrieveFirst},
    {kLinkKeepFields, kFloKeepFields}, {kLinkListOnly, 0x800},
};

// Takes over the block and frees it, once the inner scope has released the lock.
void setBlockText(HWND dlg, int16_t id, GmHandle h)
{
    {
        GmLock<char> p(h);
        SetDlgItemTextA(dlg, id, p ? p.get() : "");
    }
    gmFree(h);
}

// The relative form of what 101 holds, in 111.
void showRelative(HWND dlg, HWND view)
{
    char name[kFlPathMax];
    GetDlgItemTextA(dlg, kLinkName, name, sizeof name);
    strTrimBlanks(name);
    setBlockText(dlg, kLinkRelText, frmRelPath(view, name));
}

void initLinkDlg(HWND dlg, LinkDlg* d)
{
    // One less than the buffers that read this field, leaving room for the NUL.
    dlgLimitText(dlg, kLinkName, kFlPathMax - 1);
    GmLock<char> name(d->name);
    if (name && name.get()[0]) {
        GmHandle absolute = frmResolvePath(d->view, name.get());
        {
            GmLock<char> a(absolute);
            SetDlgItemTextA(dlg, kLinkName, a ? a.get() : "");
        }
        gmFree(absolute);
    }
    // Also needed when no name was set above, as no change notice then fills the relative field.
    showRelative(dlg, d->view);
    for (const CheckBit& c : kLinkChecks) CheckDlgButton(dlg, c.id, (d->options & c.bit) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kLinkRelative, g_saveRelative ? BST_CHECKED : BST_UNCHECKED);
}

void acceptLinkDlg(HWND dlg, LinkDlg* d)
{
    g_saveRelative = IsDlgButtonChecked(dlg, kLinkRelative) == BST_CHECKED;
    char absolute[kFlPathMax], relative[kFlPathMax];
    GetDlgItemTextA(dlg, kLinkName, absolute, sizeof absolute);
    GetDlgItemTextA(dlg, kLinkRelText, relative, sizeof relative);
    strTrimRightChar(absolute, ' ');
    strTrimRightChar(relative, ' ');
    // A name on another drive has no relative form; it is stored whole so
    // that asking for the relative form never removes the link.
    const char* stored = g_saveRelative && relative[0] ? relative : absolute;
    d->name = stored[0] ? gmFromStr(stored) : nullptr;
    for (const CheckBit& c : kLinkChecks) {
        if (IsDlgButtonChecked(dlg, c.id) == BST_CHECKED) d->options |= c.bit;
        else d->options &= ~c.bit;
    }
}

// Clearing the name triggers EN_CHANGE, which writes the relative field again through
// showRelative. That field is cleared second so that both end up empty.
void onRemove(HWND dlg)
{
    SetDlgItemTextA(dlg, kLinkName, "");
    SetDlgItemTextA(dlg, kLinkRelText, "");
}

INT_PTR CALLBACK linkProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    LinkDlg* d = reinterpret_cast<LinkDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // Stored before the fields are filled, because setting the name sends EN_CHANGE, whose
        // handler needs the LinkDlg.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        initLinkDlg(dlg, reinterpret_cast<LinkDlg*>(lp));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: acceptLinkDlg(dlg, d); EndDialog(dlg, IDOK); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kLinkBrowse: dbBrowseDatabase(dlg, GetDlgItem(dlg, kLinkName), nullptr, d->view); return TRUE;
        case kLinkRemove: onRemove(dlg); return TRUE;
        case kLinkHelp: hlpShowKeyword(dlg, "Database Link"); return TRUE;
        case kLinkName:
            if (HIWORD(wp) == EN_CHANGE && d) showRelative(dlg, d->view);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

bool dbSaveRelative() { return g_saveRelative; }
void dbSetSaveRelative(bool on) { g_saveRelative = on; }

// Starts from the edit field's path, or from the form's own folder when that is blank. Either
// target may be null; a buffer must have room for kFlPathMax characters. Setting the edit field in
// the link dialog also refreshes its relative path.
bool dbBrowseDatabase(HWND dlg, HWND edit, char* buffer, HWND view)
{
    char path[kFlPathMax] = "";
    if (edit) GetWindowTextA(edit, path, sizeof path);
    strTrimBlanks(path);
    if (!path[0]) {
        char form[kFlPathMax], name[kFlPathMax];
        if (frmGetFileName(frmFormOfView(view), form) && form[0]) flSplitDirName(form, path, name);
    }
    // Pairs of description and pattern, each ended by a NUL; the literal's own NUL after the last
    // one closes the list.
    static const char kFilter[] = "KZ Database (*.xdb)\0*.xdb\0Database Token (*.tkn)\0*.tkn\0";
    if (!flOpenDialog(dlg, "Select Database", path, "xdb", kFilter) || !path[0]) return false;
    if (edit) SetWindowTextA(edit, path);
    if (buffer) strCopyN(buffer, path, kFlPathMax - 1);
    return true;
}

bool dbLinkDlg(HWND owner, HWND view, GmHandle* name, GmHandle* linkMap, int32_t* linkOptions)
{
    if (!name || !linkMap || !linkOptions) return false;
    LinkDlg d = {view, *name, *linkOptions};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "dblink", owner, linkProc,
                                      reinterpret_cast<LPARAM>(&d));
    // Covers Cancel and a dialog that could not be created; the caller's name, map and options are
    // then untouched.
    if (r != IDOK) return false;
    gmFree(*name);
    *name = d.name;
    // A link map has no use without a database name, so it is freed together with the link.
    if (!d.name) {
        gmFree(*linkMap);
        *linkMap = nullptr;
    }
    *linkOptions = d.options;
    return true;
}
