// Searching a database with the choices of the Record Search sheet
// (rtdatabase/srhsheet.h). The choices are kept in one SearchOptions record
// from the first search until the program ends, so the sheet opens with the
// last answers: the record names, the storing dates, or one searchable
// field by text, dates or a number range.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/dt.h"
#include "foundation/gm.h"
#include "rtdatabase/hitlist.h"

struct SearchOptions {
    int16_t kind;          // 0 record name, 1 date of record, 2 data in a field
    char field[32];
    int16_t fieldIndex;
    int16_t fieldType;
    GmHandle text;         // NUL-ended; none when empty
    DateRec first;
    DateRec last;
    double lower;
    double upper;
    int32_t usConvention;  // 1 mm/dd, 0 dd/mm
    int32_t matchCase;
    int16_t textOrDate;    // 1 text, -1 dates
    int16_t match;         // 0 word, 1 word beginning, 2 anywhere
    int16_t sort;          // 1 ascending, 0 none, -1 descending
};

// What a search from the wizard came to.
enum SrhRunResult {
    kSrhNotRun = 0,    // a search was running already, or the wizard was cancelled
    kSrhDone = 1,      // the list holds the hits (maybe none)
    kSrhFailed = -1,   // the search could not run on the file: no hits
};
// Runs the wizard over the database the descriptor (OlbLib) names and, when
// it is finished, the search chosen there into the list. kSrhNotRun leaves
// the list and the stored choices as they were; kSrhFailed (the file is
// gone or is no record database, or no field was chosen) empties the list
// and says nothing.
int srhRunWithOptions(HWND owner, GmHandle lib, HitList* list);
// The same within an entry index list (count 0: the whole database); the
// hits as a new entry index list (*out, none when nothing was found, the
// wizard was cancelled or the search failed) and its count.
int srhInSetWithOptions(HWND owner, GmHandle lib, const int32_t* entries, int32_t count, GmHandle* out,
                        int32_t* outCount);
// A copy of the stored choices (the text handle stays the module's); the
// defaults before the first search.
SearchOptions srhGetOptions();
// The choices before the first search: record names, today in both dates,
// US convention, whole words, ascending.
SearchOptions srhDefaultOptions();
