/*
 * Calls the registration functions of the object, page-view, fill-in and editing modules in one
 * fixed sequence, and reports no result to its caller.
 */
#include "shell/mwservices.h"
#include "editing/edtbhooks.h"
#include "editing/edwshooks.h"
#include "fillin/ibmodelhooks.h"
#include "store/olb.h"
#include "store/uobkinds.h"
#include "tables/tbkinds.h"
#include "workspace/wsmodelhooks.h"
#include "workspace/wstxhooks.h"

void mwInstallServices()
{
    obkRegisterAll();
    uobRegisterKind();
    olbInstallImgLibHooks();
    wsRegisterModelHooks();
    wsRegisterEditorHooks();
    ibRegisterModelHooks();
    edInstallWsHooks();
    edInstallTbHooks();
}
