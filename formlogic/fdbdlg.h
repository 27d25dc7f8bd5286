// Control numbers of the dialogs of form databases and database tokens
// (the templates are in resources/dialogs/).
#pragma once

enum {
    kFdbSelList = 101,        // "fidSelFld_RcdName": list of the text fields

    kTknEditTokenName = 101,  // "DBTKN": the token's path (read only)
    kTknEditDbName = 102,     // the database file name
    kTknBrowse = 103,         // "Browse..."
    kTknMenuNew = 40001,      // menu "DBTKNEDITOR"
    kTknMenuOpen = 40002,
    kTknMenuSave = 40003,
    kTknMenuSaveAs = 40004,
    kTknMenuExit = 40005,
    kTknMenuHelp = 40006,
};
