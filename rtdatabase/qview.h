// The query view: a DataView of class "kz_queryview" that shows a result
// database and can save it under a name. A database the runtime made as its
// own temporary in this run is deleted when the view is left; one opened by
// path never is.
#pragma once
#include <windows.h>

// The frame command that opens a query view; lParam points at the
// database path (NUL-ended, sent, not posted).
enum { kQvOpenCommand = 9213, kDvSaveHitsCommand = 3117 };

// The query view of the database at the path: the view already showing it,
// else a new one (none when the file does not exist).
HWND qvOpen(HWND frame, const char* path);
// True for the classes "kz_queryview" and "kz_qvchild".
bool qvIsQueryView(HWND w);
// "Save As...": the file dialog, then a copy of the database.
bool qvSaveAs(HWND view);
// "Exit": the view's own temporary database is deleted, then the view is
// closed (3008 posted).
void qvExit(HWND view);
// "Save Hits as Query...": the shown rows of a narrowed DataView copied into
// a new temporary database, opened by the frame in a query view.
HWND dvSaveHitsAsQuery(HWND view);
// Copies the rows' records of the view into a new database at the target
// (written beside, renamed in). False when nothing was written.
bool dvWriteRowsTo(HWND view, const char* target);
