// Every test of this program runs with the object kinds (and the hooks) of
// the libraries it links registered, as the programs register them at
// start-up, and with the page view of tests/editing/trackview.h for the
// views the page-view helpers make; selection changes go through selection
// mode as in the design program.
#include "editing/selcur.h"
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
    edInstallSelHooks();
    return true;
}

const bool g_kindsRegistered = registerKinds();
}  // namespace
