// Year, month and day combo boxes and integers in dialog items.
#include <cstdio>
#include "foundation/dtdlg.h"

// Appends to what the box already holds, so a caller that refills a box must empty it first. A
// range with last below first adds nothing.
void cbFillIntRange(HWND combo, int32_t first, int32_t last)
{
    for (int32_t v = first; v <= last; ++v) {
        char text[16];
        snprintf(text, sizeof text, "%d", static_cast<int>(v));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}

int32_t cbSelectInt(HWND combo, int32_t value)
{
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(value));
    // The whole item must match, so 1 does not find "10"; the start index -1 searches from the
    // top.
    LRESULT i = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(text));
    if (i == CB_ERR) return -1;
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    return static_cast<int32_t>(i);
}

void dtFillYearCombo(HWND combo) { cbFillIntRange(combo, kDtFirstYear, kDtLastYear); }

void dtFillMonthCombo(HWND combo, int16_t month)
{
    cbFillIntRange(combo, 1, 12);
    if (month >= 0 && month <= 11) cbSelectInt(combo, month + 1);
}

// A blank or unreadable item gives 0, which callers cannot tell from a typed 0. dtGetMonthCombo
// turns that into -1, no month.
int32_t dlgGetInt(HWND dlg, int id)
{
    BOOL ok = FALSE;
    return static_cast<int32_t>(GetDlgItemInt(dlg, id, &ok, TRUE));
}

int16_t dtGetMonthCombo(HWND dlg, int id) { return static_cast<int16_t>(dlgGetInt(dlg, id) - 1); }

void dtFillDayCombo(HWND dlg, int dayId, int yearId, int monthId)
{
    HWND combo = GetDlgItem(dlg, dayId);
    if (!combo) return;
    // The shown day must be read before the reset below clears the box.
    int32_t shown = dlgGetInt(dlg, dayId);
    int16_t days = dtDaysInMonth(dlgGetInt(dlg, yearId), dtGetMonthCombo(dlg, monthId));
    // Without a readable month the length is -1, and the full 31 days are offered.
    if (days < 1) days = 31;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    cbFillIntRange(combo, 1, days);
    // A day the month lacks (31 after switching to April) becomes its last.
    if (shown > days) shown = days;
    if (shown >= 1) cbSelectInt(combo, shown);
}
