// The runtime's bodies for every test of this program, as its start-up
// installs them: the frame procedure's and the documents' tables, and the
// fill-in engine's hooks.
#include "runtime/rmwframe.h"
#include "runtime/rtfillhooks.h"

namespace {
const bool kInstalled = [] {
    rmwInstallHooks();
    rtInstallFillInHooks();
    return true;
}();
}  // namespace
