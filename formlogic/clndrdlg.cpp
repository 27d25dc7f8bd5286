// The calendar set-up dialog and its highlight style.
#include "formlogic/clndrdlg.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/dtdlg.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "foundation/msg.h"

namespace {
// Runs two modal dialogs over working copies held in file-level state: the calendar set-up and,
// opened from it, the highlight style. clndrEditDlg copies the caller's data into g, the dialog
// procedure lets the fonts, the highlight and the always box change g directly, and onOk reads the
// other controls and stores them in one go. Only a result of 1 carries g back to the caller, so
// Cancel drops the direct changes too. A negative year is how the always setting is stored, and
// calResolveMonth turns it into a real month for display.
enum {
    kYear = 100, kYearSpin = 101, kMonth = 102, kAlways = 105, kToday = 106, kHighlight = 107,
    kTitleFont = 110, kDayNameFont = 111, kDayFont = 112, kTitle = 140, kButtons = 151, kPaint = 152,
    kFullWeekday = 160, kLeft = 170, kCentre = 171, kRight = 172, kTop = 173, kMiddle = 174, kBottom = 175,
    kGrid = 180, kCellStyle = 181, kTitleHeight = 200, kTitleSpin = 201, kLabelHeight = 202, kLabelSpin = 203,
    kRowHeight = 204, kRowSpin = 205, kHelp = 800,
};
enum { kInvert = 300, kBold = 301, kItalic = 302, kUnderline = 303 };
const int16_t kIdsMustBeInteger = 945;
const int16_t kIdsBadNumber = 919;
const int16_t kFirstYear = 1970, kLastYear = 3000;

// The working copies while the dialog runs (one at a time).
struct EditDlgState {
    CalData data;
    int paint;
};
EditDlgState g;
int16_t g_highlight;

// Zero week rows counts as six, which also keeps onInit from dividing by zero.
int rowsOf(const CalData* d) { return d->weekRows ? d->weekRows : 6; }

void showMonth(HWND dlg, int16_t year, int16_t month)
{
    // Must come first: SetDlgItemInt is told that the value is unsigned, so a year of -1 would
    // appear as 4294967295.
    calResolveMonth(&year, &month);
    SetDlgItemInt(dlg, kYear, static_cast<UINT>(year), FALSE);
    // The list is emptied because this runs again at each click on the always box.
    SendDlgItemMessageA(dlg, kMonth, CB_RESETCONTENT, 0, 0);
    dtFillMonthCombo(GetDlgItem(dlg, kMonth), month);
}

void enableForAlways(HWND dlg)
{
    const bool always = IsDlgButtonChecked(dlg, kAlways) == BST_CHECKED;
    dlgEnableItem(dlg, kToday, always);
    dlgEnableItem(dlg, kHighlight, always);
    dlgEnableItem(dlg, kYear, !always);
    dlgEnableItem(dlg, kYearSpin, !always);
    dlgEnableItem(dlg, kMonth, !always);
}

void check(HWND dlg, int id, bool on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

void setUnits(HWND dlg, int id, int32_t pageUnits) { dlgSetDouble(dlg, static_cast<int16_t>(id), unFromPageY(pageUnits), 0, 2); }

void onInit(HWND dlg)
{
    const CalData& d = g.data;
    // Four characters keep the year at 9999 or less, within the int16_t that clndrReadYearMonth
    // narrows it to.
    dlgLimitText(dlg, kYear, 4);
    check(dlg, kAlways, d.year < 0);
    showMonth(dlg, d.year, d.month);
    check(dlg, kToday, (d.options & kCalOptToday) != 0);
    check(dlg, kTitle, (d.options & kCalOptTitle) != 0);
    check(dlg, kButtons, (d.options & kCalOptButtons) != 0);
    check(dlg, kFullWeekday, d.fullWeekday != 0);
    check(dlg, kGrid, d.drawGrid != 0);
    check(dlg, kPaint, g.paint != 0);
    HWND cell = GetDlgItem(dlg, kCellStyle);
    cbAddString(cell, "Flat");
    cbAddString(cell, "Button");
    SendMessageA(cell, CB_SETCURSEL, (d.cellStyle & 1) ? 1 : 0, 0);
    // The horizontal choice is taken from bits 0x103 and the vertical one from 0x1C. For 0x9, h is
    // 1 and v is 8, so centre and middle are checked; values not tested for fall to right and
    // bottom.
    const int h = d.dayAlign & 0x103, v = d.dayAlign & 0x1C;
    check(dlg, h == 0 ? kLeft : (h == 1 ? kCentre : kRight), true);
    check(dlg, v == 4 ? kTop : (v == 8 ? kMiddle : kBottom), true);
    setUnits(dlg, kTitleHeight, d.titleHeight);
    setUnits(dlg, kLabelHeight, d.dayNameHeight);
    // The data hold the height of the whole grid, the box that of one row: 6000 page units over 6
    // rows are shown as 1000, converted to display units.
    setUnits(dlg, kRowHeight, d.gridHeight / rowsOf(&d));
    enableForAlways(dlg);
}

void onAlways(HWND dlg)
{
    if (checked(dlg, kAlways)) {
        g.data.year = -1;
        g.data.month = 0;
        showMonth(dlg, -1, 0);
    } else {
        // The resolved month is stored as well as shown, so g no longer holds the negative year.
        int16_t year = -1, month = 0;
        calResolveMonth(&year, &month);
        g.data.year = year;
        g.data.month = month;
        showMonth(dlg, year, month);
    }
    enableForAlways(dlg);
}

// The font inside g is changed in place, so the choice reaches the caller only through OK.
void onFont(HWND dlg, LOGFONTA* lf)
{
    int32_t changed = 0;
    fntChooseFont(dlg, lf, &changed);
}

// A height box in display units to page units; 919 and the focus otherwise.
bool readHeight(HWND dlg, int id, int32_t* out)
{
    double v = 0;
    if (!dlgGetDouble(dlg, static_cast<int16_t>(id), &v)) {
        msgErrorId(dlg, kIdsBadNumber);
        dlgFocusItem(dlg, static_cast<int16_t>(id));
        return false;
    }
    *out = unToPageY(v);
    return true;
}

bool onOk(HWND dlg)
{
    // Reading goes into a local copy, so a bad box returns false with g untouched and the dialog
    // still open. The copy starts from g to keep the fonts, the highlight and whatever has no
    // control here.
    CalData d = g.data;
    d.options &= static_cast<uint16_t>(~kCalOptToday);
    if (checked(dlg, kAlways)) {
        d.year = -1;
        d.month = 0;
        if (checked(dlg, kToday)) d.options |= kCalOptToday;
    } else {
        if (!clndrReadYearMonth(dlg, kYear, kMonth, &d.year, &d.month)) return false;
    }
    d.drawGrid = checked(dlg, kGrid) ? 1 : 0;
    d.options = static_cast<uint16_t>((d.options & ~(kCalOptTitle | kCalOptButtons)) |
                                      (checked(dlg, kTitle) ? kCalOptTitle : 0) |
                                      (checked(dlg, kButtons) ? kCalOptButtons : 0));
    d.fullWeekday = checked(dlg, kFullWeekday) ? 1 : 0;
    d.cellStyle = static_cast<int16_t>(SendDlgItemMessageA(dlg, kCellStyle, CB_GETCURSEL, 0, 0) == 1 ? 1 : 0);
    const int paint = checked(dlg, kPaint) ? 1 : 0;
    // Both parts are combined into one word: centre and bottom give 1 | 16 = 17.
    const int16_t h = checked(dlg, kLeft) ? 0 : (checked(dlg, kCentre) ? 1 : 2);
    const int16_t v = checked(dlg, kTop) ? 4 : (checked(dlg, kMiddle) ? 8 : 16);
    d.dayAlign = static_cast<int16_t>(h | v);
    int32_t title = 0, label = 0, row = 0;
    // The first bad box stops the chain, so a single message appears and the focus stays on that
    // box.
    if (!readHeight(dlg, kTitleHeight, &title) || !readHeight(dlg, kLabelHeight, &label) ||
        !readHeight(dlg, kRowHeight, &row))
        return false;
    d.titleHeight = title;
    d.dayNameHeight = label;
    d.gridHeight = row * rowsOf(&d);
    g.data = d;
    g.paint = paint;
    return true;
}

// The scroll message carries the spin control in lp and the scroll code in the low word of wp. The
// helpers are tried spin by spin, and the first that answers true ends the search.
void onScroll(HWND dlg, WPARAM wp, LPARAM lp)
{
    HWND from = reinterpret_cast<HWND>(lp);
    const int code = LOWORD(wp);
    if (dlgSpinShort(dlg, code, from, kYearSpin, kYear, 1, kFirstYear, kLastYear)) return;
    const int spins[3][2] = {{kTitleSpin, kTitleHeight}, {kLabelSpin, kLabelHeight}, {kRowSpin, kRowHeight}};
    for (const auto& s : spins)
        if (dlgSpinReal(dlg, code, from, static_cast<int16_t>(s[0]), static_cast<int16_t>(s[1]), 0.1, 0.0, 6.0)) return;
}

INT_PTR CALLBACK editProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: onInit(dlg); return TRUE;
    case WM_VSCROLL: onScroll(dlg, wp, lp); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kAlways: onAlways(dlg); return TRUE;
        // This edits the style in g, so even an accepted highlight is lost if the set-up dialog is
        // then cancelled.
        case kHighlight: clndrHighlightDlg(dlg, &g.data.todayStyle); return TRUE;
        case kTitleFont: onFont(dlg, &g.data.titleFont); return TRUE;
        case kDayNameFont: onFont(dlg, &g.data.dayNameFont); return TRUE;
        case kDayFont: onFont(dlg, &g.data.dayFont); return TRUE;
        case kHelp: hlpShowKeyword(dlg, "Calendar"); return TRUE;
        case IDOK: case 999:
            if (onOk(dlg)) EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL: case 998: EndDialog(dlg, 0); return TRUE;
        }
        break;
    }
    return FALSE;
}

// Loading and storing run over this one table, so a box cannot be shown from one bit and saved to
// another.
const struct {
    int id;
    int16_t bit;
} kHighlightBits[] = {{kInvert, kCalTodayInvert}, {kBold, kCalTodayBold}, {kItalic, kCalTodayItalic},
                      {kUnderline, kCalTodayUnderline}};

INT_PTR CALLBACK highlightProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        for (const auto& b : kHighlightBits) check(dlg, b.id, (g_highlight & b.bit) != 0);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: case 999:
            // Each listed bit is set or cleared by itself, which leaves the rest of the word
            // alone: 0x41 with only bold checked becomes 0x43.
            for (const auto& b : kHighlightBits)
                g_highlight = static_cast<int16_t>(checked(dlg, b.id) ? (g_highlight | b.bit) : (g_highlight & ~b.bit));
            EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL: case 998: EndDialog(dlg, 0); return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

bool clndrReadUnsigned(HWND dlg, int id, int32_t* out)
{
    char text[32];
    dlgGetTrimmedText(dlg, static_cast<int16_t>(id), text, sizeof text);
    const size_t n = strlen(text);
    // Nine digits at most keep the value at 999999999, inside int32_t, so strtol cannot overflow.
    // An empty box, a sign or a decimal point fails.
    bool ok = n > 0 && n <= 9;
    for (size_t i = 0; ok && i < n; ++i) ok = text[i] >= '0' && text[i] <= '9';
    if (!ok) {
        msgErrorId(dlg, kIdsMustBeInteger);
        dlgFocusItem(dlg, static_cast<int16_t>(id));
        return false;
    }
    *out = static_cast<int32_t>(strtol(text, nullptr, 10));
    return true;
}

bool clndrReadYearMonth(HWND dlg, int yearId, int monthId, int16_t* year, int16_t* month)
{
    int32_t y = 0, m = 0;
    if (!clndrReadUnsigned(dlg, yearId, &y) || !clndrReadUnsigned(dlg, monthId, &m)) return false;
    // A month out of range moves the focus but shows no message. Both outputs are written after
    // the checks, so a failure leaves them as they were.
    if (m < 1 || m > 12) {
        dlgFocusItem(dlg, static_cast<int16_t>(monthId));
        return false;
    }
    *year = static_cast<int16_t>(y);
    *month = static_cast<int16_t>(m - 1);
    return true;
}

int clndrEditDlg(HWND owner, CalData* data, int* paintBackground)
{
    if (!data) return 0;
    g.data = *data;
    g.paint = paintBackground ? *paintBackground : 0;
    // The procedure ends with 1 only on OK, and DialogBoxParamA answers 0 or -1 when it cannot run
    // the dialog, so other results leave the caller's data alone.
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "clndr_edit", owner, editProc, 0) != 1) return 0;
    *data = g.data;
    if (paintBackground) *paintBackground = g.paint;
    return 1;
}

int clndrHighlightDlg(HWND owner, int16_t* highlight)
{
    if (!highlight) return 0;
    // The former word is put back on either outcome, so a call leaves the shared state as it found
    // it.
    const int16_t saved = g_highlight;
    g_highlight = *highlight;
    const bool ok = DialogBoxParamA(GetModuleHandleA(nullptr), "clndr_hs", owner, highlightProc, 0) == 1;
    if (ok) *highlight = g_highlight;
    g_highlight = saved;
    return ok ? 1 : 0;
}
