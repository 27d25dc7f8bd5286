// Thin version: report-table searches, sorts, subtotals and graphs answer "not run"; only the sort by one field works, until the report-table search lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Sorts the rows in place by the named field's column (texts any case,
// numbers by value, numbers before texts, equal rows keep their order).
// 0 done, -4 no such field.
int rptbSortByField(GmHandle data, const char* name, bool ascending, bool dateFlag, bool monthFirst);
bool rptbHasField(GmHandle data, const char* name);
// The searches: false ("not run"), *result untouched.
bool rptbKeySearch(HWND page, GmHandle table, const char* path, GmHandle* result);
bool rptbRefineSearch(HWND page, GmHandle table, GmHandle data, GmHandle* result);
bool rptbAskSort(HWND page, GmHandle table, GmHandle data);
bool rptbGraph(HWND page, GmHandle table, GmHandle data);
bool rptbPrintLabels(HWND page, GmHandle table, GmHandle data);
bool rptbTextSearch(HWND page, GmHandle table, const char* path, GmHandle* result);
bool rptbDateSearch(HWND page, GmHandle table, const char* path, GmHandle* result);
// -1 not run.
int rptbSubtotals(GmHandle data, const char* field, GmHandle* result);
