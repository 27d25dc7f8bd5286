// Thin version: resetting every page of the form to its stored state.
#include "runtime/rcdresetthin.h"
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/ibinplace.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibstamp.h"
#include "workspace/wsview.h"

int rcdResetAll(HWND page, LPARAM)
{
    if (!page || !IsWindow(page) || !wsGetState(page)) return 0;
    ibEndTextEdit(page, 1);
    fisClearCurrent(page);
    fisBuildPage(page, -1, false);
    fisEnterPage(page);
    ibStampEmpty(page);
    ibRecalcAll(page);
    InvalidateRect(page, nullptr, TRUE);
    wsClearModified(page);
    return 1;
}
