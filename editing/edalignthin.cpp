// Thin version: the alignment commands reach only the multiple selection's alignment until the alignment commands land.
#include "editing/edalignthin.h"
#include "editing/msel.h"
#include "editing/udstep.h"
#include "workspace/wsview.h"

LRESULT edAlignCmd(HWND ws, GmHandle, int cmd, LPARAM)
{
    udClear(ws);
    if (wsGetMode(ws) == kMsMode) {
        msAlign(ws, cmd);
        return 1;
    }
    return 0;
}
