#include "shell/mwservices.h"
#include "editing/edwshooks.h"
#include "fillin/ibmodelhooks.h"
#include "store/olb.h"
#include "store/uobkinds.h"
#include "tables/tbkinds.h"
#include "workspace/wsmodelhooks.h"

void mwInstallServices()
{
    obkRegisterAll();
    uobRegisterKind();
    olbInstallImgLibHooks();
    wsRegisterModelHooks();
    ibRegisterModelHooks();
    edInstallWsHooks();
}
