// Sequential reading of a record database given by path, for the tools
// that walk another form's records (printing, report tables, commits,
// picking a record to import). The last status of a cursor move is kept in
// one word of this module.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// A cursor over the database (its descriptor inside it); none when the file
// does not read as a record database.
GmHandle rcdOpenCursor(HWND owner, const char* path);
// The database's FormID (borrowed from the cursor's descriptor).
GmHandle rcdCursorFormId(GmHandle cursor);
// Frees the cursor and its descriptor.
void rcdCloseCursor(HWND owner, GmHandle cursor);
// Record images (new blocks) with their names (32 bytes); none at the end.
GmHandle rcdCursorFirst(HWND owner, GmHandle cursor, char* name);
GmHandle rcdCursorNext(HWND owner, GmHandle cursor, char* name, bool* atEnd);
GmHandle rcdCursorAt(GmHandle cursor, int32_t slot, char* name);
int32_t rcdCursorCount(GmHandle cursor);
// The status of the last move.
int rcdCursorStatus();
// One record of the database at the path.
GmHandle rcdReadByNameIn(HWND owner, const char* path, const char* name);
// The n-th valid record with its name and the database's FormID (a new
// block the caller frees).
GmHandle rcdReadNthIn(HWND owner, const char* path, int32_t n, GmHandle* formId, char* name);
// Records in use, from the file's LibHdr; 0 when it cannot be read.
int32_t rcdDbRecordCount(const char* path);
