// The data commit of a table ("tbcommit"): which column's values a saved
// record adds to, subtracts from or puts into which database field. It
// needs the table's database interface, whose database lists the fields.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Control numbers the dialog and its tests share.
enum {
    kCommitColumn = 101, kCommitSpin = 102, kCommitField = 103, kCommitAction = 104, kCommitRemove = 105,
    kCommitHelp = 106,
};

// Runs "tbcommit" on the table block (header and extension area) for the
// column count. True on OK with *block holding the new commit entry, or
// without one when the field name or the column box was left empty (the
// block may have moved). Without a database-interface entry it warns and
// answers false; Cancel answers false. The block stays the caller's.
bool tbDataCommitDlg(HWND view, int16_t columns, GmHandle* block);
