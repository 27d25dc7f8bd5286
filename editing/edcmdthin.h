// Thin version: the object editing commands of the design page view, until
// the edit commands land; Undo and Paste are built (editing/edclipcmd.h).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Carries out an object editing command on the selection; 0 (nothing done).
LRESULT edCommand(HWND view, GmHandle sel, int id, LPARAM lp);
// Whether the object may be edited (not locked).
bool obIsEditable(GmHandle obj);
