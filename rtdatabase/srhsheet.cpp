// The Record Search sheet.
#include "rtdatabase/srhsheet.h"
#include <commctrl.h>
#include <prsht.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fdb.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/dlgwizard.h"
#include "foundation/dtdlg.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtdatabase/fms.h"
#include "rtdatabase/srhtextdlg.h"

namespace {
// These three messages are shown when a page refuses to go on, and the page stays open after each.
const char kNoField[] = "You must select a field to search.";
const char kNoText[] = "Please enter the text to search or click Cancel.";
const char kSheetNotNumber[] = "Must enter a number.";

// The three tables below are indexed by the kSrhPage* values, so a page added or moved in that
// enum must be added or moved in all of them. The position is also the page's index in the wizard,
// which goToPage relies on.
const char* const kTemplates[kSrhPageCount] = {"DRS_OPTN", "DRS_SELFLD", "searchoptn",
                                                "searchtext_sort", "seldaterange2_sort", "drs_numrange"};
const char* const kTitles[kSrhPageCount] = {"Record Search", "Select Field to Search", "Search Option",
                                             "Enter Text To Search", "Select Date Range To Search",
                                             "Select Range To Search"};
const char* const kPageHelp[kSrhPageCount] = {"Database Record Search Option", "Select Field to Search",
                                           "General Search", "Search Text", "Date Range", "Data Range"};

// The state of one run of the sheet. It lives on the stack of srhShowSheet, and the page procedure
// reaches it through g_sheet. Next and Finish write the answers into work, and the caller's
// options are untouched until the wizard has finished.
struct Sheet {
    SearchOptions work;
    // Held apart from work.text, which is still the caller's handle while the sheet is open and
    // must not be changed or freed by a page.
    std::string text;
    GmHandle formId;
    std::vector<std::string> fields;
    // A stack of the pages left by Next. The route depends on the answers, so Back cannot simply
    // go to the page before. Searching a text field by dates stacks 0, 1, 2, and Back from the
    // date page returns to 2.
    int history[kSrhPageCount];
    int depth;
    // The first page becomes active again after Back. Without this flag the sheet would jump back
    // to the centre each time, even if the user had moved it.
    bool centred;
    bool finished;
};
// Set only while the wizard runs. It also marks the sheet as open, so srhShowSheet can refuse a
// second one.
Sheet* g_sheet = nullptr;

// A dialog procedure's own return value only tells that a notification was handled. The answer to
// it goes into DWLP_MSGRESULT, and the procedure must then return TRUE.
void sheetResult(HWND page, LONG_PTR r) { SetWindowLongPtrA(page, DWLP_MSGRESULT, r); }

// Selects the page itself and answers -1, which stops the wizard from also taking its own step to
// the neighbouring page.
void goToPage(HWND page, int index)
{
    PropSheet_SetCurSel(GetParent(page), nullptr, index);
    sheetResult(page, -1);
}

// Only the sign counts, so a stored 5 checks the same button as 1.
void setSort(HWND page, int16_t sort)
{
    CheckRadioButton(page, kDtSortDown, kDtSortUp, sort > 0 ? kDtSortUp : sort < 0 ? kDtSortDown : kDtSortNone);
}

// The inverse of setSort. It needs the three button ids to be consecutive with kDtSortNone in the
// middle, which makes them -1, 0 and 1.
int16_t getSort(HWND page)
{
    for (int id = kDtSortDown; id <= kDtSortUp; ++id)
        if (IsDlgButtonChecked(page, id) == BST_CHECKED) return static_cast<int16_t>(id - kDtSortNone);
    return 0;
}

// Fills the three boxes from a date. The day list is built from the date's own year and month, so
// February 2023 offers 1 to 28.
void initDate(HWND page, int yearId, int monthId, int dayId, const DateRec& d)
{
    HWND year = GetDlgItem(page, yearId);
    dtFillYearCombo(year);
    cbSelectInt(year, d.year);
    dtFillMonthCombo(GetDlgItem(page, monthId), d.month);
    HWND day = GetDlgItem(page, dayId);
    SendMessageA(day, CB_RESETCONTENT, 0, 0);
    const int16_t days = dtDaysInMonth(d.year, d.month);
    // A month length below 1 falls back to 31 days, so the day box is not left empty.
    cbFillIntRange(day, 1, days < 1 ? 31 : days);
    cbSelectInt(day, d.day);
}

DateRec readDate(HWND page, int yearId, int monthId, int dayId)
{
    DateRec d;
    d.year = static_cast<int16_t>(dlgGetInt(page, yearId));
    d.month = dtGetMonthCombo(page, monthId);
    d.day = static_cast<int16_t>(dlgGetInt(page, dayId));
    return d;
}

// Runs once for each page, when its window is created. The radio buttons of the first page and of
// the text-or-dates page are set in onSetActive instead.
void initPage(HWND page, int index)
{
    Sheet& s = *g_sheet;
    switch (index) {
    case kSrhPageField: {
        HWND list = GetDlgItem(page, kSrhFieldList);
        for (const std::string& f : s.fields) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
        // The -1 starts the search at the top of the list. If no entry begins with the stored
        // name, nothing is selected and Next asks for a field.
        if (s.work.field[0])
            SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.work.field));
        break;
    }
    case kSrhPageText:
        // The limit of 255 characters matches the 256-byte buffer that onSearchFinish reads into,
        // which leaves room for the NUL.
        SendDlgItemMessageA(page, kSrchText, EM_LIMITTEXT, 255, 0);
        SetDlgItemTextA(page, kSrchText, s.text.c_str());
        CheckDlgButton(page, kSrchCase, s.work.matchCase ? BST_CHECKED : BST_UNCHECKED);
        setSort(page, s.work.sort);
        // A stored mode outside 0 to 2 has no button here and is brought to the nearest one: 3
        // checks "anywhere", -1 checks "word".
        CheckRadioButton(page, kSrchMatchWord, kSrchMatchAny,
                         kSrchMatchWord + (s.work.match < 0 ? 0 : s.work.match > 2 ? 2 : s.work.match));
        break;
    case kSrhPageDates:
        initDate(page, kDtYearFrom, kDtMonthFrom, kDtDayFrom, s.work.first);
        initDate(page, kDtYearTo, kDtMonthTo, kDtDayTo, s.work.last);
        setSort(page, s.work.sort);
        CheckRadioButton(page, kDtFormatUs, kDtFormatEu, s.work.usConvention == 1 ? kDtFormatUs : kDtFormatEu);
        break;
    default: break;
    }
}

// Runs each time a page is shown, also after Back. The buttons belong to the sheet and not to the
// page, so every page sets its own: the pages that lead on offer Next, and those that end a route
// offer Finish.
void onSetActive(HWND page, int index)
{
    Sheet& s = *g_sheet;
    HWND sheet = GetParent(page);
    if (index == kSrhPageKind) {
        PropSheet_SetWizButtons(sheet, PSWIZB_NEXT);
        // Every route starts on this page, so what was stacked on an earlier one no longer
        // applies.
        s.depth = 0;
        const int kind = s.work.kind < 0 || s.work.kind > 2 ? 0 : s.work.kind;
        CheckRadioButton(page, kSrhKindName, kSrhKindField, kSrhKindName + kind);
        if (!s.centred) {
            s.centred = true;
            wndCenterOnScreen(sheet);
        }
    } else if (index == kSrhPageField || index == kSrhPageTextOrDate) {
        PropSheet_SetWizButtons(sheet, PSWIZB_BACK | PSWIZB_NEXT);
        if (index == kSrhPageTextOrDate)
            CheckRadioButton(page, kSrchKindText, kSrchKindDate, s.work.textOrDate == 1 ? kSrchKindText : kSrchKindDate);
    } else {
        PropSheet_SetWizButtons(sheet, PSWIZB_BACK | PSWIZB_FINISH);
    }
    // An answer of 0 accepts the activation; any other value would send the wizard elsewhere.
    sheetResult(page, 0);
}

// The longest route stacks three pages (kind, field, text or dates), well within the array.
void push(int index)
{
    Sheet& s = *g_sheet;
    if (s.depth < kSrhPageCount) s.history[s.depth++] = index;
}

// Stores the page's answer in work, picks the next page from it and stacks the current one for
// Back. Only the first three pages have a successor.
void onSearchNext(HWND page, int index)
{
    Sheet& s = *g_sheet;
    sheetResult(page, 0);
    int target = -1;
    if (index == kSrhPageKind) {
        int kind = 0;
        for (int id = kSrhKindName; id <= kSrhKindField; ++id)
            if (IsDlgButtonChecked(page, id) == BST_CHECKED) kind = id - kSrhKindName;
        s.work.kind = static_cast<int16_t>(kind);
        target = kind == 0 ? kSrhPageText : kind == 1 ? kSrhPageDates : kSrhPageField;
    } else if (index == kSrhPageField) {
        HWND list = GetDlgItem(page, kSrhFieldList);
        const LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
        char name[64] = "";
        // LB_GETTEXT takes no buffer size, so the length is asked first. A name of 63 characters
        // still fits with its NUL; a longer one is treated as no selection.
        if (sel >= 0 && SendMessageA(list, LB_GETTEXTLEN, sel, 0) < static_cast<LRESULT>(sizeof name))
            SendMessageA(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(name));
        if (!name[0]) {
            msgMessage(page, kNoField, MB_OK | MB_ICONINFORMATION);
            sheetResult(page, -1);
            return;
        }
        FormDbTypeInfo type = {0, 0};
        // The list holds only names, so the index and type are looked up again in the form. A name
        // that is not found gets type 0.
        s.work.fieldIndex = fdbFindField(s.formId, name, &type, nullptr);
        s.work.fieldType = s.work.fieldIndex < 0 ? 0 : static_cast<int16_t>(type.lead & 0xFFFF);
        snprintf(s.work.field, sizeof s.work.field, "%s", name);
        target = srhPageForType(s.work.fieldType);
    } else if (index == kSrhPageTextOrDate) {
        s.work.textOrDate = IsDlgButtonChecked(page, kSrchKindDate) == BST_CHECKED ? -1 : 1;
        target = s.work.textOrDate == 1 ? kSrhPageText : kSrhPageDates;
    }
    // The other pages set no target, and the 0 answered at the top stands.
    if (target < 0) return;
    push(index);
    goToPage(page, target);
}

// Takes back the last page stacked by Next; with nothing stacked it goes to the first page.
void onBack(HWND page)
{
    Sheet& s = *g_sheet;
    const int target = s.depth > 0 ? s.history[--s.depth] : kSrhPageKind;
    goToPage(page, target);
}

// On text that is no number it reports, selects the whole entry and puts the focus there, so
// typing replaces it.
bool readNumber(HWND page, int id, double* out)
{
    char text[128] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    if (fmsReadNumber(text, out)) return true;
    msgMessage(page, kSheetNotNumber, MB_OK | MB_ICONSTOP);
    SendDlgItemMessageA(page, id, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(page, id));
    return false;
}

// Checks the page the route ended on. Its values go into work only after all its checks have
// passed, so a refused Finish leaves work as it was.
bool onSearchFinish(HWND page, int index)
{
    Sheet& s = *g_sheet;
    if (index == kSrhPageText) {
        char text[256] = "";
        GetDlgItemTextA(page, kSrchText, text, sizeof text);
        if (!text[0]) {
            msgMessage(page, kNoText, MB_OK | MB_ICONSTOP);
            SendDlgItemMessageA(page, kSrchText, EM_SETSEL, 0, -1);
            SetFocus(GetDlgItem(page, kSrchText));
            return false;
        }
        s.text = text;
        s.work.matchCase = IsDlgButtonChecked(page, kSrchCase) == BST_CHECKED ? 1 : 0;
        s.work.sort = getSort(page);
        for (int id = kSrchMatchWord; id <= kSrchMatchAny; ++id)
            if (IsDlgButtonChecked(page, id) == BST_CHECKED) s.work.match = static_cast<int16_t>(id - kSrchMatchWord);
    } else if (index == kSrhPageDates) {
        const DateRec first = readDate(page, kDtYearFrom, kDtMonthFrom, kDtDayFrom);
        const DateRec last = readDate(page, kDtYearTo, kDtMonthTo, kDtDayTo);
        // Only a last date before the first is refused; equal dates search a single day.
        if (dtCompare(&last, &first) < 0) {
            msgMessage(page, kDtRangeOrderText, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        s.work.first = first;
        s.work.last = last;
        s.work.sort = getSort(page);
        s.work.usConvention = IsDlgButtonChecked(page, kDtFormatUs) == BST_CHECKED ? 1 : 0;
    } else if (index == kSrhPageNumbers) {
        double lo = 0, hi = 0;
        // The || stops at the first bad number, so the user gets one message at a time.
        if (!readNumber(page, kSrhNumMin, &lo) || !readNumber(page, kSrhNumMax, &hi)) return false;
        s.work.lower = lo;
        s.work.upper = hi;
    } else {
        return false;
    }
    // The one mark by which srhShowSheet tells Finish from Cancel.
    s.finished = true;
    return true;
}

// One procedure serves all six pages and tells them apart by the index kept in the window's user
// data.
INT_PTR CALLBACK searchPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // For a property page, WM_INITDIALOG carries the page's PROPSHEETPAGE. Later messages do
        // not, so the index is stored in the window.
        const int index = static_cast<int>(reinterpret_cast<const PROPSHEETPAGEA*>(lp)->lParam);
        SetWindowLongPtrA(page, GWLP_USERDATA, index);
        initPage(page, index);
        return TRUE;
    }
    case WM_COMMAND:
        // The day list is refilled as it drops down, so that it fits the year and month chosen by
        // then.
        if (HIWORD(wp) == CBN_DROPDOWN) {
            if (LOWORD(wp) == kDtDayFrom) dtFillDayCombo(page, kDtDayFrom, kDtYearFrom, kDtMonthFrom);
            else if (LOWORD(wp) == kDtDayTo) dtFillDayCombo(page, kDtDayTo, kDtYearTo, kDtMonthTo);
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        const int index = static_cast<int>(GetWindowLongPtrA(page, GWLP_USERDATA));
        const NMHDR* n = reinterpret_cast<const NMHDR*>(lp);
        switch (n->code) {
        case PSN_SETACTIVE: onSetActive(page, index); return TRUE;
        case PSN_WIZNEXT: onSearchNext(page, index); return TRUE;
        case PSN_WIZBACK: onBack(page); return TRUE;
        // A nonzero answer keeps the sheet open after a failed check.
        case PSN_WIZFINISH: sheetResult(page, onSearchFinish(page, index) ? 0 : 1); return TRUE;
        case PSN_HELP: hlpShowKeyword(page, kPageHelp[index]); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}
}  // namespace

// A type of none of the three groups, including 0 for a field that was not found, leads to the
// text page. runSearch in srhoptions.cpp treats such a type the same way, and the two must agree
// or a search would run on answers that were never asked for.
int srhPageForType(int16_t dataType)
{
    // A date field is searched by its date range, never as text.
    if (fldIsDateType(dataType)) return kSrhPageDates;
    if (fldIsStringType(dataType)) return kSrhPageTextOrDate;
    if (fldIsNumericType(dataType)) return kSrhPageNumbers;
    return kSrhPageText;
}

bool srhShowSheet(HWND owner, GmHandle formId, const char* fields, char sep, SearchOptions* options)
{
    if (!options || g_sheet) return false;
    Sheet s = {};
    s.work = *options;
    if (options->text) {
        GmLock<char> p(options->text);
        // strnlen stops at the end of the block, so a text without a NUL is not read past it.
        if (p) s.text.assign(p.get(), strnlen(p.get(), gmSize(options->text)));
    }
    s.formId = formId;
    // Empty names are dropped: "Name\n\nCity\n" gives two fields. A null list gives none.
    for (const char* p = fields ? fields : ""; *p;) {
        const char* end = strchr(p, sep);
        if (!end) end = p + strlen(p);
        if (end > p) s.fields.emplace_back(p, end);
        p = *end ? end + 1 : end;
    }
    DlgWizardPage pages[kSrhPageCount];
    // Without PSP_USETITLE a page's title is ignored and the caption of its template is used, as
    // on the first page.
    for (int i = 0; i < kSrhPageCount; ++i)
        pages[i] = {kTemplates[i], kTitles[i], static_cast<DWORD>(i == 0 ? 0 : PSP_USETITLE)};
    // Must be set before the wizard starts, since the pages use it from WM_INITDIALOG on, and
    // cleared afterwards because s ends with this function.
    g_sheet = &s;
    dlgRunWizard(owner, "Record Search", pages, kSrhPageCount, searchPageProc, 0);
    g_sheet = nullptr;
    if (!s.finished) return false;
    GmHandle text = s.text.empty() ? nullptr : gmFromStr(s.text.c_str());
    gmFree(options->text);
    *options = s.work;
    // work.text is a copy of the handle just freed, so this line must follow the assignment of
    // work. The text is kept even when the route never reached the text page, ready for the next
    // search.
    options->text = text;
    return true;
}
