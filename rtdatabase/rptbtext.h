// Report-table data as text and sums: the text dump (one line per row), the
// data read back from quoted text, and column sums. A quote character inside
// a value is written doubled and read back as one, so a dumped value always
// comes back whole; a value without quotes is written byte for byte.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "model/obj.h"

enum : int32_t { kRptbMaxLineValues = 9999 };

// "N(r)=" then every value as quote, text, quote, separator; "\r\n" per row.
// A text block; none without rows.
GmHandle rptbDumpText(ObjRec* table, GmHandle data, char quote, char sep);
// One row per line that holds a quoted part; none when no line gave a row.
GmHandle rptbFromText(const char* text, int32_t columns);
// A row of text values, one per quoted part (at most max); none for a line
// without a quoted part.
GmHandle rptbRowFromLine(const char* line, int32_t length, int32_t max, char quote, char delim);
// Sum of the numeric values (91 to 95, 553, 554) of a column.
double rptbColumnSum(GmHandle data, int32_t column);
