// The object-editing table of the page view and the calls through it.
#include "workspace/wsedithooks.h"
#include "model/obj.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
WsEditHooks g_hooks = {};
}  // namespace

void wsSetEditHooks(const WsEditHooks* hooks) { g_hooks = hooks ? *hooks : WsEditHooks{}; }
const WsEditHooks& wsGetEditHooks() { return g_hooks; }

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

void wsEditSetCurrent(HWND view, GmHandle obj)
{
    if (g_hooks.setCurrent) {
        g_hooks.setCurrent(view, obj);
        return;
    }
    wsSetSelObj(view, obj);
    wsSetSelType(view, obGetType(obj));
}

void wsEditSelectTool(HWND view)
{
    if (g_hooks.selectTool) {
        g_hooks.selectTool(view);
        return;
    }
    if (wsGetMode(view) != 0) wsExitMode(view, false);
}
