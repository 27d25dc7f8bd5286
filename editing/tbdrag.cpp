// What the table and report-table tools share.
#include "editing/tbdrag.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/tbcreate.h"
#include "editing/tbmode.h"
#include "model/obdraw.h"
#include "richtext/txmeasure.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

// Holds the steps common to both table tools: a measuring DC, the dragged rectangle and the
// placing of the new table. The DC lives as long as its TbMeasureDc and is released with the
// window and flag it was fetched with.
TbMeasureDc::TbMeasureDc(HWND ws) : ws_(ws), dc_(txGetMeasureDC(ws, false)) {}

TbMeasureDc::~TbMeasureDc() { txReleaseMeasureDC(ws_, dc_, false); }

bool tbTrackNewRect(HWND ws, LPARAM lp, PageRect* out)
{
    if (!wsGetState(ws) || !out) return false;
    PagePoint pts[2] = {};
    if (!edTrackDrag(ws, WM_LBUTTONDOWN, lp, wsIsSnapOn(ws), wsGetDivisions(ws), pts, edFbRect, nullptr, true,
                     kTbDrawBand))
        return false;
    rcFromTwoPts(pts[0], pts[1], out);
    return true;
}

void tbPlaceNewTable(HWND ws, GmHandle table)
{
    wsAppendObj(ws, table);
    wsSetModified(ws);
    selSetCurrent(ws, table);
    // The drawing mode has to be left first, because tbBeginEdit enters the edit mode on the same
    // view.
    wsExitMode(ws, false);
    wsSelectMapping(ws);
    obInvalidate(ws, table);
    if (!tbBeginEdit(ws, table, 0)) selSelectObj(ws, table);
}
