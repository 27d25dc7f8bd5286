// The database manager ("seldfm", "Database Manager for <form>"): the form's
// list of databases shown and checked, databases created, added (also by
// dropping files on the dialog), removed, ported and selected.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Controls of "seldfm".
enum {
    kDbmList = 101, kDbmActual = 102, kDbmCreate = 109, kDbmAdd = 110, kDbmRemove = 111, kDbmPort = 112,
    kDbmHelp = 130, kDbmClose = 140, kDbmShowMissing = 299,
};

// *list in (none: an empty list) and out: replaced by the packed list when it
// changed and the changes were kept (*changed true). path (kFlPathMax bytes)
// in as the attached database, out as the selected item's stored path.
// 1 when a database was selected.
int dbmShowDlg(HWND page, const char* title, GmHandle* list, char* path, bool* changed);
