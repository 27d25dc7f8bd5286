// The fill-in table of the page view and the calls through it.
#include "workspace/wsfillhooks.h"

namespace {
WsFillHooks g_hooks = {};
}  // namespace

void wsSetFillHooks(const WsFillHooks* hooks) { g_hooks = hooks ? *hooks : WsFillHooks{}; }

GmHandle wsFillLinkText(GmHandle form) { return g_hooks.linkText ? g_hooks.linkText(form) : nullptr; }

uint32_t wsFillDisplayFlags(GmHandle form) { return g_hooks.displayFlags ? g_hooks.displayFlags(form) : 0; }

int16_t wsFillDisplayAlign(GmHandle form) { return g_hooks.displayAlign ? g_hooks.displayAlign(form) : 0; }
