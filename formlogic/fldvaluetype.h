// Field data types: the ids every entry field and database column carries,
// the names shown in the type combo boxes, and what the rest of the system
// asks of a type (numeric, date, stored as text, which value block holds
// it, which date style and default display format it takes).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/dlg.h"

typedef int16_t FieldDataType;

const int16_t kFldTypeRows = 16;
const int16_t kFldStateType = 101;

// Writes the type's name into out (64 bytes): "State (1 or 0)" for 101, ""
// for an id without one; true when the id is a row of the type table.
bool fldTypeName(int16_t type, char* out);

bool fldIsNumericType(int16_t type);
bool fldIsObjectType(int16_t type);
bool fldIsDateType(int16_t type);
bool fldIsFormattedDateType(int16_t type);
bool fldIsSqlDateTime(int16_t type);
bool fldIsStringType(int16_t type);      // the value is stored as text
// True for the data types holding a value that can be compared: values
// kept as text, numbers, dates and times, and rich text (14).
bool fldIsValueType(int16_t type);

// Value-block kind: 300 text, 91 short, 92 long, 93 float, 94 real,
// 83 object, 60 image, 40 rich text, 553 and 554 decimal (types 111 and
// 112), 140; 0 for others.
int16_t fldTypeToValueKind(int16_t type);
// Date style of a date type (9 -> 1, 15 -> 2, 16 -> 3, 18 -> 25, 19 -> 26);
// -1 for every other id.
int16_t fldDateStyle(int16_t type);
// Display format a field gets when its type is chosen in the design program
// (packed number formats): 4 and 5 give 1, 6 and 7 give 515, 10-12 give 8,
// 60 gives 25, any other type 0; the runtime never changes a format, so
// there every type gives 0.
int16_t fldDefaultFormat(int16_t type);
// Value checks of the SQL date and time types in data entry: every text
// passes (answers 1).
int fldCheckSqlDate(const char* text, int32_t flags);
int fldCheckSqlTime(const char* text, int32_t flags);

// The names offered in the type combo boxes, in their order (16 rows).
const IdTextItem* fldTypeTable(int16_t* count);
// Fills the combo with the names and selects the type's row; answers the
// row selected, -1 when the type has none (nothing selected).
int32_t fldFillTypeCombo(HWND dlg, int16_t id, int16_t type);
// Selects the type's row in a combo already filled with the names.
void fldSelectTypeCombo(HWND dlg, int16_t id, int16_t type);
// The type of the selected name; 0 when none is selected.
int16_t fldGetTypeCombo(HWND dlg, int16_t id);
