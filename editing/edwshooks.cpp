// The page view's object-editing table, filled from this library.
#include "editing/edwshooks.h"
#include "editing/edutil.h"
#include "editing/filloptthin.h"
#include "editing/udstep.h"
#include "workspace/wsedithooks.h"

void edInstallWsHooks()
{
    WsEditHooks h = {};
    h.utilityMenu = edUtilityMenu;
    h.imageFillOption = dlgImageFillOption;
    h.undoCleanup = udStepCleanup;
    wsSetEditHooks(&h);
}
