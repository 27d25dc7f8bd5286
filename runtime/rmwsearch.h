// The runtime's record search: the page window's search commands, the
// search of a database whose hits a DataView window shows, and the "Search
// Database" dialog (rtdatabase/dbsdlg.h) opened with or without a form.
#pragma once
#include <windows.h>
#include <cstdint>
#include "rtdatabase/dbsdlg.h"

// Options of a search: case-sensitive; every word needed (else any one).
enum { kRmwSearchCase = 1, kRmwSearchAllWords = 2 };
// The argument of command 9088: the text and the options.
struct RmwSearchArg {
    const char* text;
    int32_t options;
};

// The page window's commands 9078-9081, 9087 and 9088: 9080 opens the dialog
// on the form's database, 9087 searches the form's database for the
// dialog's text, 9088 for the text of its argument (an RmwSearchArg), the
// others do nothing. 1 done, 0 failed, -1 for 9088 without its argument.
int rmwSearchCmd(HWND page, int id, LPARAM arg);
// Searches the database for the text and shows the hits; the hit count.
int rmwSearchShow(HWND page, const char* path, const char* text, int32_t options);
// The search-and-show: searches every field of every record of the database;
// hits go to a DataView window of the database and "Found %d records, ..."
// to the dialog's status line (a box while the dialog is closed); no hit
// shows "Did not find any records matching the criteria.". The hit count.
int dbsSearchAndShow(HWND owner, const char* path, const char* text, bool matchCase, bool allWords);
// "Search Current Database..." is offered: the form's database exists.
bool rmwSearchOffered(HWND page);
// The frame's 9080 without a document: the dialog with no database; 1.
int rmwSearchNoDoc(HWND frame);
// Makes dbsSearchAndShow the dialog's "Search Now".
void rmwInstallSearch();
