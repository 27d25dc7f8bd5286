/*
 * Passes a command's result through the view's state block; without a state, a write is dropped.
 */
#include "workspace/wscmdres.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

int16_t wsGetCmdResult(HWND view)
{
    WsLock s(wsGetState(view));
    return s ? s->cmdResult : static_cast<int16_t>(-1);
}

void wsSetCmdResult(HWND view, int16_t result)
{
    WsLock s(wsGetState(view));
    if (s) s->cmdResult = result;
}
