// "Select Month": the year and month a calendar shows.
#include <cstdlib>
#include <cstring>
#include "formlogic/calobj.h"
#include "formlogic/clndrdlg.h"
#include "foundation/dlg.h"
#include "foundation/dtdlg.h"
#include "foundation/msg.h"

namespace {
enum { kYear = 100, kYearSpin = 101, kMonth = 102 };
const int16_t kFirstYear = 1970, kLastYear = 3000;

// The dialog's working values while it runs (one at a time).
struct MonthDlgState {
    int16_t year;
    int16_t month;
};
MonthDlgState g;

void onInit(HWND dlg)
{
    dlgLimitText(dlg, kYear, 4);
    SetDlgItemInt(dlg, kYear, static_cast<UINT>(g.year), FALSE);
    dtFillMonthCombo(GetDlgItem(dlg, kMonth), g.month);
}

bool onOk(HWND dlg)
{
    return clndrReadYearMonth(dlg, kYear, kMonth, &g.year, &g.month);
}

INT_PTR CALLBACK monthProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: onInit(dlg); return TRUE;
    case WM_VSCROLL:
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kYearSpin, kYear, 1, kFirstYear, kLastYear);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: case 999:
            if (onOk(dlg)) EndDialog(dlg, 1);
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
    g.year = d->year;
    g.month = d->month;
    calResolveMonth(&g.year, &g.month);
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "cdw_edit", owner, monthProc, 0) != 1) return false;
    d->year = g.year;
    d->month = g.month;
    return true;
}
