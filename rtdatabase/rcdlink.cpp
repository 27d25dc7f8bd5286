// The "Change Database Link" dialog.
#include "rtdatabase/rcdlink.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "formlogic/fdb.h"
#include "formlogic/tkn.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/gmtext.h"
#include "foundation/msg.h"
#include "model/frmpath.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"

namespace {
// What the dialog works on while it is open.
struct LinkRun {
    HWND page;
    std::string dbPath;      // the database the link names now
    // Stays empty for a direct link. For a token link, showRelative takes the base folder from it
    // and an accepted dialog writes the new path into this file.
    std::string tokenPath;   // the token file of a token link
    // Owned by rcdEditDbLink, which frees it once the dialog has closed; browseLink compares each
    // picked database with it.
    GmHandle linkedId;       // FormID of the linked database
    bool token;
    std::string chosen;      // the text taken on OK
};
// The dialog procedure and its helpers reach the run only through this pointer, so it has to be
// set before the dialog is created: WM_INITDIALOG already reads it.
LinkRun* g_link = nullptr;

// Text longer than kFlPathMax - 1 characters is cut; the buffer starts empty, so a control without
// text gives an empty string.
std::string linkItemText(HWND dlg, int id)
{
    char buf[kFlPathMax] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

// The relative name shown in 132: to the token's folder or the form's.
void showRelative(HWND dlg)
{
    const std::string typed = linkItemText(dlg, kLinkPath);
    std::string shown = typed;
    if (IsDlgButtonChecked(dlg, kLinkRelative) == BST_CHECKED) {
        GmHandle rel = nullptr;
        if (g_link->token) {
            std::string folder = g_link->tokenPath;
            // The trailing backslash is kept: "C:\data\a.tkn" gives "C:\data\". A token path
            // without any backslash gives an empty folder.
            const size_t slash = folder.find_last_of('\\');
            folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
            rel = flRelativePath(typed.c_str(), folder.c_str());
        } else {
            rel = frmRelPath(g_link->page, typed.c_str());
        }
        // When no relative form comes back, the typed path stays on show, so 132 holds usable text
        // in either case.
        if (rel) shown = gmStrText(rel);
        gmFree(rel);
    }
    SetDlgItemTextA(dlg, kLinkRelText, shown.c_str());
}

void browseLink(HWND dlg)
{
    // Each round starts again from the text in the path field, so a refused database is not
    // carried over. The field changes only after a pick that fits.
    for (;;) {
        char path[kFlPathMax];
        snprintf(path, sizeof path, "%s", linkItemText(dlg, kLinkPath).c_str());
        if (!flOpenDialog(dlg, "Select Database", path, kRcdDbExt, kRcdDbFilter)) return;
        GmHandle other = fdbRead(path);
        // A file whose layout cannot be read counts as not fitting and leads to the same question.
        const bool fits = other && dbCompareLayout(g_link->linkedId, other);
        gmFree(other);
        if (fits) {
            SetDlgItemTextA(dlg, kLinkPath, path);
            showRelative(dlg);
            return;
        }
        // The fixed wording takes about 80 characters, so the extra 128 leave room for the longest
        // path.
        char text[kFlPathMax + 128];
        snprintf(text, sizeof text,
                 "The selected database\r\n%s\r\nis not compatible to the original.  Select a new one?", path);
        if (msgMessage(dlg, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    }
}

INT_PTR CALLBACK linkProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dlg, kLinkTextToken,
                        "The current link is through a token file.  Any change to the database link will stay until "
                        "it is changed the next time.");
        SetDlgItemTextA(dlg, kLinkTextDirect,
                        "This is a direct link.  Any change to the link will disappear once you close the current "
                        "form.");
        ShowWindow(GetDlgItem(dlg, kLinkTextToken), g_link->token ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(dlg, kLinkTextDirect), g_link->token ? SW_HIDE : SW_SHOW);
        SetDlgItemTextA(dlg, kLinkPath, g_link->dbPath.c_str());
        showRelative(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kLinkBrowse: browseLink(dlg); return TRUE;
        case kLinkRelative: showRelative(dlg); return TRUE;
        case kLinkPath:
            // Keeps 132 in step with each edit of the path, because OK may store the text of 132.
            if (HIWORD(wp) == EN_CHANGE) showRelative(dlg);
            return TRUE;
        case IDOK:
            // The text is taken here because the controls are gone once DialogBoxParamA returns.
            // With the box checked, exactly what 132 shows is stored.
            g_link->chosen = IsDlgButtonChecked(dlg, kLinkRelative) == BST_CHECKED ? linkItemText(dlg, kLinkRelText)
                                                                                  : linkItemText(dlg, kLinkPath);
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

// Resolves the link to a database, reads its layout, runs the dialog and then stores the choice by
// link kind. It also answers 0 when storing fails after OK.
int rcdEditDbLink(HWND page, GmHandle* link, bool* token)
{
    if (!link || !*link) return 0;
    const std::string linkText = gmStrText(*link);
    LinkRun run{page, "", "", nullptr, tknIsTokenPath(linkText.c_str()), ""};
    if (token) *token = run.token;
    GmHandle db = dbuGetDbPath(page, linkText.c_str());
    run.dbPath = gmStrText(db);
    gmFree(db);
    if (run.token) {
        GmHandle abs = frmResolvePath(page, linkText.c_str());
        run.tokenPath = abs ? gmStrText(abs) : linkText;
        gmFree(abs);
    }
    run.linkedId = run.dbPath.empty() ? nullptr : fdbRead(run.dbPath.c_str());
    // Without a readable layout there is nothing to compare a new database with, so the dialog is
    // not opened.
    if (!run.linkedId) return 0;
    // The previous run is put back after the dialog, so a nested call does not leave the outer
    // dialog with a dead pointer.
    LinkRun* outer = g_link;
    g_link = &run;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "dbfnedt", page, linkProc, 0);
    g_link = outer;
    gmFree(run.linkedId);
    if (r != IDOK) return 0;
    if (run.token) {
        if (!tknWriteFile(run.tokenPath.c_str(), run.chosen.c_str())) return 0;
    } else {
        // The new block is made before the old one is freed, so a failed allocation leaves the
        // caller's link as it was.
        GmHandle text = gmFromStr(run.chosen.c_str());
        if (!text) return 0;
        gmFree(*link);
        *link = text;
    }
    return 1;
}
