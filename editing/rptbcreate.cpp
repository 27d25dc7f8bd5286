// The report-table tool's drag.
#include "editing/rptbcreate.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/tbmode.h"
#include "model/nm.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "richtext/txmeasure.h"
#include "tables/rptbdlg.h"
#include "tables/rptbnew.h"
#include "workspace/wsmode.h"
#include "workspace/wsnames.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// The rubber band of the drag, as the table tool draws it.
const COLORREF kRptbDrawBand = 0x00C4C4C4;

// A page DC of the view measures the page's default font.
struct MeasureDC {
    HWND ws;
    HDC dc;
    explicit MeasureDC(HWND w) : ws(w), dc(txGetMeasureDC(w, false)) {}
    ~MeasureDC() { txReleaseMeasureDC(ws, dc, false); }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
};

// The page's default text font and frame colour.
RptbPage pageOf(HWND ws, HDC measure)
{
    RptbPage page = {};
    page.measure = measure;
    TxFormat fmt = {};
    wsGetPageProp(ws, kPgaTextFormat, &fmt);
    page.font = fmt.font;
    int32_t colours[3] = {0, 0, 0xFFFFFF};
    wsGetPageProp(ws, kPgaColors, colours);
    page.frameColour = static_cast<COLORREF>(colours[0]);
    return page;
}
}  // namespace

GmHandle rptbCreateByDrag(HWND ws, LPARAM lp)
{
    if (!wsGetState(ws)) return nullptr;
    PagePoint pts[2] = {};
    if (!edTrackDrag(ws, WM_LBUTTONDOWN, lp, wsIsSnapOn(ws), wsGetDivisions(ws), pts, edFbRect, nullptr, true,
                     kRptbDrawBand))
        return nullptr;
    PageRect rect;
    rcFromTwoPts(pts[0], pts[1], &rect);
    TbHead head;
    {
        MeasureDC measure(ws);
        const RptbPage page = pageOf(ws, measure.dc);
        if (!rptbInitHeader(&page, &rect, &head, -1)) return nullptr;
    }
    GmHandle form = wsGetForm(ws);
    char name[32] = "";
    const bool named = nmNextRptb(ws, form, name);
    if (!rptbDefineDlg(ws, &head, name)) {
        if (named) nmGiveBackRptb(wsGetForm(ws));
        return nullptr;
    }
    rptbSetColumns(&rect, &head, head.columns);
    GmHandle table = rptbCreate(&rect, &head);
    if (table && name[0] && !obSetName(table, name)) {
        gmFree(table);
        table = nullptr;
    }
    if (!table) {
        if (named) nmGiveBackRptb(wsGetForm(ws));
        return nullptr;
    }
    wsAppendObj(ws, table);
    wsSetModified(ws);
    selSetCurrent(ws, table);
    wsExitMode(ws, false);
    wsSelectMapping(ws);
    obInvalidate(ws, table);
    // Without room for the edit state the new report table stays selected.
    if (!tbBeginEdit(ws, table, 0)) selSelectObj(ws, table);
    return table;
}
