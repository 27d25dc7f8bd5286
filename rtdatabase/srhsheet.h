// The "Record Search" sheet: what to look for before a search of a record
// database runs. Six wizard pages: the kind of search, the field, text or
// dates for a text field, the text, the date range, the number range.
#pragma once
#include <windows.h>
#include "foundation/gm.h"
#include "rtdatabase/srhoptions.h"

enum {
    kSrhPageKind = 0, kSrhPageField, kSrhPageTextOrDate, kSrhPageText, kSrhPageDates, kSrhPageNumbers,
    kSrhPageCount,
    kSrhKindName = 100, kSrhKindDate = 101, kSrhKindField = 102,   // page 0 radios
    kSrhFieldList = 100,                                           // page 1 list box
};

// Shows the sheet over a copy of the options: "Finish" stores the copy back
// (the old text block freed) and answers true; "Cancel" answers false and
// leaves the options as they were. fields: the offered field names
// separated by sep.
bool srhShowSheet(HWND owner, GmHandle formId, const char* fields, char sep, SearchOptions* options);
// The page that "Next" on page 1 leads to for a field's data type.
int srhPageForType(int16_t dataType);
