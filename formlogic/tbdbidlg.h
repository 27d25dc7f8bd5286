// The database interface of a table or report table: which database field
// each column shows, and the key that finds a row's record ("tbdbi" for
// tables, "rptbdbi" for report tables). Also the entry point of the
// report-table data-source dialog, which this system cannot open.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Control numbers the dialogs and their tests share.
enum {
    kDbiName = 201, kDbiBrowse = 202, kDbiLines = 203, kDbiFields = 204, kDbiRemoveLink = 205,
    kDbiRemoveAll = 206, kDbiKeyColumn = 207, kDbiKeySpin = 208, kDbiKeyField = 209, kDbiSecondKey = 210,
    kDbiClearSecond = 211, kDbiHelp = 212,
};

// Runs "tbdbi" (type 45) or "rptbdbi" (type 54) on a copy of the interface
// record (none for a table without one) for the column count. True on OK:
// *record is then the new record, or none when the link was removed (the
// old record is freed). False on Cancel, and when OK closed a dialog that
// had neither a record nor a database name; *record then stays.
bool tbDbiDlg(HWND view, int16_t objType, int16_t columns, GmHandle* record);

// The report table's data-source link. Without a connection it says so;
// with one it prepares a link per column (when none are given) and asks the
// data-source layer for an environment, which this system does not have.
// Always false: the caller keeps the report table as it is. *links may have
// been filled (the caller frees it).
bool rptbOdbcDlg(HWND owner, void* connection, GmHandle* links, int16_t columns, char* tableName,
                 int16_t* tableKind, int16_t* option);
