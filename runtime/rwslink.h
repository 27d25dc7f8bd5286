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
