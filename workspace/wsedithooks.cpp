// The object-editing table of the page view and the calls through it.
#include "workspace/wsedithooks.h"

namespace {
WsEditHooks g_hooks = {};
}  // namespace

void wsSetEditHooks(const WsEditHooks* hooks) { g_hooks = hooks ? *hooks : WsEditHooks{}; }

void wsEditUtilityMenu(HWND window, POINT screen)
{
    if (g_hooks.utilityMenu) g_hooks.utilityMenu(window, screen);
}

bool wsEditImageFillOption(HWND owner, int flags, int16_t* option)
{
    return g_hooks.imageFillOption ? g_hooks.imageFillOption(owner, flags, option) : false;
}

void wsEditUndoCleanup(const UndoStep* step)
{
    if (g_hooks.undoCleanup && step) g_hooks.undoCleanup(step);
}
