// Whether Undo applies in table edit mode.
#include "editing/tbundoavail.h"
#include "editing/udstep.h"
#include "editor/txundo.h"
#include "tables/tbcur.h"
#include "tables/tbundo.h"

bool tbUndoAvailable(HWND view)
{
    if (tbHasCurCell() && txCanUndo()) return true;
    if (tbUndoPending()) return true;
    return view && udCheck(view);
}
