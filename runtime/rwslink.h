// Fields linked to another record database: what the page window does for
// them that reaches other fields and the error report.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "fillin/ibrec.h"

enum { kRwsLinkNameMax = 32 };
// Link error codes: 1 the linked database was not found.
enum { kRwsLinkNotFound = 1 };

// Walks the list of field names (each ended by the separator or the list's
// end; names of more than 32 characters are cut there), skips empty names
// and the name to skip (case ignored), and frees the value of each that is
// a box of the current page, repainting it when asked. 1 when any value
// was freed.
int rwsClearNamedFields(HWND w, const char* names, char separator, const char* skip, bool repaint);
// A linked entry field left after a change: its value as text looked up in
// the key field of the same name of the linked database (case ignored); the
// record found is imported into the form. Not found and with clearIfNone,
// every other form field named in the linked database's definition is
// cleared and repainted. True when a record was imported.
bool rwsLinkOnLeave(HWND w, InputBoxRec* box, bool clearIfNone);
// The report text of a link error: code 1 "Could not find the database to
// link:", any other "Database link error:" followed by the string-table
// text of the code when there is one; then the text, the object type name
// of the box and the box's name.
std::string rwsLinkErrorText(HWND w, const InputBoxRec* box, const char* text, int code);
// Adds that text to the page window's error report for the box.
void rwsLinkReport(HWND w, const InputBoxRec* box, const char* text, int code);

// Whether the box's link holds: a table cell answers whether its table's
// head box has a link; a box without a link false; a box whose linked file
// still has the stat mode noted with the link true; else the link is read
// again and that answered.
bool rwsCheckObjLink(HWND w, InputBoxRec* box);
// Reads the box's link data again from the linked database (a table cell:
// its table's); the page's own record of the box and the given one both
// take the new data.
bool rwsLinkRefresh(HWND w, InputBoxRec* box);
// The list button of a linked box: the drop-down list of the link when the
// option or the field asks for it, else the "Select a Record" list of the
// linked database's keys (the field's text preselected); the chosen record
// goes into the form (a table cell: into its row). True when taken.
bool rwsLinkPick(HWND w, InputBoxRec* box);
// Points a linked box at another database (a reference as a form names
// one): a token link has its token rewritten to name it, any other link
// takes its full path; the link is then read again (report tables answer 1
// at once). 0 when the database is not there: the link stays as it was.
int rwsRelinkBox(HWND w, InputBoxRec* box, const char* newRef);
// Asks for another database for the link of the object's box (entry and
// list fields, tables by their head box, report tables) and relinks it; 0
// for other objects, a box without a link or when none was chosen.
int rwsChangeLinkOf(HWND w, GmHandle obj);
// Command 9143 "&Change Database Link...": the current box's link.
int rwsChangeLink(HWND w, LPARAM arg);
// The current box carries a database link that Change Database Link can change.
bool rwsCurBoxHasDbLink(HWND w);
