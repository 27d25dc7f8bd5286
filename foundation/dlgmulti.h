// The multiple-choice list dialog ("dlgmultisel"): a list of names, any of
// them chosen, "OK" and "Cancel".
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kDlgMultiList = 100 };

// Offers the items of the delimited list under the title; the names in
// *chosen (a delimited text, may be none) start selected. On "OK" *chosen
// is replaced by the selected names in list order, each followed by the
// delimiter (none when nothing is selected). flags: reserved, 0.
bool dlgMultiSelect(HWND owner, const char* title, const char* list, char delim, int flags, GmHandle* chosen);
