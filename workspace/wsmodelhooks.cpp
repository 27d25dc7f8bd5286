/*
 * Connects the model layer to the workspace by registering a table of callbacks and a drawer for
 * page references.
 */
#include "workspace/wsmodelhooks.h"
#include "workspace/ws.h"
#include "workspace/wsrelink.h"
#include "workspace/wspgref.h"
#include "graphics/grpgref.h"
#include "model/wsmodel.h"

namespace {
const WsModelHooks kModelHooks = {wsGetForm, wsGetCurPage, wsRelinkObj};
}  // namespace

void wsRegisterModelHooks()
{
    wsSetModelHooks(&kModelHooks);
    pgrSetPageDrawer(wsDrawPageRef);
}
