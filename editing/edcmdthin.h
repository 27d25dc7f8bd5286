// Thin version: the object editing commands of the design page view, until
// the edit commands land; Undo and Paste (editing/edclipcmd.h), selection,
// moves, resizing, rotation and multiple selection are built.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Carries out an object editing command on the selection; 0 (nothing done).
LRESULT edCommand(HWND view, GmHandle sel, int id, LPARAM lp);
// Whether the object may be edited (not locked).
bool obIsEditable(GmHandle obj);
