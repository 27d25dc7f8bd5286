// Report-table searches on the key field, refine, and the sort dialog.
#include "rtdatabase/rptbsearch.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "formlogic/fldvaluetype.h"
#include "formlogic/tagrec.h"
#include "foundation/dtdlg.h"
#include "foundation/gmtext.h"
#include "foundation/msg.h"
#include "rtdatabase/hitlist.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbfill.h"
#include "rtdatabase/rptbfilter.h"
#include "rtdatabase/rptbsort.h"
#include "rtdatabase/srhtextdlg.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"

namespace {
// The dialogs below start from these settings and write the user's choices back. The values must
// stay equal to those in rptbResetSearchSettings, which restores this same start. The dates stay
// empty until todayOnce fills them for the first dialog that needs them.
RptbSearchSettings g_settings = {1, nullptr, 0, 0, {}, {}, false, 1, false};

const char kNoRecords[] = "No records found.";
const char kNotSearchable[] = "The data type of the field to search must be a simple text type or a numeric type.";
const char kTextOnly[] = "To form designer: the commands, rptbtxsrh, rptbtxsudif, and rptbtxsudib command can be "
                         "used on text field search only.";

// The hit list freed on every way out.
struct Hits {
    // Starting at count 0 matters: when rptbTextSearchFor2 gets an empty text and runs no query,
    // build still receives a valid empty list.
    HitList list = {0, 0, nullptr};
    ~Hits() { dbhFreeHits(&list); }
};

// The table's key, second key and column links.
struct KeyInfo {
    bool hasLink = false;
    bool hasKey = false;
    RptbFieldLink key = {};
    RptbFieldLink second = {};
    bool hasSecond = false;
    // An owned copy that build hands to rptbFromHits and the destructor frees. Pass KeyInfo by
    // pointer or reference, since a copied struct would free the block twice.
    GmHandle links = nullptr;
    ~KeyInfo() { gmFree(links); }
};

// Copies one tagged entry out of rec and frees the duplicate again. An entry that is missing or
// shorter than RptbFieldLink answers false and leaves *out as it was.
bool fieldLinkOf(GmHandle rec, uint32_t tag, RptbFieldLink* out)
{
    GmHandle e = tagRecGetDup(rec, tag);
    bool ok = false;
    if (e && gmSize(e) >= sizeof(RptbFieldLink)) {
        GmLock<RptbFieldLink> p(e);
        *out = *p.get();
        out->name[31] = 0;
        ok = true;
    }
    gmFree(e);
    return ok;
}

void readKey(GmHandle table, KeyInfo* k)
{
    GmHandle rec = table ? tbGetDbLink(table) : nullptr;
    if (!rec) return;
    k->hasLink = true;
    k->hasKey = fieldLinkOf(rec, kTbDbKeyLink, &k->key);
    // A second key counts only when it names a field, so rptbTextSearchFor2 can rely on hasSecond
    // alone. An unnamed first key keeps hasKey true, because usableKey answers that case with its
    // own warning.
    k->hasSecond = fieldLinkOf(rec, kTbDbSecondKey, &k->second) && k->second.name[0];
    k->links = tagRecGetDup(rec, kTbDbColumnLinks);
    gmFree(rec);
}

void todayOnce()
{
    // The flag keeps dates the user has picked from being overwritten with today. Both ends get
    // the same day, so the first proposal is a one-day range.
    if (g_settings.datesSet) return;
    dtTodayRec(&g_settings.from);
    g_settings.to = g_settings.from;
    g_settings.datesSet = true;
}

void warn(HWND page, const char* text) { msgMessage(page, text, MB_ICONWARNING); }

// The data of the hits, sorted by the key when sort says so (0 none).
GmHandle build(HWND page, GmHandle table, const char* path, const KeyInfo& k, const HitList& hits, int16_t sort,
               bool dateFlag, bool monthFirst)
{
    // An empty hit list and a failed rptbFromHits both give null and end in the no-records
    // message; the calling search still answers true.
    GmHandle data =
        hits.count > 0 ? rptbFromHits(page, path, tbGetColCount(table), k.links, &hits) : nullptr;
    // Only 1 sorts upward; another nonzero value, such as -1, sorts downward. The sort's answer is
    // dropped, so a failed sort still gives the data, in the order it was built.
    if (data && sort != 0) rptbSortByField(data, k.key.name, dateFlag, monthFirst, sort == 1);
    if (!data) warn(page, kNoRecords);
    return data;
}

GmHandle buildRemembered(HWND page, GmHandle table, const char* path, const KeyInfo& k, const HitList& hits)
{
    // The date flags affect only keys of a string type, because rptbSortKindOf settles numeric
    // types and types 15 and 16 without looking at them.
    return build(page, table, path, k, hits, g_settings.sort, g_settings.dateSearch, g_settings.monthFirst != 0);
}

// The key entry of a table with a database: false (nothing shown) without
// one; the warning when it names no field.
bool usableKey(HWND page, GmHandle table, const char* path, KeyInfo* k)
{
    if (!path || !path[0]) return false;
    readKey(table, k);
    if (!k->hasLink || !k->hasKey) return false;
    if (!k->key.name[0]) {
        warn(page, "Can not search because keyfield is not defined for the report table.");
        return false;
    }
    return true;
}

// The text-or-date sheet on the remembered settings: 1 text, -1 date, 0
// cancelled (nothing remembered then).
int textOrDateSheet(HWND page)
{
    // The sheet edits local copies, including a duplicate of the text block, so a cancel has
    // nothing to undo. The starting dates are the exception: todayOnce may already have stored
    // them.
    todayOnce();
    GmHandle text = gmDup(g_settings.text);
    int caseFlag = g_settings.caseFlag;
    int16_t sort = g_settings.sort, match = g_settings.match;
    DateRec from = g_settings.from, to = g_settings.to;
    int32_t format = g_settings.monthFirst;
    const int r = srchOptions(page, &text, &caseFlag, &sort, &match, &from, &to, &format);
    if (r == 0) {
        gmFree(text);
        return 0;
    }
    // The old block is freed before its handle is overwritten; g_settings then owns the sheet's
    // block without a further copy.
    gmFree(g_settings.text);
    g_settings.text = text;
    g_settings.caseFlag = caseFlag;
    g_settings.sort = sort;
    g_settings.match = match;
    g_settings.from = from;
    g_settings.to = to;
    g_settings.monthFirst = format;
    // A result of -1 sets the flag and 1 clears it. Later sorts of string fields read it to choose
    // between date order and text order.
    g_settings.dateSearch = r < 0;
    return r;
}

// Stores the range and sort order only after OK. The dialog is not given the month-first setting,
// so that stays as it was.
bool dateRangeDialog(HWND page)
{
    todayOnce();
    DateRec from = g_settings.from, to = g_settings.to;
    int16_t sort = g_settings.sort;
    if (!dtSelectDateRange(page, &from, &to, &sort)) return false;
    g_settings.from = from;
    g_settings.to = to;
    g_settings.sort = sort;
    return true;
}

bool numbersDialog(HWND page, double* minimum, double* maximum)
{
    // Only the sort order is remembered; the limits go back to the caller and start from 0 each
    // time.
    int16_t sort = g_settings.sort;
    *minimum = *maximum = 0;
    if (!srhNumbersDialog(page, minimum, maximum, &sort)) return false;
    g_settings.sort = sort;
    return true;
}

// The names of the data into combo 102.
void fillNames(HWND dlg, GmHandle data)
{
    HWND combo = GetDlgItem(dlg, kRptbDlgField);
    // 31 characters and the ending zero fill the 32-byte name that readName copies into.
    SendMessageA(combo, CB_LIMITTEXT, 31, 0);
    GmHandle names = rptbFieldNames(data, '\n');
    const std::string all = gmStrText(names);
    gmFree(names);
    size_t at = 0;
    // Splits the list at line feeds. For A, line feed, B: at 0 the line feed is found at 1 and A
    // is added; at 2 none is found, so the rest, B, is added and the loop ends. After a trailing
    // line feed, at equals the size, where substr gives an empty string that is skipped.
    while (at <= all.size() && !all.empty()) {
        const size_t end = all.find('\n', at);
        const std::string one = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!one.empty()) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(one.c_str()));
        if (end == std::string::npos) break;
        at = end + 1;
    }
}

// Passed to fieldDlgProc through the dialog's user data. It can live on the caller's stack because
// DialogBoxParamA returns only after the dialog has closed.
struct FieldDlg {
    GmHandle data;
    const char* caption;
    char name[32];
    bool sortDialog;
    bool ascending;
};

void readName(HWND dlg, FieldDlg* s)
{
    s->name[0] = 0;
    GetDlgItemTextA(dlg, kRptbDlgField, s->name, sizeof s->name);
}

INT_PTR CALLBACK fieldDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG stores the pointer. Windows sends some messages before that one,
    // hence the test of s at IDOK.
    FieldDlg* s = reinterpret_cast<FieldDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        s = reinterpret_cast<FieldDlg*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        if (s->caption) SetWindowTextA(dlg, s->caption);
        fillNames(dlg, s->data);
        if (s->sortDialog)
            CheckRadioButton(dlg, kRptbDlgDescending, kRptbDlgAscending,
                             s->ascending ? kRptbDlgAscending : kRptbDlgDescending);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK && s) {
            readName(dlg, s);
            if (s->sortDialog) s->ascending = IsDlgButtonChecked(dlg, kRptbDlgDescending) != BST_CHECKED;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        // Escape and the close box arrive here as IDCANCEL too. The name is not read, and both
        // callers then leave their output untouched.
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

// Gives the live settings, not a copy, so a change through the pointer shows in the next dialog. A
// text handle read from it goes stale once a dialog or a reset replaces the text.
RptbSearchSettings* rptbSearchSettings() { return &g_settings; }

void rptbResetSearchSettings()
{
    gmFree(g_settings.text);
    g_settings = RptbSearchSettings{1, nullptr, 0, 0, {}, {}, false, 1, false};
}

// Picks the dialog by the key's data type, runs the matching query and builds data from its hits.
// *result is untouched while the key is unsuitable and null from then on until data exists, so a
// cancelled dialog answers false with null.
bool rptbKeySearch(HWND page, GmHandle table, const char* path, GmHandle* result)
{
    KeyInfo k;
    if (!result || !usableKey(page, table, path, &k)) return false;
    *result = nullptr;
    Hits hits;
    const int16_t type = k.key.dataType;
    if (fldIsFormattedDateType(type)) {
        if (!dateRangeDialog(page)) return false;
        dbhByDate(path, k.key.name, 2, &g_settings.from, &g_settings.to, &hits.list);
    } else if (fldIsStringType(type)) {
        // A string key may hold dates written as text, so the sheet lets the user choose: -1
        // searches by date in the chosen day and month order, 1 searches by text.
        const int r = textOrDateSheet(page);
        if (r == 0) return false;
        if (r < 0) {
            dbhByDateText(path, k.key.name, g_settings.monthFirst != 0, &g_settings.from, &g_settings.to,
                          &hits.list);
        } else {
            const std::string text = gmStrText(g_settings.text);
            dbhByText(path, k.key.name, text.c_str(), g_settings.caseFlag != 0, g_settings.match, &hits.list);
        }
    } else if (fldIsNumericType(type)) {
        double minimum, maximum;
        if (!numbersDialog(page, &minimum, &maximum)) return false;
        dbhByNumber(path, k.key.name, minimum, maximum, &hits.list);
    } else {
        warn(page, kNotSearchable);
        return false;
    }
    *result = buildRemembered(page, table, path, k, hits.list);
    return true;
}

bool rptbTextSearch(HWND page, GmHandle table, const char* path, GmHandle* result)
{
    KeyInfo k;
    if (!result || !usableKey(page, table, path, &k)) return false;
    *result = nullptr;
    if (!fldIsStringType(k.key.dataType)) {
        msgError(page, kTextOnly);
        return false;
    }
    GmHandle text = gmDup(g_settings.text);
    int caseFlag = g_settings.caseFlag;
    int16_t sort = g_settings.sort, match = g_settings.match;
    if (!srchText(page, &text, &caseFlag, &sort, &match)) {
        gmFree(text);
        return false;
    }
    gmFree(g_settings.text);
    g_settings.text = text;
    g_settings.caseFlag = caseFlag;
    g_settings.sort = sort;
    g_settings.match = match;
    const std::string t = gmStrText(text);
    // An empty text counts as not run, so the caller keeps its data, although the dialog's choices
    // are already remembered.
    if (t.empty()) return false;
    Hits hits;
    dbhByText(path, k.key.name, t.c_str(), caseFlag != 0, match, &hits.list);
    *result = buildRemembered(page, table, path, k, hits.list);
    return true;
}

bool rptbTextSearchFor(HWND page, GmHandle table, const char* path, const char* text, GmHandle* result)
{
    return rptbTextSearchFor2(page, table, path, text, nullptr, result);
}

bool rptbTextSearchFor2(HWND page, GmHandle table, const char* path, const char* text, const char* second,
                        GmHandle* result)
{
    KeyInfo k;
    if (!result || !usableKey(page, table, path, &k)) return false;
    *result = nullptr;
    if (!fldIsStringType(k.key.dataType)) {
        msgError(page, kTextOnly);
        return false;
    }
    Hits hits;
    // Without a text no query runs; the list stays empty, and build warns and gives null while the
    // search answers true. The fixed arguments mean whole words with case ignored, whatever the
    // user last chose.
    if (text && text[0]) dbhByText(path, k.key.name, text, false, 0, &hits.list);
    // The second text narrows the first query's hits in place and is skipped when there are none
    // or the table names no second key.
    if (hits.list.count > 0 && second && second[0] && k.hasSecond)
        dbhRefineText(path, k.second.name, second, false, 0, &hits.list);
    *result = build(page, table, path, k, hits.list, 1, g_settings.dateSearch, g_settings.monthFirst != 0);
    return true;
}

bool rptbDateSearch(HWND page, GmHandle table, const char* path, GmHandle* result)
{
    KeyInfo k;
    if (!result || !usableKey(page, table, path, &k)) return false;
    *result = nullptr;
    // Formatted date keys take the range dialog in rptbKeySearch, which asks for no day and month
    // order. Only string keys reach the dialog below, where that order decides how their text is
    // read as a date.
    if (fldIsFormattedDateType(k.key.dataType)) return rptbKeySearch(page, table, path, result);
    if (!fldIsStringType(k.key.dataType)) {
        msgError(page, kTextOnly);
        return false;
    }
    todayOnce();
    DateRec from = g_settings.from, to = g_settings.to;
    int16_t sort = g_settings.sort;
    int32_t format = g_settings.monthFirst;
    if (!dtSelectDateRangeFmt(page, &from, &to, &sort, &format)) return false;
    g_settings.from = from;
    g_settings.to = to;
    g_settings.sort = sort;
    g_settings.monthFirst = format;
    Hits hits;
    dbhByDateText(path, k.key.name, format != 0, &from, &to, &hits.list);
    *result = buildRemembered(page, table, path, k, hits.list);
    return true;
}

bool rptbDateRangeSearch(HWND page, GmHandle table, const char* path, const DateRec* from, const DateRec* to,
                         int16_t style, GmHandle* result)
{
    KeyInfo k;
    if (!result || !from || !to || !usableKey(page, table, path, &k)) return false;
    *result = nullptr;
    const int16_t type = k.key.dataType;
    if (!fldIsFormattedDateType(type) && type != 3 && type != 31) {
        msgMessage(page, "The key field must be a date type for date range search", MB_OK);
        return false;
    }
    Hits hits;
    // The caller's range is used directly and the remembered dates stay as they are. For the build
    // below, the remembered sort decides only whether to sort: both 1 and -1 become 1, ascending.
    dbhByDate(path, k.key.name, style, from, to, &hits.list);
    *result = build(page, table, path, k, hits.list, g_settings.sort != 0 ? 1 : 0, g_settings.dateSearch,
                    type == 15 || type == 18);
    return true;
}

bool rptbNumberRangeSearch(HWND page, GmHandle table, const char* path, double minimum, double maximum,
                           GmHandle* result)
{
    KeyInfo k;
    if (!result || !usableKey(page, table, path, &k)) return false;
    *result = nullptr;
    if (!fldIsNumericType(k.key.dataType)) {
        msgMessage(page, "The key field must be a numeric type for numeric range search", MB_OK);
        return false;
    }
    Hits hits;
    dbhByNumber(path, k.key.name, minimum, maximum, &hits.list);
    *result = build(page, table, path, k, hits.list, g_settings.sort != 0 ? 1 : 0, false, false);
    return true;
}

// Narrows rows already held instead of querying the database, so the user may name a field other
// than the table's key.
bool rptbRefineSearch(HWND page, GmHandle data, GmHandle* result)
{
    if (!result || !rptbIsData(data)) return false;
    *result = nullptr;
    char name[32];
    if (!rptbAskField(page, "Select a field to search", data, name)) return false;
    RptbFieldLink link;
    if (rptbFindField(data, name, &link) < 0) return false;
    const int16_t type = link.dataType;
    GmHandle out = nullptr;
    if (fldIsFormattedDateType(type)) {
        if (!dateRangeDialog(page)) return false;
        out = rptbFilterDate(data, name, &g_settings.from, &g_settings.to);
    } else if (fldIsStringType(type)) {
        const int r = textOrDateSheet(page);
        if (r == 0) return false;
        if (r < 0) {
            out = rptbFilterDateText(data, name, g_settings.monthFirst != 0, &g_settings.from, &g_settings.to);
        } else if (g_settings.text) {
            const std::string text = gmStrText(g_settings.text);
            out = rptbFilterText(data, name, text.c_str(), g_settings.caseFlag != 0, g_settings.match);
        }
    } else if (fldIsNumericType(type)) {
        double minimum, maximum;
        if (!numbersDialog(page, &minimum, &maximum)) return false;
        out = rptbFilterNumber(data, name, minimum, maximum);
    } else {
        warn(page, kNotSearchable);
        return false;
    }
    // A null result has nothing to sort. Unlike build, this path shows no message of its own.
    if (out && g_settings.sort != 0)
        rptbSortByField(out, name, g_settings.dateSearch, g_settings.monthFirst != 0, g_settings.sort == 1);
    *result = out;
    return true;
}

bool rptbRefineText(HWND, GmHandle data, const char* name, const char* text, GmHandle* result)
{
    if (!result || !rptbIsData(data) || !name || !name[0] || !text || !text[0]) return false;
    RptbFieldLink link;
    if (rptbFindField(data, name, &link) < 0 || !fldIsStringType(link.dataType)) return false;
    // The remembered settings are neither read nor changed: the match is whole words with case
    // ignored, and the sort below is ascending text order.
    GmHandle out = rptbFilterText(data, name, text, false, 0);
    if (out) rptbSortByField(out, name, false, false, true);
    *result = out;
    return true;
}

bool rptbAskSortField(HWND page, GmHandle data, char* name, bool* ascending)
{
    if (!name || !ascending) return false;
    // Only a remembered -1 preselects descending; 0, no sort, preselects ascending.
    FieldDlg s = {data, nullptr, "", true, g_settings.sort != -1};
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "rptbdatasort", page, fieldDlgProc,
                        reinterpret_cast<LPARAM>(&s)) != IDOK)
        return false;
    memcpy(name, s.name, sizeof s.name);
    *ascending = s.ascending;
    // This choice also sets the order of later searches, even when rptbAskSort's own sort then
    // fails.
    g_settings.sort = s.ascending ? 1 : -1;
    return true;
}

bool rptbAskField(HWND page, const char* caption, GmHandle data, char* name)
{
    if (!name) return false;
    FieldDlg s = {data, caption, "", false, true};
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "rptbdatafldname", page, fieldDlgProc,
                        reinterpret_cast<LPARAM>(&s)) != IDOK)
        return false;
    memcpy(name, s.name, sizeof s.name);
    // OK with an empty name counts as a cancel, but the caller's buffer has been overwritten by
    // then.
    return name[0] != 0;
}

bool rptbAskSort(HWND page, GmHandle data)
{
    char name[32];
    bool ascending = true;
    // The order of these tests matters: the data is checked before a dialog opens, and name holds
    // no text until rptbAskSortField succeeds.
    if (!rptbIsData(data) || !rptbAskSortField(page, data, name, &ascending) || !name[0]) return false;
    return rptbSortByField(data, name, false, false, ascending);
}
