// The tab-order dialog (template "shuffle_flds", caption "Set Tab Order"):
// the user reorders the names of a delimited list; Load Default puts the
// default order back, Use Default asks to use the order by position.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kTabLoadDefault = 111, kTabUseDefault = 112 };

// names: the delimited list (replaced on OK); defaults: the default order or
// none; *useDefault set when the user chose the order by position. Non-zero
// on OK; 0 on Cancel or for an empty list; -1 when the dialog cannot be shown.
int tabOrderDialog(HWND owner, const char* title, GmHandle names, char delim, const char* defaults,
                   int* useDefault);
