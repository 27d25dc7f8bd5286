// The table of the program's page-view bodies.
#include "workspace/wshooks.h"

namespace {
WsShellHooks g_hooks = {};
}  // namespace

void wsSetShellHooks(const WsShellHooks* hooks) { g_hooks = hooks ? *hooks : WsShellHooks{}; }

const WsShellHooks& wsGetShellHooks() { return g_hooks; }
