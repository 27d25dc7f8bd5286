// Page and form dialogs that need the page view: the commands run when a
// page opens ("pgInit"), the "File Option" exchange between a form and its
// sheet, and the fields a record can be named after.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

struct FileOptionRec;

enum { kPgInitText = 100, kPgInitHelp = 101, kPgInitHelper = 102 };

// Runs "pgInit" on the page's opening commands (page resource 16, kept
// without its NUL); true on OK, the text stored, or the resource removed
// when emptied. *page is the page handle afterwards.
int pgInitDlg(HWND view, GmHandle* page);
// Stores the opening commands as OK does; answers the page handle.
GmHandle pgInitStore(GmHandle page, const char* text);

// Fills the exchange record from the form, runs the "File Option" sheet
// and writes the record back on OK; true on OK, *form the form handle.
bool frmFileOptionDlg(HWND view, GmHandle* form);
// The two halves of it: the record filled from the form (every handle new,
// a damaged data-options record or text counts as none), and the record
// written back in order (option word, data options, record-name field, ID,
// title, description, author); answers the form handle.
void frmFileOptionFill(HWND view, GmHandle form, FileOptionRec* rec);
GmHandle frmFileOptionStore(GmHandle form, const FileOptionRec* rec);
// Names of the current page's top-level entry and list fields that have a
// name, hold text and take one line, each followed by the separator; none
// when there is none. The caller frees the list.
GmHandle frmTextFieldNames(HWND view, char separator);
