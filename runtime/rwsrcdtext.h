// The page window's one-record transfers: the record out as a delimited
// text line, as name-and-value text or as a record exchange file, and one
// record in from a text file, an exchange file or another database. Each
// argument is a text block (a file name, for text transfers optionally a
// delimiter word after it) that the command frees; none asks with a dialog.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Text export: mode 0 one delimited line, mode 2 name-and-value text.
int expRecordText(HWND page, GmHandle arg, int mode);
int expRecordXrc(HWND page, GmHandle arg);
// Text import: mode 0 delimited line, 1 name-and-value lines, 2 XML (not
// supported), 3 the text-import run dialog, 4 name-and-value lines with
// continuation lines.
int impRecordText(HWND page, GmHandle arg, int mode);
int impRecordXrc(HWND page, GmHandle arg);
int impRecordFromDb(HWND page, GmHandle arg);

// The dispatcher's entries (lParam: the argument block or 0).
int rwsExportText(HWND page, LPARAM arg);          // 9108
int rwsExportTextMenu(HWND page, LPARAM arg);      // 9703
int rwsExportNameValues(HWND page, LPARAM arg);    // 9127
int rwsExportXrc(HWND page, LPARAM arg);           // 9109
int rwsExportXrcMenu(HWND page, LPARAM arg);       // 9702
int rwsImportText(HWND page, LPARAM arg);          // 9115
int rwsImportNameValuesCont(HWND page, LPARAM arg);// 9450
int rwsImportXrc(HWND page, LPARAM arg);           // 9116
int rwsImportFromDb(HWND page, LPARAM arg);        // 9141

// The option letter of an "impoasc" argument ("-D", "-M", "-N", "-X") as
// its mode (3, 1, 4, 2), 0 for none; *rest is where the file name starts.
int rwsImportMode(const char* arg, const char** rest);
