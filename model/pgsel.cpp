// The page selection dialog and page combos of other forms.
#include "model/pgsel.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/dlg.h"
#include "foundation/dlist.h"
#include "foundation/msg.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pgs.h"

namespace {
enum { kIdList = 102, kIdReset = 110 };

// What the dialog procedure needs from frmSelPagesDlg. It lives on that function's stack, which is
// enough because the dialog is modal; selection and count point to the caller's own variables.
struct SelState {
    const char* title;
    const char* list;
    GmHandle* selection;
    int16_t* count;
};

// The dialog template is looked up in the owner window's module, or in the program itself when
// there is no owner or it names no instance.
HINSTANCE instanceOf(HWND owner)
{
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

void selInit(HWND dlg, SelState* st)
{
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(st));
    HWND list = GetDlgItem(dlg, kIdList);
    std::string item;
    // A list of "1. A" and "2. B", each followed by the delimiter, gives two lines. A line's
    // position in the list box serves as its page index, so the list box must not sort, and empty
    // lines are added too.
    for (const char* p = st->list; *p; ++p) {
        if (*p == kPgListDelim) {
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            item.clear();
        } else {
            item += *p;
        }
    }
    // Takes in a last line that has no delimiter behind it.
    if (!item.empty()) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    if (*st->selection && *st->count > 0) {
        GmLock<int32_t> sel(*st->selection);
        // The count is not relied on alone: with a 12-byte block and a count of 5, only the 3
        // indexes present are read.
        int32_t held = static_cast<int32_t>(gmSize(*st->selection) / 4);
        // Negative indexes have to be skipped, since LB_SETSEL with -1 would select every line.
        for (int32_t i = 0; sel && i < *st->count && i < held; ++i)
            if (sel.get()[i] >= 0 && sel.get()[i] < n) SendMessageA(list, LB_SETSEL, TRUE, sel.get()[i]);
    }
    if (st->title && st->title[0]) {
        SetWindowTextA(dlg, st->title);
        if (strstr(st->title, "Delete")) SetDlgItemTextA(dlg, IDOK, "Delete");
    }
}

// Carries the list box selection over to the caller's block and count. These change only after the
// block could be resized, so running out of memory ends like Cancel.
void selOk(HWND dlg, SelState* st)
{
    HWND list = GetDlgItem(dlg, kIdList);
    // Nothing selected still closes with OK, so an empty choice differs from Cancel only in the
    // count being set to 0.
    LRESULT n = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    if (n <= 0) {
        *st->count = 0;
        EndDialog(dlg, IDOK);
        return;
    }
    std::vector<int> items(static_cast<size_t>(n));
    n = SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(items.data()));
    if (n < 0) n = 0;
    // The count is handed back as int16_t, so a longer selection is cut to 32767 indexes.
    if (n > 0x7FFF) n = 0x7FFF;
    GmHandle h = gmReAlloc(*st->selection, static_cast<int32_t>(4 * n));
    if (!h) {
        EndDialog(dlg, IDCANCEL);   // the allocator has reported; nothing changes
        return;
    }
    {
        GmLock<int32_t> sel(h);
        for (LRESULT i = 0; sel && i < n; ++i) sel.get()[i] = items[static_cast<size_t>(i)];
    }
    *st->selection = h;
    *st->count = static_cast<int16_t>(n);
    EndDialog(dlg, IDOK);
}

// The state pointer arrives with WM_INITDIALOG and is read back from the window for later
// messages. Commands that come before it is set find null and are left unhandled.
INT_PTR CALLBACK selProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    SelState* st = reinterpret_cast<SelState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        selInit(dlg, reinterpret_cast<SelState*>(lp));
        return TRUE;
    case WM_COMMAND:
        if (!st) return FALSE;
        switch (LOWORD(wp)) {
        // An index of -1 clears the whole selection in one message. The caller's block is
        // untouched until OK.
        case kIdReset: SendDlgItemMessageA(dlg, kIdList, LB_SETSEL, FALSE, -1); return TRUE;
        case kIdList:
            // A double click confirms everything selected at that moment, not just the line
            // clicked.
            if (HIWORD(wp) == LBN_DBLCLK) selOk(dlg, st);
            return TRUE;
        case IDOK: selOk(dlg, st); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// The titles of the form file and its page count; none when it cannot be
// read (the reader has reported) or the password is refused.
GmHandle titlesOf(const char* file, bool checkPassword, int16_t* count)
{
    *count = 0;
    if (!file || !file[0]) return nullptr;
    GmHandle path = gmFromStr(file);
    if (!path) return nullptr;
    GmHandle titles = nullptr;
    if (checkPassword) {
        // With the password check, one call gives both titles and count. Without it the form is
        // read here and its directory handed on.
        titles = qzfFormPageTitles(msgDefaultOwner(), path, count, false);
    } else if (GmHandle form = qzfReadFormNamedBlock(msgDefaultOwner(), path)) {
        char name[kFlPathMax];
        frmGetFileName(form, name);
        *count = frmGetPageCount(form);
        // The directory belongs to the form, so the titles have to be gathered before the form is
        // freed.
        titles = qzfPageTitlesInFile(msgDefaultOwner(), name, frmGetPgd(form), *count, false);
        frmFree(form);
    }
    gmFree(path);
    return titles;
}
}  // namespace

// The dialog's result is not passed on: the answer is the caller's selection block after OK and
// Cancel alike. OK may have replaced that handle, so the caller's variable must be used
// afterwards, not an older copy.
GmHandle frmSelPagesDlg(HWND owner, const char* title, const char* pageList, GmHandle* selection,
                        int16_t* count)
{
    if (!pageList || !selection || !count) return nullptr;
    SelState st = {title, pageList, selection, count};
    DialogBoxParamA(instanceOf(owner), "selpages", owner, selProc, reinterpret_cast<LPARAM>(&st));
    return *selection;
}

// The combo is emptied before the file is read, so after a failure it shows no pages of an earlier
// file. A missing combo doesn't fail the call; the result tells only whether titles were obtained.
bool qzfFillPageComboEx(HWND dialog, int item, const char* file, bool checkPassword)
{
    HWND combo = GetDlgItem(dialog, item);
    if (combo) SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int16_t count = 0;
    GmHandle titles = titlesOf(file, checkPassword, &count);
    if (!titles) return false;
    if (combo) cbFillFromList(combo, titles, kPgListDelim);
    gmFree(titles);
    return true;
}

bool qzfFillPageCombo(HWND dialog, int item, const char* file)
{
    return qzfFillPageComboEx(dialog, item, file, true);
}

// The titles are fetched just to learn the page count and freed at once. Success depends on that
// count, so a form of 3 pages gives "1", "2", "3" and true, and a count of 0 gives false.
bool qzfFillPageNumCombo(HWND dialog, int item, const char* file)
{
    HWND combo = GetDlgItem(dialog, item);
    if (combo) SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int16_t count = 0;
    GmHandle titles = titlesOf(file, true, &count);
    gmFree(titles);
    for (int i = 1; combo && i <= count; ++i) {
        char text[16];
        snprintf(text, sizeof text, "%d", i);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    return count > 0;
}
