// Every test of this program runs with the object kinds (and the hooks) of
// the libraries it links registered, as the programs register them at
// start-up.
#include "tables/tbkinds.h"

namespace {
bool registerKinds()
{
    obkRegisterAll();
    return true;
}

const bool g_kindsRegistered = registerKinds();
}  // namespace
