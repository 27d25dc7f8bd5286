// The page window's commands on the form's record database: Close
// Database, Database Properties, deleting and undeleting records through
// their lists, porting a database, and naming the stranger database a
// temporary copy for View Mode.
#pragma once
#include <windows.h>

// 9181: the form lets go of its database; the message line names the
// database that now applies. 1.
int rwsCloseDbCmd(HWND w, LPARAM arg);
// 9179: "Database Property" of the form's database (the default one opened
// when none is); "Can not find database: %s" when there is none. 1.
int rwsDbPropertiesCmd(HWND w, LPARAM arg);
// 9182 and 9183: the lists of records to delete ("Delete Record From
// Database") or undelete ("Undelete Record") of a usable form database; 1
// when records were marked.
int rwsDeleteRecordsCmd(HWND w, LPARAM arg);
int rwsUndeleteRecordsCmd(HWND w, LPARAM arg);
// 9140: the "dbport" dialog; 1 when a database was ported.
int rwsPortDbCmd(HWND w, LPARAM arg);
// 9427 and 9429: the stranger database is a temporary copy (deleted when
// dropped) and View Mode browses it. 1.
int rwsStrangerForViewCmd(HWND w, LPARAM arg);
