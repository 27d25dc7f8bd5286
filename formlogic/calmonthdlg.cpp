// "Select Month": the year and month a calendar shows.
#include <cstdlib>
#include <cstring>
#include "formlogic/calobj.h"
#include "formlogic/clndrdlg.h"
#include "foundation/dlg.h"
#include "foundation/dtdlg.h"
#include "foundation/msg.h"

namespace {
// Runs a modal dialog that edits a year and month and writes them to the calendar data only when
// confirmed. The values travel through the file-wide g_month: calMonthDlg fills it, the dialog
// procedure shows it and reads the controls back into it, and calMonthDlg copies it out once the
// dialog has ended.
enum { kMonthDlgYear = 100, kMonthDlgYearSpin = 101, kMonthDlgMonth = 102 };
const int16_t kMonthDlgFirstYear = 1970, kMonthDlgLastYear = 3000;

// The dialog's working values while it runs (one at a time).
struct MonthDlgState {
    int16_t year;
    int16_t month;
};
MonthDlgState g_month;

void initMonthDlg(HWND dlg)
{
    dlgLimitText(dlg, kMonthDlgYear, 4);
    SetDlgItemInt(dlg, kMonthDlgYear, static_cast<UINT>(g_month.year), FALSE);
    dtFillMonthCombo(GetDlgItem(dlg, kMonthDlgMonth), g_month.month);
}

bool acceptMonthDlg(HWND dlg)
{
    return clndrReadYearMonth(dlg, kMonthDlgYear, kMonthDlgMonth, &g_month.year, &g_month.month);
}

INT_PTR CALLBACK monthProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: initMonthDlg(dlg); return TRUE;
    case WM_VSCROLL:
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kMonthDlgYearSpin, kMonthDlgYear, 1,
                     kMonthDlgFirstYear, kMonthDlgLastYear);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: case 999:
            // Input that is not accepted leaves the dialog open, since EndDialog is then skipped.
            if (acceptMonthDlg(dlg)) EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL: case 998: EndDialog(dlg, 0); return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

bool calMonthDlg(HWND owner, CalData* d)
{
    if (!d) return false;
    g_month.year = d->year;
    g_month.month = d->month;
    // Resolved on the copy, so cancelling keeps a negative year in the data; confirming replaces
    // it with a fixed year and month.
    calResolveMonth(&g_month.year, &g_month.month);
    // Cancel gives 0 and a dialog that cannot be created gives -1, so anything but 1 leaves the
    // data alone.
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "cdw_edit", owner, monthProc, 0) != 1) return false;
    d->year = g_month.year;
    d->month = g_month.month;
    return true;
}
