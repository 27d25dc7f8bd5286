// Narrowing a DataView: the rows to search hits, the columns to chosen
// fields, and the way back to everything. Each takes the view window and
// does nothing for a window without an instance.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The named fields the FormID holds become the columns in list order (flag
// 0x10, first column 0). Empty items and unknown names are skipped; with no
// list or no known name nothing changes. True when the columns changed.
bool dvSetColumns(HWND view, const char* names, char delim);
// "Select Fields" over the named fields, then dvSetColumns.
bool dvSelectFields(HWND view);
// All fields and all records again; true when something changed.
bool dvShowAll(HWND view);
// The Record Search sheet within the shown rows.
bool dvAdvancedSearch(HWND view);
// The words search ("srhtext") over the whole database.
bool dvQuickSearch(HWND view);
// The "Field Data-Match Search" dialog, then the search over the whole
// database.
bool dvDataMatchSearch(HWND view);
// The whole-value search of one field over the whole database, ignoring
// case, sorted ascending; nothing found changes nothing and says nothing.
bool dvSearchFieldValue(HWND view, const char* field, const char* value);
// True when neither the columns nor the rows are narrowed.
bool dvIsUnfiltered(HWND view);
// The shown rows' slots (a new entry index list, none for none).
GmHandle dvCopyRows(HWND view, int32_t* count);

// The commands of the narrowing and of the query view (3111-3117,
// 3150-3152); 0 for any other.
int dvQueryCommand(HWND view, int id, LPARAM lp);
