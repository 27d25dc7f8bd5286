// The field option dialogs of the design program: a field's validation
// rule, its record-database link, its typed-in pick list and its
// list-source section. Each works on copies of the caller's values and
// hands them back only on OK; Cancel leaves them as they were. The caller
// stores them into the field. Blocks handed in and out belong to the
// caller; a replaced block is freed here.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Control numbers the dialogs and their tests share.
enum {
    kValidCondition = 100, kValidMessage = 102, kValidHelp = 199,
    kLinkBrowse = 100, kLinkName = 101, kLinkBackIndent = 104, kLinkRelative = 110,
    kLinkRelText = 111, kLinkRemove = 116, kLinkHelp = 120, kLinkDropDown = 121,
    kLinkRetrieve = 130, kLinkKeepFields = 131, kLinkListOnly = 132,
    kListItems = 100, kListFile = 300, kListHelp = 301, kListBrowse = 302, kListSection = 303,
    kListEditable = 304, kListSort = 305, kListBackIndent = 306, kListCommands = 307,
    kListPassword = 308, kListOnly = 311,
};

// Link-option bits of the record-database link.
enum : int32_t { kFloRetrieveFirst = 0x1000000, kFloKeepFields = 0x2000000 };

// "efvalid": edits the first rule of a validation block (a packed list of
// kind 115); OK replaces *block with a list of that one rule, or with none
// when the condition is empty. True on OK.
bool fldValidDlg(HWND owner, GmHandle* block);
// The first rule's condition and message out of a validation block, every
// length checked against the block's size; false (both empty) when there
// is none or the block is damaged. Each buffer holds n bytes.
bool fldReadFirstRule(GmHandle block, char* condition, char* message, int32_t n);

// "dblink": the database name (absolute or relative to the form's folder),
// the link map (passed through; dropped with the name) and the link options.
bool dbLinkDlg(HWND owner, HWND view, GmHandle* name, GmHandle* linkMap, int32_t* linkOptions);
// The file chooser for a database: starts at the name in the edit control,
// or in the form's folder when it is empty; the chosen path goes into the
// edit and, when given, into buffer (kFlPathMax bytes). view null: the
// active page view's form. True when a file was chosen.
bool dbBrowseDatabase(HWND dlg, HWND edit, char* buffer, HWND view = nullptr);
// Whether "Save file name in relative form" is on (on at start, kept for
// the run, never stored).
bool dbSaveRelative();
void dbSetSaveRelative(bool on);

// "list_build_in": the item texts, one a line (none when empty), and the
// options; *unused is answered 0.
bool lstBuiltInDlg(HWND owner, GmHandle* items, int* commands, int* sort, int* backIndent,
                   int* selectOnly, int* unused);

// "listsrc": the reference "file\nsection" (file alone without a section),
// the options, the password-set flag and the edit password (at most 64
// characters); *unused is answered 0. An empty file name clears the
// reference, every option and the password.
bool lstSourceDlg(HWND owner, GmHandle* reference, int* commands, int* sort, int* editable,
                  int* backIndent, int* passwordSet, GmHandle* password, int* unused,
                  int* selectOnly);
