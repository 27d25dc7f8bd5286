// The design program's bodies for every test of this program, as its
// start-up installs them: the frame procedure's and the documents' tables,
// and the design page view for the views the page-view helpers make.
#include "designer/app.h"
#include "designer/wsproc.h"
#include "tests/workspace/wstest_util.h"

namespace {
const bool kInstalled = [] {
    mwInstallDesignHooks();
    wsTestViewProc() = wsWndProc;
    return true;
}();
}  // namespace
