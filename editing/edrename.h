// Renaming one object of a page view through the object-name dialog, with
// its undo step.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Records the name as the undo step, runs "objname" (placed at the calling
// dialog's top-left corner when dlgRect is given) with its name checks,
// repaints the renamed object and marks the form modified. True when the
// name changed; Cancel or the same name drop the step again.
bool edRenameObj(HWND ws, GmHandle obj, const RECT* dlgRect);
