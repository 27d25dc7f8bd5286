// Only discarding and asking for now.
#include "workspace/udstep.h"
#include "workspace/wsview.h"

void udClear(HWND view) { wsClearUndoSlot(view); }

bool udCheck(HWND view) { return wsHasUndo(view); }
