// The database interface and data commit commands of tables: in table edit
// mode on the working header (694, 698), and on a table selected as an
// object.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Table edit mode: the dialog on a copy of the working header; OK records
// the table-edit undo step of the header and replaces the working header.
// True when the header was replaced.
bool tbDbInterfaceCmd(HWND view);
// Tables (45) only.
bool tbDataCommitCmd(HWND view);
// A selected table or report table (694) and a selected table (698): the
// dialog on a copy of the object's block; OK records the object undo step,
// replaces the object's header and marks the form modified. True when the
// object changed.
bool tbDbiObjCmd(HWND view, GmHandle obj);
bool tbDataCommitObjCmd(HWND view, GmHandle obj);
