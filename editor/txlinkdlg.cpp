// The file-link dialog and the reading and writing of file-link texts.
#include "editor/txlinkdlg.h"
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "model/pfile.h"
#include "model/pgsel.h"
#include "model/qzfhdr.h"

namespace {

// Turns a link's command text into a TxFileLink, lets a dialog edit it and writes it back as text.
// txFileLinkDlg parses the block into a LinkDlg on its own stack, runs linkProc on it and rebuilds
// the text from the same struct. While the dialog is open the edited values live in its controls;
// onOk and onRemove are what carry them into the struct. The file edit drives the rest: each
// change renews the relative name, and leaving the field reloads the page list.
std::string trimBlanks(const std::string& s)
{
    // Only the space is cut, so a tab that separates file and page survives. "  a b " gives a
    // start of 2 and a last character at 4, hence 3 characters: "a b".
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Needs max + 1 bytes at out, because the terminator goes to out[max] when the text is cut; the
// arrays of TxFileLink are sized that way.
void copyCut(char* out, const std::string& s, size_t max)
{
    const size_t n = s.size() < max ? s.size() : max;
    memcpy(out, s.data(), n);
    out[n] = 0;
}

bool equalsNoCase(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b) == 0; }

// The name as a path: joined with the folder when it is not absolute.
std::string fullPath(const std::string& name, const char* folder)
{
    // A join that fails gives an empty path, which isFile answers with false, so callers need no
    // error check of their own.
    if (name.empty() || flIsAbsolutePath(name.c_str()) || !folder || !folder[0]) return name;
    char path[kFlPathMax];
    if (!flJoinPath(path, folder, name.c_str())) return std::string();
    return path;
}

// A folder of that name does not count as a file.
bool isFile(const std::string& path)
{
    if (path.empty()) return false;
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Where ".qz" followed by a blank starts its blank, case ignored; npos when none.
size_t qzExtensionEnd(const std::string& s)
{
    // The bound keeps s[i + 3] inside the text, so a name that ends in ".qz" is no match. "a.qz
    // Main" matches at 1 and gives 4, the place of the blank.
    for (size_t i = 0; i + 4 <= s.size(); ++i)
        if (s[i] == '.' && (s[i + 1] == 'q' || s[i + 1] == 'Q') && (s[i + 2] == 'z' || s[i + 2] == 'Z') &&
            s[i + 3] == ' ')
            return i + 3;
    return std::string::npos;
}

std::string relativeTo(const std::string& name, const char* folder)
{
    if (name.empty()) return std::string();
    // When no relative name can be made the name stays as it was. The copy is taken, and the lock
    // released, before the block is freed.
    GmHandle rel = flRelativePath(name.c_str(), folder ? folder : "");
    if (!rel) return name;
    std::string out(GmLock<char>(rel).get());
    gmFree(rel);
    return out;
}

// ---- the dialog ----

struct LinkDlg {
    // Borrowed from the caller of the dialog, so it must outlive it; txFileLinkDlg puts "" here
    // for a null folder.
    const char* folder;
    TxFileLink link;
};

std::string linkDlgItemText(HWND dlg, int id)
{
    char buf[kFlPathMax + 1] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

// The list is emptied before the file is checked, so a name that is no form leaves no pages of the
// previous file behind.
void fillPages(HWND dlg, const LinkDlg* d)
{
    HWND combo = GetDlgItem(dlg, kTxLinkPageCombo);
    if (combo) SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    const std::string path = fullPath(trimBlanks(linkDlgItemText(dlg, kTxLinkFileEdit)), d->folder);
    if (!combo || !isFile(path) || !qzfIsForm(path.c_str())) return;
    // Numbered titles ("2. Details"): OK takes the page after the number,
    // so a title of several words comes back whole.
    GmHandle name = gmFromStr(path.c_str());
    int16_t count = 0;
    GmHandle titles = name ? qzfFormPageTitlesNumbered(dlg, name, &count) : nullptr;
    gmFree(name);
    if (titles) cbFillFromList(combo, titles, kPgListDelim);
    gmFree(titles);
}

// Whether the link's file is a form whose pages can be looked up.
bool isForm(const std::string& path) { return isFile(path) && qzfIsForm(path.c_str()); }

void showRelative(HWND dlg, const LinkDlg* d)
{
    const std::string name = trimBlanks(linkDlgItemText(dlg, kTxLinkFileEdit));
    SetDlgItemTextA(dlg, kTxLinkRelText, relativeTo(name, d->folder).c_str());
}

void linkDlgOnInit(HWND dlg, LinkDlg* d)
{
    // Must come before any text is set: setting the file edit sends EN_CHANGE, and linkProc
    // ignores commands until it finds this pointer.
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
    dlgLimitText(dlg, kTxLinkFileEdit, kTxLinkFileMax);
    const TxFileLink& l = d->link;
    // The edit shows the full path either way; a relative link is joined with the folder for it,
    // an absolute one has its relative name worked out.
    if (l.relative) {
        SetDlgItemTextA(dlg, kTxLinkRelText, l.file);
        SetDlgItemTextA(dlg, kTxLinkFileEdit, fullPath(l.file, d->folder).c_str());
    } else {
        SetDlgItemTextA(dlg, kTxLinkFileEdit, l.file);
        SetDlgItemTextA(dlg, kTxLinkRelText, relativeTo(l.file, d->folder).c_str());
    }
    // The list is filled before the page is chosen, since resetting the combo would clear the
    // choice again.
    if (l.file[0]) fillPages(dlg, d);
    if (l.page[0]) {
        const std::string path = fullPath(l.file, d->folder);
        const int index = isForm(path) ? qzfFindPageInFile(dlg, nullptr, path.c_str(), l.page) : -1;
        HWND combo = GetDlgItem(dlg, kTxLinkPageCombo);
        int32_t at = -1;
        if (index >= 0) {
            char item[64];
            // The index counts from 0 and the titles from 1: index 1 with page "Details" looks for
            // "2. Details". The page has at most 31 characters, so number and title fit into 64
            // bytes.
            snprintf(item, sizeof item, "%d. %s", index + 1, l.page);
            at = static_cast<int32_t>(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(item)));
        }
        // A page that is not in the list is still shown, as plain text without a number.
        if (at >= 0) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        else SetDlgItemTextA(dlg, kTxLinkPageCombo, l.page);
    }
    CheckRadioButton(dlg, kTxLinkSameWnd, kTxLinkNewWnd, l.newWindow ? kTxLinkNewWnd : kTxLinkSameWnd);
    CheckDlgButton(dlg, kTxLinkRelCheck, l.relative ? BST_CHECKED : BST_UNCHECKED);
}

void onBrowse(HWND dlg, LinkDlg* d)
{
    if (!dlgBrowseFileDef(dlg, "Select File", d->folder, "qz", "Quillvane File (*.qz)\0*.qz\0", kTxLinkFileEdit,
                          true))
        return;
    // The edit lost the focus before the new name arrived, so the page list has to be reloaded
    // here.
    showRelative(dlg, d);
    fillPages(dlg, d);
}

// Ends with 1 like OK; the two empty names make txBuildFileLink answer an empty text, and
// txFileLinkDlg then sets the caller's link to none.
void onRemove(HWND dlg, LinkDlg* d)
{
    if (msgMessage(dlg, "Remove the link?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    d->link.file[0] = 0;
    d->link.page[0] = 0;
    EndDialog(dlg, 1);
}

void onOk(HWND dlg, LinkDlg* d)
{
    TxFileLink& l = d->link;
    l.relative = IsDlgButtonChecked(dlg, kTxLinkRelCheck) == BST_CHECKED;
    l.newWindow = IsDlgButtonChecked(dlg, kTxLinkNewWnd) == BST_CHECKED;
    // The check box decides which of the two shown names is stored, the relative one or the one in
    // the edit.
    copyCut(l.file, trimBlanks(linkDlgItemText(dlg, l.relative ? kTxLinkRelText : kTxLinkFileEdit)), kTxLinkFileMax);
    const std::string page = linkDlgItemText(dlg, kTxLinkPageCombo);
    const size_t blank = page.find(' ');
    if (blank != std::string::npos) copyCut(l.page, page.substr(blank + 1), kTxLinkPageMax);
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK linkProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    LinkDlg* d = reinterpret_cast<LinkDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: linkDlgOnInit(dlg, reinterpret_cast<LinkDlg*>(lp)); return TRUE;
    case WM_HELP: hlpShowKeyword(dlg, "File Link"); return TRUE;
    case WM_COMMAND:
        // Controls can send notifications before WM_INITDIALOG has stored the struct.
        if (!d) return FALSE;
        switch (LOWORD(wp)) {
        case kTxLinkFileEdit:
            // The relative name follows every keystroke; the form is opened for its titles only
            // when the field is left.
            if (HIWORD(wp) == EN_CHANGE) showRelative(dlg, d);
            else if (HIWORD(wp) == EN_KILLFOCUS) fillPages(dlg, d);
            return TRUE;
        case kTxLinkBrowse: onBrowse(dlg, d); return TRUE;
        case kTxLinkRemove: onRemove(dlg, d); return TRUE;
        case IDOK: onOk(dlg, d); return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

}  // namespace

// Tries the separators in order: brackets, a tab, and last a blank after ".qz". The last is used
// only when the whole text is no existing file, so "a.qz Main" is split into "a.qz" and "Main"
// unless a file has that full name. newWindow is left alone, because txParseFileLink sets it
// before the call.
void txSplitLinkFile(const char* text, const char* folder, TxFileLink* out)
{
    if (!out) return;
    out->file[0] = out->page[0] = 0;
    const std::string s = trimBlanks(text ? text : "");
    std::string file = s, page;
    const size_t open = s.rfind('['), close = s.rfind(']');
    const size_t tab = s.find('\t');
    if (open != std::string::npos && close != std::string::npos) {
        file = s.substr(0, open);
        // With the closing bracket before the opening one the length would wrap around, so the
        // page stays empty.
        page = close > open ? s.substr(open + 1, close - open - 1) : std::string();
    } else if (tab != std::string::npos) {
        file = s.substr(0, tab);
        page = s.substr(tab + 1);
    } else if (!isFile(fullPath(s, folder))) {
        const size_t end = qzExtensionEnd(s);
        if (end != std::string::npos) {
            file = s.substr(0, end);
            page = trimBlanks(s.substr(end + 1));
        }
    }
    copyCut(out->file, trimBlanks(file), kTxLinkFileMax);
    copyCut(out->page, page, kTxLinkPageMax);
    out->relative = !flIsAbsolutePath(out->file);
}

// The fields get their defaults first, so an unknown command can simply return. "open a.qz [Main]"
// sets newWindow and passes "a.qz [Main]" on to be split.
void txParseFileLink(const char* command, const char* folder, TxFileLink* out)
{
    if (!out) return;
    memset(out, 0, sizeof *out);
    out->relative = 1;
    const std::string s = trimBlanks(command ? command : "");
    const size_t blank = s.find(' ');
    const std::string word = s.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : s.substr(blank + 1);
    if (equalsNoCase(word, "open") || equalsNoCase(word, "openfile")) out->newWindow = 1;
    else if (!equalsNoCase(word, "gofile")) return;
    txSplitLinkFile(rest.c_str(), folder, out);
}

// The brackets let a page name with blanks be read back whole. With a page but no file the result
// is "gofile  [Main]", which the parser reads as an empty file and the page "Main".
std::string txBuildFileLink(const TxFileLink& link)
{
    if (!link.file[0] && !link.page[0]) return std::string();
    std::string s = link.newWindow ? "open " : "gofile ";
    s += link.file;
    if (link.page[0]) s += std::string(" [") + link.page + "]";
    return s;
}

int txFileLinkDlg(HWND window, const char* folder, GmHandle* link)
{
    if (!link) return 0;
    LinkDlg d = {folder ? folder : "", {}};
    if (*link) txParseFileLink(GmLock<char>(*link).get(), d.folder, &d.link);
    else txParseFileLink(nullptr, d.folder, &d.link);
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "hyper_filelink", window, linkProc,
                                      reinterpret_cast<LPARAM>(&d));
    // Covers Cancel as well as a dialog that could not be opened (0 or -1).
    if (r != 1) return 0;
    const std::string text = txBuildFileLink(d.link);
    GmHandle next = text.empty() ? nullptr : gmFromStr(text.c_str());
    // The old block is freed only once the new one exists, so lack of memory leaves the caller's
    // link untouched.
    if (!text.empty() && !next) return 0;
    gmFree(*link);
    *link = next;
    return 1;
}
