// The runtime's bodies for every test of this program, as its start-up
// installs them: the frame procedure's and the documents' tables.
#include "runtime/rmwframe.h"

namespace {
const bool kInstalled = [] {
    rmwInstallHooks();
    return true;
}();
}  // namespace
