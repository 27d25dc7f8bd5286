// Every test of this program runs with the object kinds (and the hooks) of
// the libraries it links registered, as the programs register them at
// start-up, and with the page view of tests/editing/trackview.h for the
// views the page-view helpers make.
#include "store/uobkinds.h"
#include "tables/tbkinds.h"
#include "tests/editing/trackview.h"
#include "workspace/wsmodelhooks.h"

namespace {
bool registerKinds()
{
    obkRegisterAll();
    uobRegisterKind();
    wsRegisterModelHooks();
    wsTestViewProc() = trackViewProc;
    return true;
}

const bool g_kindsRegistered = registerKinds();
}  // namespace
