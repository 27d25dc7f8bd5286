// Date selection dialogs and the search wizard.
#include "foundation/dtdlg.h"
#include <commctrl.h>
#include <cstring>
#include "foundation/dlgwizard.h"
#include "foundation/msg.h"

// These constants are visible to other modules because dtdlg.h declares them extern; a
// namespace-scope const is otherwise local to its source file.
const char kDtRangeOrderText[] = "The second date must be equal to or later than the first date.";
const char kSrchEmptyText[] = "Please enter text to search or click Cancel.";

namespace {
// Module state of the dialog that runs now.
struct DialogState {
    // Working copies of the caller's dates. The entry functions copy them back after a confirmed
    // dialog, so Cancel leaves the caller's records alone.
    DateRec from, to;
    bool range;
    bool useSort;
    int16_t sort;
    bool useFormat;
    int32_t format;
    bool useMatch;
    int16_t match;
    // Owned by this state while a search dialog runs: readSearchText frees it when a new text
    // replaces it, and the entry functions at the end hand it back or free it.
    GmHandle text;
    int caseFlag;
    int kind;
    // Set when the Finish button's page was read successfully; srchOptions tells a completed
    // wizard from a cancelled one by it.
    bool finished;
};
DialogState g = {};

// Templates by page index. srchOptions rewrites entries 1 and 2 on every run, depending on whether
// a sort order is wanted.
const char* g_pageNames[3] = {"searchoptn", "searchtext", "seldaterange2"};

// Does nothing when the template lacks the year box, which lets initDates serve single-date and
// range dialogs alike. A year outside the offered range leaves the year box without a selection.
void initDate(HWND dlg, int yearId, int monthId, int dayId, const DateRec& d)
{
    HWND year = GetDlgItem(dlg, yearId);
    if (!year) return;
    dtFillYearCombo(year);
    cbSelectInt(year, d.year);
    dtFillMonthCombo(GetDlgItem(dlg, monthId), d.month);
    HWND day = GetDlgItem(dlg, dayId);
    SendMessageA(day, CB_RESETCONTENT, 0, 0);
    int16_t days = dtDaysInMonth(d.year, d.month);
    cbFillIntRange(day, 1, days < 1 ? 31 : days);
    cbSelectInt(day, d.day);
}

// Takes the boxes as they stand, without a validity check: a blank month becomes -1, a blank year
// or day 0.
DateRec readDate(HWND dlg, int yearId, int monthId, int dayId)
{
    DateRec d;
    d.year = static_cast<int16_t>(dlgGetInt(dlg, yearId));
    d.month = dtGetMonthCombo(dlg, monthId);
    d.day = static_cast<int16_t>(dlgGetInt(dlg, dayId));
    return d;
}

void setFormatRadio(HWND dlg)
{
    // Both conditions count: the caller must have asked for a format and the template must have
    // the buttons. A nonzero format checks the month-first button.
    if (g.useFormat && GetDlgItem(dlg, kDtFormatUs))
        CheckRadioButton(dlg, kDtFormatUs, kDtFormatEu, g.format ? kDtFormatUs : kDtFormatEu);
}

void getFormatRadio(HWND dlg)
{
    if (g.useFormat && GetDlgItem(dlg, kDtFormatUs))
        g.format = IsDlgButtonChecked(dlg, kDtFormatUs) == BST_CHECKED ? 1 : 0;
}

void initDates(HWND dlg)
{
    initDate(dlg, kDtYearFrom, kDtMonthFrom, kDtDayFrom, g.from);
    initDate(dlg, kDtYearTo, kDtMonthTo, kDtDayTo, g.to);
    dtSetSortRadio(dlg);
    setFormatRadio(dlg);
}

// Reads the boxes; false, with the message shown, when the range runs
// backwards.
bool readDates(HWND dlg)
{
    // Both dates are read into locals and stored after the order check, so a refused range leaves
    // the module state as it was and the dialog stays open for correction.
    DateRec from = readDate(dlg, kDtYearFrom, kDtMonthFrom, kDtDayFrom);
    if (GetDlgItem(dlg, kDtYearTo)) {
        DateRec to = readDate(dlg, kDtYearTo, kDtMonthTo, kDtDayTo);
        // The comparison uses date keys: 5 March to 1 March 2024 compares 20240201 with 20240205
        // and is refused. Equal dates pass, giving a range of one day.
        if (dtCompare(&to, &from) < 0) {
            msgMessage(dlg, kDtRangeOrderText, MB_ICONEXCLAMATION);
            return false;
        }
        g.to = to;
    }
    g.from = from;
    dtGetSortRadio(dlg);
    getFormatRadio(dlg);
    return true;
}

// The day list is rebuilt when it drops down, so changes to the year or month boxes need no
// handling of their own. True means the message was dealt with.
bool onDayDrop(HWND dlg, WPARAM wp)
{
    if (HIWORD(wp) != CBN_DROPDOWN) return false;
    int id = LOWORD(wp);
    if (id == kDtDayFrom) dtFillDayCombo(dlg, kDtDayFrom, kDtYearFrom, kDtMonthFrom);
    else if (id == kDtDayTo) dtFillDayCombo(dlg, kDtDayTo, kDtYearTo, kDtMonthTo);
    else return false;
    return true;
}

INT_PTR CALLBACK seldateDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: initDates(dlg); return TRUE;
    case WM_COMMAND:
        if (onDayDrop(dlg, wp)) return TRUE;
        if (LOWORD(wp) == IDOK) {
            if (readDates(dlg)) EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

int runDateDialog(HWND owner, const char* name)
{
    // DialogBoxParamA gives 0 or -1 when it fails, so callers test for exactly 1 and a dialog that
    // could not open counts as cancelled.
    return static_cast<int>(
        DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, seldateDlgProc, 0));
}

// Clears the whole state, so it must run before an entry function stores its dates or text. A null
// pointer switches its group off and leaves a default: no sort, month first, whole word.
void beginState(int16_t* sort, int32_t* format, int16_t* match)
{
    g = DialogState{};
    g.useSort = sort != nullptr;
    g.sort = sort ? *sort : 0;
    g.useFormat = format != nullptr;
    g.format = format ? *format : 1;
    g.useMatch = match != nullptr;
    g.match = match ? *match : 0;
}

// The search text: the edit's text in a new block, or none when empty.
GmHandle readText(HWND dlg)
{
    HWND edit = GetDlgItem(dlg, kSrchText);
    int n = edit ? GetWindowTextLengthA(edit) : 0;
    if (n <= 0) return nullptr;
    // One byte more than the length, for the terminator written below.
    GmHandle h = gmReAlloc(nullptr, n + 1);
    if (!h) return nullptr;
    {
        GmLock<char> p(h);
        GetWindowTextA(edit, p.get(), n + 1);
        p.get()[n] = '\0';
        // The reported length can exceed the text really copied, so the first character decides
        // whether there is any text.
        if (p.get()[0]) return h;
    }
    // The inner block has ended here, so the lock is gone before the memory is freed.
    gmFree(h);
    return nullptr;
}

void initText(HWND dlg)
{
    if (g.text) {
        GmLock<char> p(g.text);
        if (p) SetDlgItemTextA(dlg, kSrchText, p.get());
    }
    CheckDlgButton(dlg, kSrchCase, g.caseFlag ? BST_CHECKED : BST_UNCHECKED);
    dtSetSortRadio(dlg);
    srchSetMatchRadio(dlg);
}

// Reads text, case, sort and match; false, with the error shown and the
// text box focused, when the text is empty.
bool readSearchText(HWND dlg)
{
    // The new text is fetched before the old block is freed; an empty box therefore leaves the
    // previous text in the state.
    GmHandle text = readText(dlg);
    if (!text) {
        msgError(dlg, kSrchEmptyText);
        HWND edit = GetDlgItem(dlg, kSrchText);
        // Selects the whole content, so that typing replaces it.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return false;
    }
    gmFree(g.text);
    g.text = text;
    g.caseFlag = IsDlgButtonChecked(dlg, kSrchCase) == BST_CHECKED;
    dtGetSortRadio(dlg);
    srchGetMatchRadio(dlg);
    return true;
}

INT_PTR CALLBACK srchTextDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: initText(dlg); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            if (readSearchText(dlg)) EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// A dialog procedure cannot return a notification's result directly: the sheet reads it from
// DWLP_MSGRESULT once the procedure has returned TRUE.
void pageResult(HWND page, LONG_PTR result) { SetWindowLongPtrA(page, DWLP_MSGRESULT, result); }

// Wizard pages: 0 search kind, 1 text, 2 dates.
INT_PTR wizardNotify(HWND page, int index, const NMHDR* n)
{
    HWND sheet = GetParent(page);
    switch (n->code) {
    case PSN_SETACTIVE:
        // The text and date pages are both last steps, so each offers Finish instead of Next. Only
        // the first page leads on.
        PropSheet_SetWizButtons(sheet, index == 0 ? PSWIZB_NEXT : PSWIZB_BACK | PSWIZB_FINISH);
        pageResult(page, 0);
        return TRUE;
    case PSN_WIZNEXT:
        pageResult(page, 0);
        if (index == 0) {
            g.kind = IsDlgButtonChecked(page, kSrchKindDate) == BST_CHECKED ? -1 : 1;
            // A date search skips the text page. The sheet finds a page
            // named by its template only by the copy it keeps, so the page is
            // chosen by index and the default move is refused.
            if (g.kind < 0) {
                PropSheet_SetCurSel(sheet, nullptr, 2);
                pageResult(page, -1);
            }
        }
        return TRUE;
    case PSN_WIZBACK:
        pageResult(page, 0);
        // Page 2 is reached from page 0, but the sheet's default step back would show the text
        // page. The move is made by index and the default refused with -1, as in the forward
        // direction.
        if (index == 2) {
            PropSheet_SetCurSel(sheet, nullptr, 0);
            pageResult(page, -1);
        }
        return TRUE;
    case PSN_WIZFINISH: {
        // Finish is offered on pages 1 and 2, so any index other than 1 here means the date page.
        bool ok = index == 1 ? readSearchText(page) : readDates(page);
        if (ok) {
            g.kind = index == 1 ? 1 : -1;
            g.finished = true;
        }
        // A nonzero result keeps the wizard open, so the user can correct the text or range just
        // refused.
        pageResult(page, ok ? 0 : 1);
        return TRUE;
    }
    default: return FALSE;
    }
}

INT_PTR CALLBACK wizardPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const PROPSHEETPAGEA* psp = reinterpret_cast<const PROPSHEETPAGEA*>(lp);
        int index = static_cast<int>(psp->lParam);
        // The page structure comes with WM_INITDIALOG alone, so the index is kept in the window
        // for later notifications.
        SetWindowLongPtrA(page, GWLP_USERDATA, index);
        if (index == 0) CheckRadioButton(page, kSrchKindText, kSrchKindDate, kSrchKindText);
        else if (index == 1) initText(page);
        else initDates(page);
        return TRUE;
    }
    case WM_COMMAND: return onDayDrop(page, wp);
    case WM_NOTIFY:
        return wizardNotify(page, static_cast<int>(GetWindowLongPtrA(page, GWLP_USERDATA)),
                            reinterpret_cast<const NMHDR*>(lp));
    default: return FALSE;
    }
}
}  // namespace

void dtSetSortRadio(HWND dlg)
{
    if (!g.useSort || !GetDlgItem(dlg, kDtSortNone)) return;
    // Limits the value to -1, 0 or 1, because it is added to the middle button's id: -1 gives 699,
    // the descending button.
    int16_t s = g.sort < -1 ? -1 : g.sort > 1 ? 1 : g.sort;
    CheckRadioButton(dlg, kDtSortDown, kDtSortUp, kDtSortNone + s);
}

void dtGetSortRadio(HWND dlg)
{
    if (!g.useSort || !GetDlgItem(dlg, kDtSortNone)) return;
    // The inverse of dtSetSortRadio: button 701 gives 701 - 700 = 1. With no button checked the
    // earlier sort value stays.
    for (int id = kDtSortDown; id <= kDtSortUp; ++id)
        if (IsDlgButtonChecked(dlg, id) == BST_CHECKED) g.sort = static_cast<int16_t>(id - kDtSortNone);
}

void srchSetMatchRadio(HWND dlg)
{
    if (!g.useMatch || !GetDlgItem(dlg, kSrchMatchWord)) return;
    // Kept within 0-2 so that the id computed below stays among the three match buttons.
    int16_t m = g.match < 0 ? 0 : g.match > 2 ? 2 : g.match;
    CheckRadioButton(dlg, kSrchMatchWord, kSrchMatchAny, kSrchMatchWord + m);
}

void srchGetMatchRadio(HWND dlg)
{
    if (!g.useMatch || !GetDlgItem(dlg, kSrchMatchWord)) return;
    for (int id = kSrchMatchWord; id <= kSrchMatchAny; ++id)
        if (IsDlgButtonChecked(dlg, id) == BST_CHECKED) g.match = static_cast<int16_t>(id - kSrchMatchWord);
}

// Answers 1 after OK and 0 otherwise. The sort pointer also picks the template, the one with sort
// buttons being used when it is given.
int dtSelectDate(HWND owner, DateRec* date, int16_t* sort)
{
    if (!date) return 0;
    beginState(sort, nullptr, nullptr);
    g.from = *date;
    int r = runDateDialog(owner, sort ? "seldate_sort" : "seldate");
    if (r != 1) return 0;
    *date = g.from;
    if (sort) *sort = g.sort;
    return 1;
}

int dtSelectDateRange(HWND owner, DateRec* from, DateRec* to, int16_t* sort)
{
    if (!from || !to) return 0;
    beginState(sort, nullptr, nullptr);
    g.from = *from;
    g.to = *to;
    int r = runDateDialog(owner, sort ? "seldaterange_sort" : "seldaterange");
    if (r != 1) return 0;
    *from = g.from;
    *to = g.to;
    if (sort) *sort = g.sort;
    return 1;
}

int dtSelectDateRangeFmt(HWND owner, DateRec* from, DateRec* to, int16_t* sort, int32_t* format)
{
    if (!from || !to) return 0;
    // This template is the one with sort buttons whether or not the caller wants a sort, so a
    // local value keeps the group working; the choice is dropped when sort is null.
    int16_t sortValue = sort ? *sort : 0;
    beginState(&sortValue, format, nullptr);
    g.from = *from;
    g.to = *to;
    int r = runDateDialog(owner, "seldaterange2_sort_ok");
    if (r != 1) return 0;
    *from = g.from;
    *to = g.to;
    if (sort) *sort = g.sort;
    if (format) *format = g.format;
    return 1;
}

// Takes over the caller's text block. OK may already have freed it and put a new one in its place,
// so the caller's handle is rewritten on both ways out and an old copy must not be used.
int srchText(HWND owner, GmHandle* text, int* caseFlag, int16_t* sort, int16_t* match)
{
    if (!text) return 0;
    beginState(sort, nullptr, match);
    g.text = *text;
    g.caseFlag = caseFlag ? *caseFlag : 0;
    INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "searchtext_sort_sa", owner,
                                srchTextDlgProc, 0);
    if (r != 1) {
        gmFree(g.text);
        *text = nullptr;
        g.text = nullptr;
        return 0;
    }
    *text = g.text;
    // The block is the caller's again; clearing the handle leaves the module state without a
    // reference to it.
    g.text = nullptr;
    if (caseFlag) *caseFlag = g.caseFlag;
    if (sort) *sort = g.sort;
    if (match) *match = g.match;
    return 1;
}

int srchOptions(HWND owner, GmHandle* text, int* caseFlag, int16_t* sort, int16_t* match,
                DateRec* from, DateRec* to, int32_t* format)
{
    if (!text) return 0;
    // A local value keeps the format group active even when the caller passes no format.
    int32_t formatValue = format ? *format : 1;
    beginState(sort, &formatValue, match);
    g.text = *text;
    g.caseFlag = caseFlag ? *caseFlag : 0;
    if (from) g.from = *from;
    if (to) g.to = *to;
    // Null or zeroed dates fail the check, as day 0 is invalid. The start then becomes today and
    // an invalid end becomes the start, so the date page opens with real dates selected.
    if (!dtIsValid(g.from.year, g.from.month, g.from.day)) dtTodayRec(&g.from);
    if (!dtIsValid(g.to.year, g.to.month, g.to.day)) g.to = g.from;
    g.kind = 1;
    g_pageNames[1] = sort ? "searchtext_sort" : "searchtext";
    g_pageNames[2] = sort ? "seldaterange2_sort" : "seldaterange2";
    static const char* const kTitles[3] = {"Search Option", "Enter Text To Search",
                                           "Select Date Range To Search"};
    DlgWizardPage pages[3];
    for (int i = 0; i < 3; ++i) pages[i] = {g_pageNames[i], kTitles[i], PSP_USETITLE};
    dlgRunWizard(owner, "Search", pages, 3, wizardPageProc, 0);
    // The decision rests on the flag alone; the wizard's return value is not used.
    if (!g.finished) {
        gmFree(g.text);
        g.text = nullptr;
        *text = nullptr;
        return 0;
    }
    *text = g.text;
    g.text = nullptr;
    if (caseFlag) *caseFlag = g.caseFlag;
    if (sort) *sort = g.sort;
    if (match) *match = g.match;
    if (format) *format = g.format;
    if (from) *from = g.from;
    if (to) *to = g.to;
    // The kind was set by the page on which Finish succeeded. After a date search the caller still
    // gets its text block back.
    return g.kind;
}
