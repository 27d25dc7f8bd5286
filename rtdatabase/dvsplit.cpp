// Splitting records off a DataView's database into another database: by the
// date they were stored ("dv_splitdb_bytime") or the rows the view shows
// ("dv_splitdb_bycursel"); copied or moved.
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "foundation/dt.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/dbcopy.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"
#include "store/olb.h"

namespace {
// Runs two modal dialogs that share one pair of copy/move buttons and one output field. run checks
// that the view has a directory, parks it in g_view and starts the dialog. On OK the dialog
// procedure calls splitByTime or splitByRows, which reads the controls and hands the work to the
// record copier. A refused entry or a copier result of 0 leaves the dialog open for another try,
// and only a finished split makes run return 1.
enum { kYear = 100, kMonth = 101, kDay = 102, kBefore = 110, kAfter = 111, kCopy = 400, kMove = 401,
       kOutput = 498, kBrowseOutput = 499 };
// The literal's own terminator follows the written one, giving the double null that ends a Windows
// filter list.
const char kFilter[] = "KZ Database (*.xdb)\0*.xdb\0";

// The view the running dialog works on; valid only while run is inside DialogBoxParamA.
HWND g_view = nullptr;

// The whole text must be a number: "12" passes, while "12a" stops strtol at the "a" and is
// refused. On false *out keeps its old value, and the caller does the beep and the focus.
bool wholeIn(HWND dlg, int id, int32_t low, int32_t high, int32_t* out)
{
    char text[32] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (!text[0] || !end || *end || v < low || v > high) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// The output name typed or browsed; empty gives the message.
bool outputOf(HWND dlg, char* path)
{
    GetDlgItemTextA(dlg, kOutput, path, kFlPathMax);
    if (path[0]) return true;
    msgError(dlg, "You must enter or select an output file.");
    SetFocus(GetDlgItem(dlg, kOutput));
    return false;
}

void browseOutput(HWND dlg) { dlgBrowseFile(dlg, "Save To", "xdb", kFilter, kOutput, false); }

void initCommon(HWND dlg)
{
    CheckRadioButton(dlg, kCopy, kMove, kCopy);
}

bool splitByTime(HWND dlg)
{
    int32_t year = 0, month = 0, day = 0;
    if (!wholeIn(dlg, kYear, 1, 9999, &year)) {
        msgBeep();
        SetFocus(GetDlgItem(dlg, kYear));
        return false;
    }
    if (!wholeIn(dlg, kMonth, 1, 12, &month)) {
        msgBeep();
        SetFocus(GetDlgItem(dlg, kMonth));
        return false;
    }
    // The year and month must be checked first, because the length of the month depends on them.
    // The month goes in counted from 0, so 4 is passed as 3.
    if (!wholeIn(dlg, kDay, 1, 31, &day) || day > dtDaysInMonth(year, month - 1)) {
        msgBeep();
        SetFocus(GetDlgItem(dlg, kDay));
        return false;
    }
    char path[kFlPathMax];
    if (!outputOf(dlg, path)) return false;
    const bool before = IsDlgButtonChecked(dlg, kBefore) == BST_CHECKED;
    // Anything but a checked Move button means copy, so records are never moved by default.
    const bool copy = IsDlgButtonChecked(dlg, kMove) != BST_CHECKED;
    const int16_t date[3] = {static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day)};
    return dbCopyByDate(dlg, dvGetDb(g_view), path, date, before, copy, true) != 0;
}

bool splitByRows(HWND dlg)
{
    char path[kFlPathMax];
    if (!outputOf(dlg, path)) return false;
    const bool copy = IsDlgButtonChecked(dlg, kMove) != BST_CHECKED;
    std::vector<int32_t> slots;
    {
        // The row slots are copied out in this block so that the DvRef is gone before the copier
        // runs with the dialog as its parent.
        DvRef d(g_view);
        if (!d) return false;
        // Each row takes 4 bytes, so 3 rows need a block of at least 12. With a smaller block, or
        // no rows, slots stays empty and the copier gets a count of 0.
        if (d->rowCount > 0 && gmSize(d->rows) >= static_cast<uint32_t>(d->rowCount) * 4) {
            GmLock<int32_t> r(d->rows);
            slots.assign(r.get(), r.get() + d->rowCount);
        }
    }
    return dbCopyRecordsTo(dlg, dvGetDb(g_view), slots.data(), static_cast<int32_t>(slots.size()), path, copy) != 0;
}

INT_PTR CALLBACK timeProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        initCommon(dlg);
        CheckRadioButton(dlg, kBefore, kAfter, kBefore);
        int16_t y = 0, m = 0, d = 0;
        dtGetToday(&y, &m, &d);
        char text[16];
        // Ten years around the present one.
        for (int i = y - 5; i < y + 5; ++i) {
            // For y = 2024 the list runs from 2019 to 2028. wholeIn takes any year from 1 to 9999,
            // so the list is no limit.
            snprintf(text, sizeof text, "%d", i);
            SendDlgItemMessageA(dlg, kYear, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        for (int i = 1; i <= 12; ++i) {
            snprintf(text, sizeof text, "%d", i);
            SendDlgItemMessageA(dlg, kMonth, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        for (int i = 1; i <= 31; ++i) {
            snprintf(text, sizeof text, "%d", i);
            SendDlgItemMessageA(dlg, kDay, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        snprintf(text, sizeof text, "%d", y);
        SetDlgItemTextA(dlg, kYear, text);
        // The lists start at 1 but their indexes at 0, so month 3 is index 2. This needs the combo
        // to keep the order in which the items were added.
        SendDlgItemMessageA(dlg, kMonth, CB_SETCURSEL, static_cast<WPARAM>(m - 1), 0);
        SendDlgItemMessageA(dlg, kDay, CB_SETCURSEL, static_cast<WPARAM>(d - 1), 0);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kBrowseOutput: browseOutput(dlg); return TRUE;
        case IDOK:
            if (splitByTime(dlg)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

INT_PTR CALLBACK rowsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: initCommon(dlg); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kBrowseOutput: browseOutput(dlg); return TRUE;
        case IDOK:
            if (splitByRows(dlg)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int run(HWND view, const char* templ, DLGPROC proc)
{
    {
        DvRef d(view);
        if (!d || !d->dir) return 0;
    }
    // The former view is put back after the dialog, so a nested run does not leave the outer one
    // with the wrong view.
    HWND outer = g_view;
    g_view = view;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), templ, view, proc, 0);
    g_view = outer;
    // Cancel and a dialog that could not be created (-1) both give 0.
    return r == IDOK ? 1 : 0;
}
}  // namespace

int dvSplitByTime(HWND view) { return run(view, "dv_splitdb_bytime", timeProc); }
int dvSplitByRows(HWND view) { return run(view, "dv_splitdb_bycursel", rowsProc); }
