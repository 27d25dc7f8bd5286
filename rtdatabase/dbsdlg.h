// The modeless "Search Database" dialog ("dbsrhMLDlg"): a database path, the
// words to look for in all fields of its records, a case-sensitive and an
// all-words check box and a status line. One at most exists; its check box
// values and its place (the setting "searchdlg_rect") outlive it.
//
// "Search Now" hands the path, the text and the flags to the search-and-show
// operation of the program (dbsSetSearchRunner), which runs the search and
// shows the hits, with the active page window, or the main frame when no
// document is open, as owner.
#pragma once
#include <windows.h>

// Control numbers of the dialog.
enum {
    kDbsText = 100,
    kDbsCase = 101,
    kDbsPath = 102,
    kDbsBrowse = 103,
    kDbsStatus = 111,
    kDbsAllWords = 200,
    kDbsPathMax = 260,   // buffer sizes of dbsGetInput, the NUL included
    kDbsTextMax = 256,
};

// The search-and-show operation: the hit count (0 when none was found).
typedef int (*DbsSearchFn)(HWND owner, const char* path, const char* text, bool matchCase, bool allWords);
// Installs it (null: "Search Now" searches nothing); answers the previous one.
DbsSearchFn dbsSetSearchRunner(DbsSearchFn run);
// Runs the installed search over the path for the text, with the check box
// values the dialog keeps; the hit count, -1 when none is installed.
int dbsRunSearch(HWND owner, const char* path, const char* text);

// Opens the dialog, or initialises the open one again, with the path (may be
// empty or null); answers the dialog window, none when it cannot be made.
HWND dbsOpenSearchDlg(HWND owner, const char* path);
// The dialog while it is open; none otherwise.
HWND dbsrhGetDialog();
// Shows the text in the status line while the dialog is open.
void dbsSetStatus(const char* text);
// The path (kDbsPathMax bytes), the search text (kDbsTextMax bytes) and both
// check boxes of the open dialog; false (outputs emptied) when it is closed.
bool dbsGetInput(char* path, char* text, bool* matchCase, bool* allWords);
