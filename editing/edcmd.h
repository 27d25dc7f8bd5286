// The object editing commands of the design page view: one table from
// command ids to the handlers of the Edit and Modify menus, undo and paste,
// moving, rotating, aligning, multiple selection and the text edit. The
// page view's dispatcher sends every object-editing id here.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Carries out the command on the selection (may be none); 0 always (the
// page view takes the command either way). Ids without a row do nothing.
LRESULT edCommand(HWND view, GmHandle sel, int id, LPARAM lp);
// Whether an id has a row in the table.
bool edHasCommand(int id);
