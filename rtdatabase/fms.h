// The field-match search: records whose named fields hold given values, as
// asked by the script command "dbsrhfld" or the "Field Data-Match Search"
// dialog of a DataView. The caller owns the criterion array and frees it
// with fmsFreeCriteria.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

struct FieldCriterion {
    char name[32];
    int16_t fieldIndex;    // running index in the FormID, -1 when it has no such field
    int16_t dataType;
    GmHandle value;        // NUL-ended text; none when the value is empty
    int32_t matchCase;
    double number;         // the value text read as a number (numeric fields)
};

enum { kFmsNameMax = 31, kFmsRows = 5, kFmsProgressFrom = 100000, kFmsProgressStep = 256 };

// Hits of the criteria in the database at the path: a new entry index list
// (*out, none for none) and the count; 0 when the file is no record database.
// A criterion on a field the FormID lacks, or a numeric criterion whose
// text is not a number, fails every record.
int32_t fmsSearch(const char* path, FieldCriterion* criteria, int32_t count, GmHandle* out);
// The same with the progress window (Cancel offered) over owner when the
// directory has at least progressFrom slots; cancelled, it finds nothing.
int32_t fmsSearchIn(HWND owner, const char* path, FieldCriterion* criteria, int32_t count, GmHandle* out,
                    int32_t progressFrom);
void fmsFreeCriteria(FieldCriterion* criteria, int32_t count);

// Reads a criterion value as a number: blanks trimmed, sign, point and
// exponent allowed. False for anything else.
bool fmsReadNumber(const char* text, double* out);

// The criteria of "dbsrhfld"'s rest ("name=value, name=\"a, b\"", ...), read
// up to the first malformed pair: a new array (none for no pair) of *count
// criteria, none case-sensitive.
FieldCriterion* fmsParseCriteria(const char* text, int32_t* count);

// What the switches of a "dbsrhfld" argument say.
struct FmsArgs {
    bool second;        // -S / -SC: the form's second database
    bool quiet;         // -C / -SC: the hits are not shown
    char path[MAX_PATH];// -DB(path)
    const char* rest;   // the criteria text, inside the argument
};
// False for a malformed switch ("-DB" without a parenthesised path, or a
// switch with nothing after it).
bool fmsParseArgs(const char* text, FmsArgs* args);

// The script command "dbsrhfld" on a page window: 1 when the criteria could
// be read and a database found (the hit count into *hits), else 0 with no
// message.
int fmsCommand(HWND page, const char* args, int32_t* hits);

// The "Field Data-Match Search" dialog ("dbsrh_fld") over the database at
// the path: the criteria (*count of them), none when closed without any.
// extra: the value of the optional check box 130 (null hides it).
FieldCriterion* fmsDialog(HWND owner, const char* path, int32_t* count, int32_t* extra);
