// The engines' tables of the page view, installed before any test runs as
// the programs install them at start-up.
#include "editing/edwshooks.h"
#include "fillin/fiswshooks.h"

namespace {
const bool g_installed = (edInstallWsHooks(), fisInstallWsHooks(), true);
}  // namespace
