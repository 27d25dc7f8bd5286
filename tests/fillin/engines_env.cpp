// The fill-in engine's table of the page view, installed before any test
// runs as the programs install it at start-up.
#include "fillin/fiswshooks.h"

namespace {
const bool g_installed = (fisInstallWsHooks(), true);
}  // namespace
