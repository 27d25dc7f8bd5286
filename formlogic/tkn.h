// Database tokens (*.tkn): a small text file naming the record database a
// form or a table link stores into, so that several forms can be pointed at
// another database by editing one token.
//
// File: the line "[file type = dbtoken]" (also read: any line "[... =
// DBTOKEN]", case-blind and blanks ignored around the word), CR LF, then the
// database file name, absolute or relative to the token's folder, with no
// line end after it. A name is read up to 259 characters.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kTknNameMax = 259 };

bool tknIsTokenPath(const char* path);
// Writes the token beside its place and renames it over; false (after a
// message) when it cannot be written; an old token then stays as it was.
bool tknWriteFile(const char* path, const char* dbName);
// Opens a token and checks its first line; answers the file positioned after
// that line, or INVALID_HANDLE_VALUE (after a message when `report`).
HANDLE tknOpenFile(HWND view, const char* path, bool report);
// The database name of a token into out (`size` bytes); false when the file
// is no token or names no database.
bool tknReadDbName(HWND view, const char* path, char* out, int32_t size, bool report);
// The full path of the database a form or link names: a plain name taken
// against the form's folder, a token's name against the token's folder. A
// new block the caller frees; none for an empty name or an unreadable token.
GmHandle dbuGetDbPath(HWND view, const char* name);

// Runs the "Database Token Editor" dialog ("DBTKN").
void tknEditorDlg(HWND owner);
