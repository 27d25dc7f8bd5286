// Name/value records of the text import put into a form's record image,
// directly by field name or through a field mapper, and the one-record
// import of a whole text file.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "foundation/gm.h"

// The value a mapper expression builds from the table: items split at "+",
// a quoted item literal, "" a CR LF, any other a source field's value; an
// item that opens a quote without closing it ends the expression. False
// when it yields nothing.
bool itxExpression(const char* expression, GmHandle table, int32_t count, std::string* out);
// A new record image of the template (the form's identity block) with the
// table's values set, or none when no field was set. With mapper entries
// and rows naming table cells: "fsp_HasTableData not implemented yet.
// Contact the developer" and none.
GmHandle itxMapFields(HWND owner, GmHandle table, int32_t count, GmHandle formId, GmHandle mapper,
                      int32_t mapperCount);
// The whole file as one record (continuation: a line that is no pair goes
// on the last value); none when it cannot be opened or nothing was set.
GmHandle itxImportFile(HWND owner, const char* path, char delimiter, GmHandle formId, GmHandle mapper,
                       int32_t mapperCount, bool continuation);
