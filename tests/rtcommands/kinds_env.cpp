// Every test of this program runs with the object kinds (and the hooks) of
// the libraries it links registered, as the programs register them at
// start-up.
#include "fillin/ibmodelhooks.h"
#include "store/uobkinds.h"
#include "tables/tbkinds.h"
#include "workspace/wsmodelhooks.h"

namespace {
bool registerKinds()
{
    obkRegisterAll();
    uobRegisterKind();
    wsRegisterModelHooks();
    ibRegisterModelHooks();
    return true;
}

const bool g_kindsRegistered = registerKinds();
}  // namespace
