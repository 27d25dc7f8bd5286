// The collection of page templates: a library container "~qztmpl.fav" in
// the user home folder whose records (a short name each) hold the path of a
// page file, seeded at its first opening from the control file
// "~qztmpl.dat" (section "defaulttmpl", lines "name::file"). It lives from
// the frame's creation to shutdown. Also the template chooser
// "page_tmpl_sel" of the base page's "Select from Templates...".
#pragma once
#include <windows.h>
#include <string>
#include "foundation/gm.h"

enum { kTmplLibKind = 32 };
extern const char kTmplCollection[];   // "~qztmpl.fav"
extern const char kTmplControl[];      // "~qztmpl.dat"

// Opens the collection (a relative path is taken in the user home folder),
// creating and seeding it when the file is absent; false when it cannot be
// opened. A missing control file is told about at once, or with tellLater
// the first time the collection's list is shown (so the program's start is
// never held up by a box).
bool tmplOpenCollection(HWND frame, const char* path, bool tellLater = false);
// Frees the collection with the remembered template path and last name.
void tmplCloseCollection();
GmHandle tmplGetLib();
// The name chosen last (empty for none) and the path shown with it.
std::string tmplLastName();
void tmplSetLast(const char* name, const char* path);

// Page index of the page file, read and detached from its form: the
// caller's page; none when the file cannot be read (its reader has said why).
GmHandle tmplReadPage(HWND owner, const char* path, int index);

// The template page fields of a page (list 101, preview 102, path 103) in a
// dialog or sheet page: fill, show the selection, and the chosen page.
void tmplFillList(HWND dlg);
void tmplShowSelected(HWND dlg);
// The page chosen in the preview as a page record (the caller's); none
// without a preview or a chosen page.
GmHandle tmplTakeChosen(HWND dlg);
void tmplFreePreview(HWND dlg);

// "page_tmpl_sel": the chosen template page (the caller's) with *kind 2, a
// blank page with *kind 1, none and 0 on Cancel.
GmHandle tmplSelectDialog(HWND owner, int* kind);
