// The command language's bodies of the fill-in engine's hooks.
#include "rtcommands/rcmdhooks.h"
#include "rtcommands/rcmdlistfile.h"
#include "fillin/fishooks.h"
#include "rtcommands/rcmdcart.h"
#include "rtcommands/rcmddbtest.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdstate.h"

// Writes only the eight entries below and leaves the rest of the table as it was; a null table is
// ignored.
void rcmdInstallFillInHooks(FisHooks* hooks)
{
    if (!hooks) return;
    hooks->rcmdClearResult = rcmdClearResult;
    hooks->rcmdLastResult = rcmdLastResult;
    hooks->rcmdAllowFocus = rcmdAllowFocus;
    // The entry and the function differ in name: rcmdFindFieldBox serves the engine's
    // rcmdGetFieldRef.
    hooks->rcmdGetFieldRef = rcmdFindFieldBox;
    hooks->rwsReadListFile = rwsReadListFile;
    hooks->dbtSaveTestRecords = dbtSaveTestRecords;
    hooks->fisFreeCart = fisFreeCart;
    hooks->fisFreeCartData = fisFreeCartData;
}
