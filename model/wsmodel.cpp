/*
 * Passes workspace questions on to installed hooks. The table is copied, so the caller's need not
 * live on; a null table clears every hook.
 */
#include "model/wsmodel.h"

namespace {
WsModelHooks g_hooks = {};
}  // namespace

void wsSetModelHooks(const WsModelHooks* hooks) { g_hooks = hooks ? *hooks : WsModelHooks{}; }

GmHandle wsFormOf(GmHandle ws) { return g_hooks.form ? g_hooks.form(ws) : nullptr; }
GmHandle wsCurPageOf(GmHandle ws) { return g_hooks.curPage ? g_hooks.curPage(ws) : nullptr; }

void wsRelinkGrown(HWND view, GmHandle obj)
{
    if (g_hooks.relinkObj) g_hooks.relinkObj(view, obj);
}
