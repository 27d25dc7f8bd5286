/*
 * Runs a four-page wizard over a private copy of the export options and hands the copy back only
 * when the user finishes. Each page is filled from the copy when it becomes active and read back
 * into it on Next, so going back and forth keeps what was entered. The pages share one dialog
 * procedure, which tells them apart by an index kept in the window's user data. Next and Back
 * choose the page themselves, because the field page is skipped when all fields are exported. The
 * running wizard's state is reached through one global pointer, set for the duration of the modal
 * call.
 */
#include "rtdatabase/dbxwizard.h"
#include <commctrl.h>
#include <prsht.h>
#include <cstring>
#include <string>
#include "foundation/dlg.h"
#include "foundation/dlgwizard.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/gmtext.h"
#include "foundation/msg.h"
#include "foundation/sel.h"
#include "rtdatabase/textoptdlg.h"

namespace {
enum Page { kOptionPage = 0, kFieldPage = 1, kFormatPage = 2, kFinishPage = 3, kPages = 4 };
enum {
    // Ids are unique within a page only: 100 and 101 are radio buttons on the option page but the
    // file name and browse button on the finish page.
    kIdAll = 100, kIdSelected = 101, kIdShownOnly = 201,
    kIdNames = 120, kIdDelimiter = 121, kIdSeparator = 122, kIdTrailing = 123,
    kIdOutFile = 100, kIdBrowse = 101,
};

// One wizard runs at a time (it is modal).
struct Wizard {
    DbTextOptions work{};
    bool hideShown = false;
    bool finished = false;
    // A stack of the pages left by Next. The longest way through pushes 0, 1 and 2, so four places
    // are enough.
    int history[kPages] = {0, 0, 0, 0};
    int depth = 0;
};
// Points at a local of dbxWizard; being set also marks a wizard as running.
Wizard* g_wz = nullptr;

void result(HWND page, LONG_PTR v)
{
    // A dialog procedure returns its notification answer this way; the sheet reads it when the
    // procedure itself returns TRUE.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, v);
}

void setText(GmHandle* h, const std::string& s)
{
    gmFree(*h);
    *h = gmFromStr(s.c_str());
}

// Moves to a page, remembering where the user came from.
void goTo(HWND page, int to, int from)
{
    if (g_wz->depth < kPages) g_wz->history[g_wz->depth++] = from;
    PropSheet_SetCurSel(GetParent(page), nullptr, to);
    // -1 stops the sheet from moving to the neighbouring page on its own, as the page has already
    // been chosen above.
    result(page, -1);
}

void goBack(HWND page)
{
    // With all fields chosen, Next went from page 0 to page 2 and pushed 0, so Back on page 2
    // returns to page 0, not to the field page.
    const int to = g_wz->depth > 0 ? g_wz->history[--g_wz->depth] : kOptionPage;
    PropSheet_SetCurSel(GetParent(page), nullptr, to);
    result(page, -1);
}

void onActivate(HWND page, int index)
{
    DbTextOptions& o = g_wz->work;
    DWORD buttons = PSWIZB_BACK | PSWIZB_NEXT;
    switch (index) {
    case kOptionPage:
        buttons = PSWIZB_NEXT;
        CheckRadioButton(page, kIdAll, kIdSelected, o.allFields ? kIdAll : kIdSelected);
        CheckDlgButton(page, kIdShownOnly, (o.flags & kDbxShownRows) ? BST_CHECKED : BST_UNCHECKED);
        ShowWindow(GetDlgItem(page, kIdShownOnly), g_wz->hideShown ? SW_HIDE : SW_SHOW);
        break;
    case kFieldPage: msInit(page, nullptr, o.allList, o.selList, static_cast<char>(o.listDelim)); break;
    case kFormatPage:
        CheckDlgButton(page, kIdNames, o.includeNames ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(page, kIdTrailing, (o.flags & kDbxTrailingSep) ? BST_CHECKED : BST_UNCHECKED);
        // A page can become active several times, so the boxes are emptied before they are filled
        // again.
        SendDlgItemMessageA(page, kIdDelimiter, CB_RESETCONTENT, 0, 0);
        SendDlgItemMessageA(page, kIdSeparator, CB_RESETCONTENT, 0, 0);
        textFillDelimiters(GetDlgItem(page, kIdDelimiter), o.delimiter);
        textFillSeparators(GetDlgItem(page, kIdSeparator), o.separator);
        break;
    case kFinishPage:
        buttons = PSWIZB_BACK | PSWIZB_FINISH;
        SetDlgItemTextA(page, kIdOutFile, gmStrText(o.outFile).c_str());
        break;
    }
    PropSheet_SetWizButtons(GetParent(page), buttons);
    result(page, 0);
}

void onNext(HWND page, int index)
{
    DbTextOptions& o = g_wz->work;
    switch (index) {
    case kOptionPage:
        // The flag is cleared first and set again only from a visible, checked box; with the box
        // hidden it ends up off.
        o.flags = static_cast<int16_t>(o.flags & ~kDbxShownRows);
        if (!g_wz->hideShown && IsDlgButtonChecked(page, kIdShownOnly) == BST_CHECKED)
            o.flags = static_cast<int16_t>(o.flags | kDbxShownRows);
        o.allFields = IsDlgButtonChecked(page, kIdAll) == BST_CHECKED ? 1 : 0;
        if (o.allFields) {
            // The selected list gets every name here, so selList is filled whichever choice was
            // made.
            setText(&o.selList, gmStrText(o.allList));
            goTo(page, kFormatPage, index);
        } else {
            goTo(page, kFieldPage, index);
        }
        return;
    case kFieldPage: {
        GmHandle chosen = msGetSelected(page);
        // An empty list or one made of delimiters alone counts as no selection. -1 then keeps the
        // user on the page.
        if (gmStrText(chosen).find_first_not_of(static_cast<char>(o.listDelim)) == std::string::npos) {
            gmFree(chosen);
            msgError(page, "Must select fields to continue.  Otherwise, select Cancel to exit.");
            result(page, -1);
            return;
        }
        // The old list is released before the new handle takes its place; work owns chosen from
        // here on.
        gmFree(o.selList);
        o.selList = chosen;
        goTo(page, kFormatPage, index);
        return;
    }
    case kFormatPage: {
        char text[32] = "";
        o.includeNames = IsDlgButtonChecked(page, kIdNames) == BST_CHECKED ? 1 : 0;
        GetDlgItemTextA(page, kIdDelimiter, text, sizeof text);
        o.delimiter = textDelimiterOf(text);
        GetDlgItemTextA(page, kIdSeparator, text, sizeof text);
        const int16_t sep = textSeparatorOf(text);
        // An answer of 0 or less leaves the earlier separator in place. The delimiter above is
        // taken as it comes, since 0 there means none.
        if (sep > 0) o.separator = sep;
        o.flags = static_cast<int16_t>(o.flags & ~kDbxTrailingSep);
        if (IsDlgButtonChecked(page, kIdTrailing) == BST_CHECKED)
            o.flags = static_cast<int16_t>(o.flags | kDbxTrailingSep);
        goTo(page, kFinishPage, index);
        return;
    }
    }
    result(page, 0);
}

bool onFinish(HWND page)
{
    char path[kFlPathMax] = "";
    GetDlgItemTextA(page, kIdOutFile, path, sizeof path);
    setText(&g_wz->work.outFile, path);
    // This flag alone makes dbxWizard accept the working copy.
    g_wz->finished = true;
    result(page, 0);
    return true;
}

void onExportBrowse(HWND page)
{
    // A writable array, because the filter text is converted in place.
    char filter[] = "Text (*.txt)|*.txt|";
    flFilterFromBars(filter);
    dlgBrowseFile(page, "Save To", "txt", filter, kIdOutFile, false);
}

INT_PTR onNotify(HWND page, int index, const NMHDR* n)
{
    switch (n->code) {
    case PSN_SETACTIVE: onActivate(page, index); return TRUE;
    case PSN_WIZNEXT: onNext(page, index); return TRUE;
    case PSN_WIZBACK: goBack(page); return TRUE;
    case PSN_WIZFINISH: onFinish(page); return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK pageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        // The page's lParam is at hand only in this message, so it is stored as the index the
        // later messages need.
        SetWindowLongPtrA(page, GWLP_USERDATA, reinterpret_cast<const PROPSHEETPAGEA*>(lp)->lParam);
        return TRUE;
    case WM_COMMAND: {
        const int index = static_cast<int>(GetWindowLongPtrA(page, GWLP_USERDATA));
        if (index == kFieldPage) msOnCommand(page, wp, g_wz->work.allList, nullptr);
        else if (index == kFinishPage && LOWORD(wp) == kIdBrowse) onExportBrowse(page);
        return TRUE;
    }
    case WM_NOTIFY:
        return onNotify(page, static_cast<int>(GetWindowLongPtrA(page, GWLP_USERDATA)),
                        reinterpret_cast<const NMHDR*>(lp));
    default: return FALSE;
    }
}
}  // namespace

bool dbxWizard(HWND owner, DbTextOptions* o, bool hideShown)
{
    // A second call while a wizard is open is refused, as both would share g_wz.
    if (!o || g_wz) return false;
    Wizard wz;
    // The handles in work are duplicates, so edits and frees inside the wizard do not touch those
    // of o.
    dbxCopyOptions(&wz.work, o);
    wz.hideShown = hideShown;
    g_wz = &wz;
    // A wizard shows the page title in its caption, so every page carries the
    // wizard's; the pages' own captions stay in their templates.
    static const DlgWizardPage kPageRows[kPages] = {
        {"DBEXPWZ_OPTN", "Database Export", PSP_USETITLE},
        {"MULTISEL_WZ", "Database Export", PSP_USETITLE},
        {"DBEXPWZ_FMT", "Database Export", PSP_USETITLE},
        {"DBEXPWZ_FINISH", "Database Export", PSP_USETITLE},
    };
    msPreset(static_cast<char>(wz.work.listDelim), nullptr);
    dlgRunWizard(owner, "Database Export", kPageRows, kPages, pageProc, 0);
    msReset();
    g_wz = nullptr;
    if (!wz.finished) {
        dbxFreeOptions(&wz.work);
        return false;
    }
    // The old handles of o go first, then work's move into it. work must not be freed after this,
    // since o now owns the same blocks.
    dbxFreeOptions(o);
    *o = wz.work;
    return true;
}
