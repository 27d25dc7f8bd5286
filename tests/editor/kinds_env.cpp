// Every test of this program runs with the object kinds of the libraries it
// links registered, as the programs register them at start-up.
#include "graphics/grkinds.h"
#include "richtext/txkinds.h"

namespace {
bool registerKinds()
{
    grRegisterKinds();
    txRegisterKinds();
    return true;
}

const bool g_kindsRegistered = registerKinds();
}  // namespace
