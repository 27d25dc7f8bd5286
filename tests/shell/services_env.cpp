// Every test of this program runs with the lower floors' tables filled (the
// object kinds, the page view's tables), as both programs fill them at start.
#include "shell/mwservices.h"

namespace {
const bool g_servicesInstalled = (mwInstallServices(), true);
}  // namespace
