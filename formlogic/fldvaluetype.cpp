// Field data types and their classes.
#include "formlogic/fldvaluetype.h"
#include "foundation/app.h"
#include <cstring>

namespace {
// The order the type combo boxes list them in.
const IdTextItem kTypeRows[kFldTypeRows] = {
    {8, "Time"},
    {9, "Date (Literal)"},
    {15, "Date (mm/dd/yy)"},
    {18, "Date (mm/dd/yyyy)"},
    {16, "Date (dd/mm/yy)"},
    {19, "Date (dd/mm/yyyy)"},
    {4, "Short Integer"},
    {5, "Long Integer"},
    {7, "Real Number"},
    {3, "Text"},
    {14, "QZ Text"},
    {10, "QZ Object"},
    {11, "Image"},
    {12, "Image (File Name)"},
    {23, "Text (File Name)"},
    {110, "Rating"},
};
// Kept outside the table, so fldTypeName can name this type without a row for it.
const char kStateName[] = "State (1 or 0)";
const size_t kNameRoom = 64;
}  // namespace

// The answer tells whether the type has a row in the table, not whether a name was written. An
// unknown type writes an empty text.
bool fldTypeName(int16_t type, char* out)
{
    const char* name = type == kFldStateType ? kStateName : "";
    bool row = false;
    for (const IdTextItem& r : kTypeRows)
        if (r.id == type) {
            name = r.text;
            row = true;
            break;
        }
    if (out) {
        // strncpy fills the rest with zeros, so out must have room for all 64 bytes even for a
        // short name.
        strncpy(out, name, kNameRoom - 1);
        out[kNameRoom - 1] = '\0';
    }
    return row;
}

bool fldIsNumericType(int16_t type)
{
    switch (type) {
    case 4: case 5: case 6: case 7: case 101: case 110: case 111: case 112: return true;
    default: return false;
    }
}

bool fldIsObjectType(int16_t type) { return type == 10 || type == 11 || type == 12; }

// Type 17 counts as a date here but is neither a formatted date nor a string type.
bool fldIsDateType(int16_t type)
{
    switch (type) {
    case 9: case 15: case 16: case 17: case 18: case 19: case 60: case 61: return true;
    default: return false;
    }
}

bool fldIsFormattedDateType(int16_t type)
{
    switch (type) {
    case 15: case 16: case 18: case 19: case 60: case 61: return true;
    default: return false;
    }
}

bool fldIsSqlDateTime(int16_t type) { return type == 60 || type == 61; }

// The classes overlap: dates such as 15 and 60, and the image file name type 12, are strings too.
bool fldIsStringType(int16_t type)
{
    switch (type) {
    case 3: case 8: case 9: case 12: case 13: case 15: case 16: case 18: case 19: case 20:
    case 21: case 22: case 23: case 31: case 50: case 60: case 61: return true;
    default: return false;
    }
}

// Type 17 gets in only through the date test, and 14 belongs to no other class. Types 10 and 11
// stay out.
bool fldIsValueType(int16_t type)
{
    return fldIsStringType(type) || fldIsNumericType(type) || fldIsDateType(type) || type == 14;
}

int16_t fldTypeToValueKind(int16_t type)
{
    if (type < 1 || type > 200) return 0;
    // Tested before the switch, so string dates and type 12 all give 300. Type 17 is not a string
    // and falls through to 0.
    if (fldIsStringType(type)) return 300;
    switch (type) {
    case 1: case 4: case 101: case 110: return 91;
    case 5: case 100: return 92;
    case 6: return 93;
    case 7: return 94;
    case 10: return 83;
    case 11: return 60;
    case 14: return 40;
    // Each decimal type writes its own kind (readers take either).
    case 111: return 553;
    case 112: return 554;
    case 200: return 140;
    default: return 0;
    }
}

// Answers -1 for a type without a style, which includes the dates 17, 60 and 61.
int16_t fldDateStyle(int16_t type)
{
    switch (type) {
    case 9: return 1;
    case 15: return 2;
    case 16: return 3;
    case 18: return 25;
    case 19: return 26;
    default: return -1;
    }
}

int16_t fldDefaultFormat(int16_t type)
{
    // In the runtime every type gets 0, whatever the table below says.
    if (appIsRuntime()) return 0;
    switch (type) {
    case 4: case 5: return 1;
    case 6: case 7: return 515;
    case 10: case 11: case 12: return 8;
    case 60: return 25;
    default: return 0;
    }
}

int fldCheckSqlDate(const char*, int32_t) { return 1; }
int fldCheckSqlTime(const char*, int32_t) { return 1; }

// Points at the shared constant table, which the caller must not free.
const IdTextItem* fldTypeTable(int16_t* count)
{
    if (count) *count = kFldTypeRows;
    return kTypeRows;
}

int32_t fldFillTypeCombo(HWND dlg, int16_t id, int16_t type)
{
    return cbFillSelect(dlg, id, kTypeRows, kFldTypeRows, type);
}

// Takes the same rows as fldFillTypeCombo, so the list's order and the ids stay matched.
void fldSelectTypeCombo(HWND dlg, int16_t id, int16_t type)
{
    cbSelectId(GetDlgItem(dlg, id), kTypeRows, kFldTypeRows, type);
}

int16_t fldGetTypeCombo(HWND dlg, int16_t id)
{
    return static_cast<int16_t>(cbGetSelId(dlg, id, kTypeRows, kFldTypeRows));
}
