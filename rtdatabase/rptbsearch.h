// Report-table searches: filling a report table from the records of its
// linked database that match a search on the table's key field, narrowing
// the rows it holds (refine), the sort dialog and the field chooser. The
// user's choices are remembered for the whole run and shared by every
// report table.
//
// Every search answers whether it ran (the user confirmed, the key suited)
// and gives new data in *result, or none when nothing was found; the
// caller then replaces the table's data even with none.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/dt.h"
#include "foundation/gm.h"

struct RptbSearchSettings {
    int16_t sort;         // 0 none, 1 ascending, -1 descending
    GmHandle text;        // the last search text (a string block) or none
    int caseFlag;         // 1 case sensitive
    int16_t match;        // 0 whole word, 1 word start, 2 anywhere
    DateRec from, to;
    bool datesSet;        // from and to were set to today once
    int32_t monthFirst;   // 1 month first, 0 day first
    bool dateSearch;      // the last text-or-date sheet chose a date search
};
RptbSearchSettings* rptbSearchSettings();
// Back to the settings a run starts with (sort 1, no text, whole words,
// case ignored, month first, no date search, dates not yet set).
void rptbResetSearchSettings();

bool rptbKeySearch(HWND page, GmHandle table, const char* path, GmHandle* result);
bool rptbTextSearch(HWND page, GmHandle table, const char* path, GmHandle* result);
bool rptbTextSearchFor(HWND page, GmHandle table, const char* path, const char* text, GmHandle* result);
bool rptbTextSearchFor2(HWND page, GmHandle table, const char* path, const char* text, const char* second,
                        GmHandle* result);
bool rptbDateSearch(HWND page, GmHandle table, const char* path, GmHandle* result);
bool rptbDateRangeSearch(HWND page, GmHandle table, const char* path, const DateRec* from, const DateRec* to,
                         int16_t style, GmHandle* result);
bool rptbNumberRangeSearch(HWND page, GmHandle table, const char* path, double minimum, double maximum,
                           GmHandle* result);
bool rptbRefineSearch(HWND page, GmHandle data, GmHandle* result);
bool rptbRefineText(HWND page, GmHandle data, const char* name, const char* text, GmHandle* result);

// The sort dialog, then the sort in place (date flags off); true when the
// data was sorted.
bool rptbAskSort(HWND page, GmHandle data);
// "rptbdatasort": combo 102 of the field names, 201 ascending, 200
// descending; name holds 32 bytes. True on OK.
bool rptbAskSortField(HWND page, GmHandle data, char* name, bool* ascending);
// "rptbdatafldname" under the caption: combo 102 of the field names; name
// holds 32 bytes. True on OK with a name.
bool rptbAskField(HWND page, const char* caption, GmHandle data, char* name);

enum {
    kRptbDlgField = 102, kRptbDlgDescending = 200, kRptbDlgAscending = 201,
};
