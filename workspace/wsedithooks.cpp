// The object-editing table of the page view and the calls through it.
#include "workspace/wsedithooks.h"
#include "model/obj.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
// All entries start as null, so calls made before wsSetEditHooks take their default paths.
WsEditHooks g_editHooks = {};
}  // namespace

void wsSetEditHooks(const WsEditHooks* hooks) { g_editHooks = hooks ? *hooks : WsEditHooks{}; }
const WsEditHooks& wsGetEditHooks() { return g_editHooks; }

void wsEditUtilityMenu(HWND window, POINT screen)
{
    if (g_editHooks.utilityMenu) g_editHooks.utilityMenu(window, screen);
}

bool wsEditImageFillOption(HWND owner, int flags, int16_t* option)
{
    // Without the hook *option is not written, so its earlier value stands.
    return g_editHooks.imageFillOption ? g_editHooks.imageFillOption(owner, flags, option) : false;
}

void wsEditUndoCleanup(const UndoStep* step)
{
    if (g_editHooks.undoCleanup && step) g_editHooks.undoCleanup(step);
}

void wsEditSetCurrent(HWND view, GmHandle obj)
{
    // The hook replaces the default below instead of adding to it, so an installed one has to
    // store the object and its type itself.
    if (g_editHooks.setCurrent) {
        g_editHooks.setCurrent(view, obj);
        return;
    }
    wsSetSelObj(view, obj);
    wsSetSelType(view, obGetType(obj));
}

void wsEditSelectTool(HWND view)
{
    if (g_editHooks.selectTool) {
        g_editHooks.selectTool(view);
        return;
    }
    // Mode 0 counts as having nothing to leave.
    if (wsGetMode(view) != 0) wsExitMode(view, false);
}
