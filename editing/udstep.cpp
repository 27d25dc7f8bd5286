// Thin version: only discarding and asking, until object editing lands.
#include "editing/udstep.h"
#include "workspace/wsview.h"

void udClear(HWND view) { wsClearUndoSlot(view); }

bool udCheck(HWND view) { return wsHasUndo(view); }
