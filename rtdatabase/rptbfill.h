// Report-table data filled from record databases: rows from the hits of a
// search, from every record of a database, Get All, key blank / not blank,
// the table's column links and the column-sum command.
#pragma once
#include <windows.h>
#include <cstdint>
#include "fillin/ibrec.h"
#include "foundation/gm.h"
#include "rtdatabase/hitlist.h"
#include "rtdatabase/rptbdata.h"

// ---- the table's database interface ----
// A copy of the column-link list (tag 8); none without one.
GmHandle rptbLinkList(GmHandle table);
bool rptbLinkByColumn(GmHandle table, int32_t column, int16_t* dataType, int32_t* format);
// Column of the link named so (any case); -1 when none.
int32_t rptbLinkByName(GmHandle table, const char* name, int16_t* dataType, int32_t* format);
// The key field's name (tag 1) into out (32 bytes); false without one.
bool rptbKeyName(GmHandle table, char* out);

// ---- rows ----
// One value slot per column from the links (extras ignored, columns
// outside 0..n-1 ignored, a later link for a column wins).
GmHandle rptbRowFromImage(int32_t hit, int32_t columns, GmHandle links, GmHandle formId, GmHandle image);
GmHandle rptbRowFromRecord(int32_t columns, GmHandle formId, GmHandle image, GmHandle formats);

// ---- fills; none when no row was built ----
GmHandle rptbFromHits(HWND page, const char* path, int32_t columns, GmHandle links, const HitList* hits);
GmHandle rptbFromDatabase(HWND page, const char* path, int32_t columns);
// All records sorted by the key; "No records found." (information) when
// none. *ran is true whenever a path was given.
GmHandle rptbGetAll(HWND page, GmHandle table, const char* path, bool* ran);
// Records whose key is empty (state 0) or filled (1), sorted by the key;
// "No records found." (warning) when none.
GmHandle rptbGetByKeyBlank(HWND page, GmHandle table, const char* path, int state, bool* ran);

// The box's table filled from every record of the database at the path
// (sorted by the key when the table has links); no message. None when no
// row was built.
GmHandle rptbFillFromDb(InputBoxRec* box, const char* path);

// The column sum in the field's kind and its text in the field's format;
// false (nothing made) without data, for an unknown column, a field that
// is not numeric or a decimal field. column: "2" (1-based) or a name.
bool rptbGetColSum(HWND page, GmHandle table, GmHandle data, const char* column, GmHandle* number, GmHandle* text);
