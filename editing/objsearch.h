// Object Search: the named objects of every page of the form in the dialog
// "oidx"; the chosen name and the page it lies on go back to the caller,
// which turns to that page and selects it. Both programs use it.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"

enum { kOidxList = 100 };

// Rebuilds the form's object index and lets the author choose a name. True
// with name (32 bytes) and page (the index from 0) when a name in the index
// was chosen; false without a form, after "No objects have been named.  Can
// not do search" when nothing is named, and on Cancel.
bool objSearchDlg(HWND ws, int16_t* page, char name[32]);

// The object index block (int32 size, int16 kind, int16 line count, then
// lines "name\tpage\n"): the names in index order, up to the count or an
// empty line. A damaged block gives what could be read.
std::vector<std::string> objIndexNames(GmHandle index);
// The page after the tab of the first line whose name is name (case-blind);
// -1 when none.
int objIndexPage(GmHandle index, const char* name);
